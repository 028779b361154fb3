#!/usr/bin/env bash
# Builds the game, its generated data and the small level listing tool
# (nothing else: no tests, benchmarks or fuzz targets) and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target zarvo game_data zarvo_levelinfo
exec build/game/zarvo
