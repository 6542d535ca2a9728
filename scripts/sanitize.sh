#!/usr/bin/env bash
# Builds the Qt-free test programs (run-time kit, kernels, record layers,
# readers, tools) with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs them. Undefined behaviour stops the run
# (-fno-sanitize-recover=all); leaks inside system libraries are suppressed
# by scripts/lsan.supp, none of the project's own.
#   VX_SANITIZE_ALL=1 scripts/sanitize.sh   the whole suite, windows and the
#                                           launcher's X11 test too (build-asan-all/)
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
dir=build-asan qt=OFF
if [ "${VX_SANITIZE_ALL:-0}" = 1 ]; then dir=build-asan-all qt=ON; fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_WITH_QT="$qt" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$dir" -j "${VX_JOBS:-$(nproc)}" >/dev/null
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
cd "$dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${VX_JOBS:-$(nproc)}" --timeout 300 >ctest.log 2>&1 || { tail -n 80 ctest.log; exit 1; }
grep "tests passed" ctest.log
echo "sanitize: tests of $dir ok under AddressSanitizer and UndefinedBehaviorSanitizer"
