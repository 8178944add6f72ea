#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
set -euo pipefail
# libcairo2-dev and a font with Chinese characters are for the pictures of windows (demo and tests);
# poppler-utils reads the text of the printed bills back (tests); sqlite3 runs the set-up that some
# scripts' headers give before the script (tests/data/scripts); ccache lets scripts/test.sh compile the
# test drivers once for both of its build trees.
packages=(cmake ninja-build g++ pkg-config libsqlite3-dev libgtest-dev libbenchmark-dev libcairo2-dev fonts-wqy-microhei poppler-utils sqlite3 ccache)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
