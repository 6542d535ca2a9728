#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each one for
# VX_FUZZ_SECONDS (default 10) over a copy of its seed corpus, several at a
# time (VX_FUZZ_JOBS, default half the processors). Undefined behaviour is a
# finding: the fuzz build stops at it (-fno-sanitize-recover=all).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${VX_FUZZ_SECONDS:-10}
jobs=${VX_FUZZ_JOBS:-$(( $(nproc) > 1 ? $(nproc) / 2 : 1 ))}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVX_FUZZ=ON -DVX_TESTS=OFF >/dev/null
list=build-fuzz/fuzzers.txt
[ -s "$list" ] || { echo "fuzz: no targets"; exit 0; }
# Only the fuzz targets and what they link are built here.
cmake --build build-fuzz -j "$(nproc)" --target $(cut -d' ' -f1 "$list") >/dev/null

# One target: its corpus copied, its log in build-fuzz/<name>.log.
run_one() {
  local name=$1 corpus=$2 seconds=$3 work
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  if build-fuzz/fuzz/"$name" -max_total_time="$seconds" -print_final_stats=0 \
       -artifact_prefix=build-fuzz/"$name"- "$work" >build-fuzz/"$name".log 2>&1; then
    echo "fuzz: $name ok (${seconds}s)"
  else
    echo "fuzz: $name FAILED, see build-fuzz/$name.log"; tail -n 40 build-fuzz/"$name".log
    rm -rf "$work"
    return 1
  fi
  rm -rf "$work"
}
export -f run_one
status=0
grep -v '^ *$' "$list" | xargs -P "$jobs" -L 1 bash -c 'run_one "$0" "$1" '"$seconds" || status=1
exit $status
