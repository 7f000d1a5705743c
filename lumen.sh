#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts Lumen on the data in share/.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMEN_TESTS=OFF -DLUMEN_BENCH=OFF >/dev/null
cmake --build build-release --target lumen
exec build-release/lumen --data share "$@"
