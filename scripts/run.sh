#!/usr/bin/env bash
# Builds the game and its generated data (nothing else: no tests, benchmarks
# or fuzz targets) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target zarvo game_data
exec build/game/zarvo
