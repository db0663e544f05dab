#!/usr/bin/env bash
# Builds the Debian package of the game: build/package/verdant_<version>_<arch>.deb.
#   scripts/package.sh            installs what is missing, builds Release, packages
# Install it with `sudo apt install ./build/package/verdant_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERDANT_BUILD_TESTS=OFF \
      -DVERDANT_BUILD_BENCH=OFF >/dev/null
cmake --build build/package -j "$(nproc)"
(cd build/package && cpack -G DEB >/dev/null)
ls build/package/verdant_*.deb
