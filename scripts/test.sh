#!/usr/bin/env bash
# Builds and runs every test twice: in the optimised build (with assertions on, the benchmarks
# built but not run) and in the AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
start=$SECONDS
stage() { printf '== %s (%ds)\n' "$*" $((SECONDS - start)); }

stage "installing what the build needs"
bash scripts/deps.sh

# The test drivers compile alike in both trees: the second tree takes them from the compiler cache that
# the first one filled. The cache hashes the preprocessed text, so the library's path, which differs
# between the trees, tells apart only the drivers that use it.
export CCACHE_DIR="$PWD/build-ccache" CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true CCACHE_NODIRECT=true CCACHE_MAXSIZE=2G
export CCACHE_IGNOREOPTIONS='-DBRENNICK_LIBRARY=*'
cache=(-DBRENNICK_TEST_CCACHE=ccache)

stage "optimised build (build-release)"
bash scripts/build.sh build-release -DCMAKE_BUILD_TYPE=Release -DBRENNICK_ASSERTIONS=ON -DBRENNICK_BENCH=ON "${cache[@]}"
stage "tests in the optimised build"
(cd build-release && ctest --output-on-failure -j "$jobs")

stage "sanitizer build (build-asan)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
bash scripts/build.sh build-asan -DBRENNICK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug "${cache[@]}"
stage "tests in the sanitizer build"
(cd build-asan && ctest --output-on-failure -j "$jobs")

stage "all tests passed"
