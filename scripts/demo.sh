#!/usr/bin/env bash
# Builds the library and the demo host (nothing else) and runs the demo host on an embedded SQLite
# database; the arguments go to the demo host (brennick_demo --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh >&2
bash scripts/build.sh build --target brennick_demo >&2
exec build/bin/brennick_demo "$@"
