#!/usr/bin/env bash
# Installs what is missing, builds Verdant (Release) and starts the game in a window.
# Extra arguments go to the game, e.g. scripts/run.sh --profile /tmp/verdant-test --touch
# Without a display (a server, CI) it starts the headless runner instead and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERDANT_BUILD_TESTS=OFF -DVERDANT_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
if [ -x build/release/verdant ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec build/release/verdant "$@"
fi
echo "No display (or no desktop build): starting the headless runner instead."
exec build/release/verdant_headless "$@"
