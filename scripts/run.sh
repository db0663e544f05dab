#!/usr/bin/env bash
# Installs what is missing, builds Verdant (Release) and starts the game.
# Extra arguments go to the game, e.g. scripts/run.sh --profile /tmp/verdant-test
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERDANT_BUILD_TESTS=OFF -DVERDANT_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
# The desktop window comes with the desktop runtime; until then the game runs headless.
echo "Starting the headless runner (no window yet)."
exec build/release/verdant_headless "$@"
