#!/usr/bin/env bash
# Installs what is missing, builds, and starts the suite on its bundled demo
# data. It builds the programs and the suite tree only (no tests); the
# program started is the one furthest along in the build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh programs
for prog in progdesk maswin timwin zede; do
  if [ -x build/bin/$prog ]; then
    echo "run-demo: starting $prog"
    exec build/bin/$prog "$@"
  fi
done
echo "run-demo: no program of the suite is built yet; the run-time kit and its tests are:"
echo "          scripts/test.sh"
