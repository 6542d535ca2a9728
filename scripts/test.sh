#!/usr/bin/env bash
# Installs what is missing, builds, runs the fuzz targets for a short fixed
# time, the Qt-free tests under the address and undefined-behaviour
# sanitizers, the thread tests under the thread sanitizer, and then every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/fuzz.sh
scripts/sanitize.sh
scripts/tsan.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300
