#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each one for
# VX_FUZZ_SECONDS (default 10) over a copy of its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${VX_FUZZ_SECONDS:-10}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVX_FUZZ=ON -DVX_TESTS=OFF >/dev/null
list=build-fuzz/fuzzers.txt
[ -s "$list" ] || { echo "fuzz: no targets"; exit 0; }
# Only the fuzz targets and what they link are built here.
cmake --build build-fuzz -j "$(nproc)" --target $(cut -d' ' -f1 "$list") >/dev/null
status=0
while read -r name corpus; do
  [ -n "$name" ] || continue
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  if build-fuzz/fuzz/"$name" -max_total_time="$seconds" -print_final_stats=0 \
       -artifact_prefix=build-fuzz/"$name"- "$work" >build-fuzz/"$name".log 2>&1; then
    echo "fuzz: $name ok (${seconds}s)"
  else
    echo "fuzz: $name FAILED, see build-fuzz/$name.log"; tail -n 40 build-fuzz/"$name".log; status=1
  fi
  rm -rf "$work"
done <"$list"
exit $status
