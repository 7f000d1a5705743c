#!/usr/bin/env bash
# Installs what is missing, builds Lumen twice (plain, and with address+undefined sanitizers)
# and runs every test in both builds. Where clang's libFuzzer is at hand, the fuzz targets of the
# catalogue loader, the resume loader and the element-line parsers run for a short while first.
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
  cmake --build build-fuzz -j "$jobs" --target fuzz_catalogs fuzz_resume fuzz_element_lines
  mkdir -p build-fuzz/corpus build-fuzz/corpus-resume build-fuzz/corpus-lines
  cp share/STARBASE.I share/DSBASE.I build-fuzz/corpus/
  cp tests/fixtures/files/*.RSM build-fuzz/corpus-resume/
  cp share/*.CMT share/*.AST share/MPC*.TXT tests/fixtures/files/*.CMT build-fuzz/corpus-lines/
  local target corpus
  for target in fuzz_catalogs:corpus fuzz_resume:corpus-resume fuzz_element_lines:corpus-lines; do
    corpus=${target#*:}
    target=${target%%:*}
    echo "== $target"
    build-fuzz/"$target" -max_total_time="${LUMEN_FUZZ_SECONDS:-30}" -print_final_stats=1 \
      build-fuzz/"$corpus" 2>&1 | tail -n 4
  done
}
fuzz
run build -DCMAKE_BUILD_TYPE=RelWithDebInfo
run build-asan -DCMAKE_BUILD_TYPE=Debug -DLUMEN_SANITIZE=ON -DLUMEN_BENCH=OFF
