#!/usr/bin/env bash
# Installs what the build needs (Debian packages), configures and builds.
#   scripts/setup.sh            the normal build in build/ (everything, tests included)
#   scripts/setup.sh programs   only the programs and the suite tree (target
#                               vx_programs), what the demo needs
#   VX_NO_BUILD=1 scripts/setup.sh   only the packages
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ clang cmake ninja-build pkg-config qt6-base-dev libgtest-dev libgmock-dev console-setup-linux zlib1g-dev
          libbenchmark-dev libclang-rt-14-dev xvfb xauth libsodium-dev libxcb1-dev qt6-translations-l10n)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "${VX_NO_BUILD:-0}" = 1 ] && exit 0

targets=()
case "${1:-}" in
  "") ;;
  programs) targets=(--target vx_programs) ;;
  *) echo "setup: unknown build '$1' (none for everything, or 'programs')" >&2; exit 2 ;;
esac

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" "${targets[@]}"
