#!/usr/bin/env bash
# Builds everything and runs every test: the unit and end-to-end suites, the
# same suites under ASan + UBSan, and a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
# Every build treats a compiler warning as an error.
werror=-DZARVO_WERROR=ON
# Leaks inside libraries we build on that our code cannot mend; see the file.
lsan_options=suppressions=$PWD/scripts/lsan.supp

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror"
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== sanitizers (ASan + UBSan)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZARVO_SANITIZE=ON -DZARVO_BENCH=OFF "$werror"
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=$lsan_options ctest --test-dir build-asan --output-on-failure -j"$jobs"

echo "== fuzz smoke"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZARVO_FUZZ=ON -DZARVO_TESTS=OFF -DZARVO_BENCH=OFF -DZARVO_DATA=OFF "$werror"
cmake --build build-fuzz -j"$jobs"
seconds=${ZARVO_FUZZ_SECONDS:-20}
pids=()
names=()
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=${target##*/fuzz_}
  work=$PWD/build-fuzz/corpus/$name
  rm -rf "$work"; mkdir -p "$work"
  [ -d fuzz/corpus/$name ] && cp -r fuzz/corpus/$name/. "$work"/
  LSAN_OPTIONS=$lsan_options "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$PWD"/build-fuzz/"$name"- "$work" >build-fuzz/"$name".log 2>&1 &
  pids+=($!); names+=("$name")
done
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: clean ($(grep -c '' build-fuzz/${names[$i]}.log) log lines)"
  else
    echo "fuzz ${names[$i]}: FINDING"; tail -40 build-fuzz/"${names[$i]}".log; failed=1
  fi
done
exit $failed
