#!/usr/bin/env bash
# Builds the game with its generated data and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
if [ -x build/game/zarvo ]; then
  exec build/game/zarvo
fi
echo "The game executable is not built yet; what exists so far is the engine,"
echo "world and data libraries with their tests (scripts/test.sh runs them)."
ls build/game
