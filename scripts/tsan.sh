#!/usr/bin/env bash
# Builds the console's tests with ThreadSanitizer (build-tsan/) and runs those
# of the event queue, the shared store and the scripted runs, which cross the
# window and logic threads, and the frame's command 120 with the load services.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build build-tsan -j "$(nproc)" --target console_tests load_transfer_threads_tests >/dev/null
TSAN_OPTIONS="halt_on_error=1" QT_QPA_PLATFORM=offscreen build-tsan/tests/console_tests \
  --gtest_filter='EventQueueTest.*:SharedStoreTest.*:HeadlessRunTest.*' --gtest_brief=1
TSAN_OPTIONS="halt_on_error=1" QT_QPA_PLATFORM=offscreen build-tsan/tests/load_transfer_threads_tests \
  --gtest_filter='LoadTransferThreads.*' --gtest_brief=1
echo "tsan: console queue, shared store, scripted runs and command 120 ok"
