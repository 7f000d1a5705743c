#!/usr/bin/env bash
# Installs what is missing, builds Lumen twice (plain, and with address+undefined sanitizers)
# and runs every test in both builds. Where clang's libFuzzer is at hand, the fuzz targets (the
# catalogues, the replay file, the date field, the command line, the resume file, the element
# lines) run for a short while first.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs=$(nproc)
run() {
  local dir=$1; shift
  echo "== $dir"
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure
}
fuzz() {
  local probe
  probe=$(mktemp -d)
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    > "$probe/probe.cpp"
  if ! command -v clang++ >/dev/null || ! clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
    echo "== fuzz: clang's libFuzzer is not available, skipped"
    rm -rf "$probe"
    return
  fi
  rm -rf "$probe"
  echo "== build-fuzz"
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DLUMEN_FUZZ=ON -DLUMEN_BENCH=OFF >/dev/null
  local targets=(fuzz_catalogs fuzz_replay fuzz_date_field fuzz_command_line fuzz_resume fuzz_element_lines fuzz_script)
  cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"
  # Seeds: the committed catalogues, the replay tests, a date, a few command lines, the resume
  # fixtures, the element files and the demonstration script.
  mkdir -p build-fuzz/corpus/{fuzz_catalogs,fuzz_replay,fuzz_date_field,fuzz_command_line,fuzz_resume,fuzz_element_lines,fuzz_script}
  cp share/STARBASE.I share/DSBASE.I build-fuzz/corpus/fuzz_catalogs/
  cp tests/replay/*.replay build-fuzz/corpus/fuzz_replay/
  printf 'seed 3084925299\n' > build-fuzz/corpus/fuzz_replay/seed   # a seed beyond 1e9 is valid
  printf '1\x002\x003\x001\x001\x009\x009\x009\x00\r\x00' > build-fuzz/corpus/fuzz_date_field/typed
  printf -- '--ephemeris\x001991.0101\x00--integrate\x0010\x00--pace\x00-13' > build-fuzz/corpus/fuzz_command_line/integrate
  printf -- '--headless\x00--scale\x003\x00--seed\x007\x00--replay\x00x' > build-fuzz/corpus/fuzz_command_line/options
  cp tests/fixtures/files/*.RSM build-fuzz/corpus/fuzz_resume/
  cp share/*.CMT share/*.AST share/MPC*.TXT tests/fixtures/files/*.CMT build-fuzz/corpus/fuzz_element_lines/
  cp share/samples.scp build-fuzz/corpus/fuzz_script/
  local t
  for t in "${targets[@]}"; do
    echo "-- $t"
    # A finding is kept as build-fuzz/crash-* and its report shown whole: the final statistics
    # alone would hide what failed.
    # A fixed seed: a run here takes the inputs a longer run with the same seed took first, so
    # that what it finds is found again on any machine (LUMEN_FUZZ_SEED=0 for a random one).
    if ! build-fuzz/"$t" -max_total_time="${LUMEN_FUZZ_SECONDS:-15}" -seed="${LUMEN_FUZZ_SEED:-1}" -print_final_stats=1 \
      -artifact_prefix=build-fuzz/ build-fuzz/corpus/"$t" > build-fuzz/"$t".log 2>&1; then
      grep -v '^#[0-9]' build-fuzz/"$t".log | tail -n 60
      echo "== fuzz: $t failed (its whole log: build-fuzz/$t.log)"
      return 1
    fi
    tail -n 4 build-fuzz/"$t".log
  done
}
fuzz
run build -DCMAKE_BUILD_TYPE=RelWithDebInfo
run build-asan -DCMAKE_BUILD_TYPE=Debug -DLUMEN_SANITIZE=ON -DLUMEN_BENCH=OFF
