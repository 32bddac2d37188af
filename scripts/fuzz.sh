#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer into build-fuzz/ and runs
# one of them: scripts/fuzz.sh TARGET [libFuzzer options]. Without a target
# it lists them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
if [ ! -f build-fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTABULON_LIBFUZZER=ON -DTABULON_BENCH=OFF >/dev/null
fi
cmake --build build-fuzz >/dev/null
if [ $# -eq 0 ]; then
  ls build-fuzz/fuzz
  exit 0
fi
target=$1; shift
exec "build-fuzz/fuzz/$target" "$@"
