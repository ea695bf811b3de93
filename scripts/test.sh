#!/usr/bin/env bash
# Builds Vornadel and runs every test: the normal build with all tests (the
# end-to-end ones inside a throw-away X desktop), the core tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, the background-search tests
# under ThreadSanitizer, and a short fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

scripts/install-deps.sh

echo "== normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
scripts/desktop-session.sh ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300

echo "== sanitizer build (core layers)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORNADEL_CORE_ONLY=ON -DVORNADEL_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -L core --timeout 300

echo "== thread-sanitizer build (background searches)"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORNADEL_CORE_ONLY=ON -DVORNADEL_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" >/dev/null
tsan_targets=$(ctest --test-dir build-tsan -L tsan -N | awk '/Test +#/ {print $3}')
cmake --build build-tsan -j "$jobs" --target $tsan_targets
ctest --test-dir build-tsan --output-on-failure -L tsan --timeout 300

if command -v clang++ >/dev/null; then
  echo "== fuzzing (briefly)"
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DVORNADEL_CORE_ONLY=ON -DVORNADEL_FUZZ=ON -DVORNADEL_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs"
  seconds=${VORNADEL_FUZZ_SECONDS:-15}
  for target in build-fuzz/fuzz/fuzz_*; do
    [[ -f "$target" && -x "$target" ]] || continue
    name=$(basename "$target")
    corpus="$root/build-fuzz/corpus/$name"
    mkdir -p "$corpus"
    seeds="$root/fuzz/corpus/${name#fuzz_}"
    [[ -d "$seeds" ]] || seeds=""
    echo "-- $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=0 \
      "$corpus" $seeds 2>&1 | tail -n 3
  done
fi
echo "All tests passed."
