#!/usr/bin/env bash
# Long fuzzing before a release (never part of CI): runs every fuzz target,
# or the ones named, for SECONDS each (600 unless given), at most half the
# cores at a time. Each starts from its seeds in fuzz/corpus plus, where the
# target reads such files, the real ones of a normal build's game folder:
# the levels inside "game.dat" and the episode packages, the packages
# themselves, their level lists, the pictures, sounds and music.
# Findings go to a folder named at the start; the end prints each target's
# runs and coverage and exits nonzero when any target found something.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# ZARVO_FUZZ_JOBS sets how many targets run at once, ZARVO_BUILD_JOBS the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=600
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
scripts/deps.sh
jobs=${ZARVO_BUILD_JOBS:-$(nproc)}

echo "== normal build (the game's own files are the seeds)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target game_data
echo "== fuzz build"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZARVO_FUZZ=ON -DZARVO_TESTS=OFF -DZARVO_BENCH=OFF -DZARVO_DATA=OFF >/dev/null
cmake --build build-fuzz -j"$jobs"

# Absolute: a target may change the current folder while it runs (the episode scan does).
long=$PWD/build-fuzz/long
findings=$long/findings-$(date +%Y%m%d-%H%M%S)
seeds=$long/seeds
rm -rf "$seeds"
mkdir -p "$findings" "$seeds"
echo "== findings go to $findings"

# The game's files sorted by kind: every member of "game.dat" and of the
# episode packages, and the packages.
python3 - build/game "$seeds" <<'EOF'
import os, sys, zipfile
game, out = sys.argv[1], sys.argv[2]
kinds = {'.lev': 'levels', '.tga': 'pictures', '.wav': 'sounds', '.ogg': 'music', '.ini': 'level_lists'}
def take(archive, tag):
    with zipfile.ZipFile(archive) as z:
        for info in z.infolist():
            kind = kinds.get(os.path.splitext(info.filename)[1].lower())
            if not kind or info.is_dir():
                continue
            folder = os.path.join(out, kind)
            os.makedirs(folder, exist_ok=True)
            name = tag + '-' + info.filename.replace('/', '-')
            with open(os.path.join(folder, name), 'wb') as f:
                f.write(z.read(info))
take(os.path.join(game, 'game.dat'), 'game')
levels = os.path.join(game, 'Levels')
os.makedirs(os.path.join(out, 'packages'), exist_ok=True)
for name in sorted(os.listdir(levels)):
    if name.lower().endswith('.epi'):
        take(os.path.join(levels, name), os.path.splitext(name)[0])
        with open(os.path.join(levels, name), 'rb') as src, open(os.path.join(out, 'packages', name), 'wb') as dst:
            dst.write(src.read())
EOF
[ -f build/game/players.dat ] && mkdir -p "$seeds/best_scores" && cp build/game/players.dat "$seeds/best_scores/"

# The folders of real files that a target reads.
real_seeds() {
  case $1 in
    level | world_records | level_roundtrip) echo levels ;;
    level_list) echo level_lists ;;
    package | episode_package) echo packages ;;
    image | picture_uses) echo pictures ;;
    wav) echo sounds ;;
    ogg) echo music ;;
    players_dat) echo best_scores ;;
  esac
}

targets=()
if [ $# -gt 0 ]; then
  for name in "$@"; do targets+=("build-fuzz/fuzz/fuzz_$name"); done
else
  targets=(build-fuzz/fuzz/fuzz_*)
fi
parallel=${ZARVO_FUZZ_JOBS:-$(($(nproc) / 2))}
[ "$parallel" -ge 1 ] || parallel=1

run_target() {
  local target=$1 name=${1##*/fuzz_}
  local work=$long/corpus/$name
  mkdir -p "$work"
  local dirs=("$work")
  [ -d fuzz/corpus/$name ] && dirs+=("$PWD/fuzz/corpus/$name")
  for kind in $(real_seeds "$name"); do
    [ -d "$seeds/$kind" ] && dirs+=("$seeds/$kind")
  done
  # New inputs go to the first folder only, so the repository's seeds stay as they are.
  local status=0
  LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=25 -print_final_stats=1 \
    -artifact_prefix="$findings/$name-" "${dirs[@]}" >"$long/$name.log" 2>&1 || status=$?
  echo "$status" >"$long/$name.status"
}

names=()
for target in "${targets[@]}"; do
  [ -x "$target" ] || { echo "no fuzz target $target" >&2; exit 2; }
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  name=${target##*/fuzz_}
  names+=("$name")
  rm -f "$long/$name.status"
  echo "fuzz $name: ${seconds} s"
  run_target "$target" &
done
wait

failed=0
echo "== results (runs, coverage)"
for name in "${names[@]}"; do
  log=$long/$name.log
  status=$(cat "$long/$name.status" 2>/dev/null || echo "none")
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
  if [ "$status" = 0 ]; then
    echo "fuzz $name: clean, ${runs:-?} runs, ${last:-no coverage line}"
  else
    echo "fuzz $name: FINDING (exit $status), ${runs:-?} runs, ${last:-no coverage line}; log $log"
    tail -30 "$log"
    failed=1
  fi
done
ls "$findings" | sed 's/^/finding: /' || true
exit $failed
