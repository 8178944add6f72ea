#!/usr/bin/env bash
# Configures and builds one build tree: build.sh <dir> [cmake options...] [--target NAME]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
options=(); targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--target" ]; then targets+=(--target "$2"); shift 2; else options+=("$1"); shift; fi
done
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$dir" -G Ninja "${options[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" "${targets[@]}"
