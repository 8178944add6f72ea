#!/usr/bin/env bash
# Builds the library and the demo host (nothing else) and runs the demo host on an embedded SQLite
# database; the arguments go to the demo host (brennick_demo --help lists them). The demo runs in the
# caller's folder: its database, pictures and printed bills land there, and relative paths given to it
# are read from there.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
bash "$repo/scripts/deps.sh" >&2
bash "$repo/scripts/build.sh" build --target brennick_demo >&2
exec "$repo/build/bin/brennick_demo" "$@"
