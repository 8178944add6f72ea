#!/usr/bin/env bash
# Builds the library and runs the demo host on an embedded SQLite database.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build
exec build/bin/brennick_demo "$@"
