#!/usr/bin/env bash
# Builds and runs every benchmark and prints its figures. Never part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
for b in build/bench/bench_*; do
  [ -x "$b" ] && "$b" "$@"
done
