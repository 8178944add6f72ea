#!/usr/bin/env bash
# Two clerks on one company file at once, from outside: two demo processes show purchase order CG0001,
# one types the second line's quantity and the other the memo, and each saves with Ctrl+Enter. Each round
# starts from a new demo company; the second process starts up to JITTER milliseconds after the first.
# A round ends with both changes stored, or with one refused and its clerk told; a change missing with
# nobody told is lost. Not part of the tests: it runs as long as it is asked to.
#   bash scripts/race_two_clerks.sh [BUILD_DIR] [ROUNDS] [JITTER]     (build-release, 200, 0)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build-release}" && pwd)
rounds=${2:-200}
jitter=${3:-0}
demo=$build/bin/brennick_demo
scripts=$repo/tests/data/scripts
command -v sqlite3 >/dev/null || { echo "sqlite3 (the command-line shell) is needed to read the results" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$demo" fresh.db --list >/dev/null
value() { sqlite3 r.db "$1"; }
told() { grep -qE "不能保存|没有保存" "$1"; }
both=0; refused=0; lost=0
for ((i = 1; i <= rounds; i++)); do
  rm -f r.db r.db-wal r.db-shm
  cp fresh.db r.db
  "$demo" r.db --show purchase:1 --script "$scripts/race_line_quantity.script" >a.out 2>&1 &
  if ((jitter > 0)); then sleep "$(printf '0.%03d' $((RANDOM % jitter)))"; fi
  "$demo" r.db --show purchase:1 --script "$scripts/race_note.script" >b.out 2>&1 &
  wait || true
  quantity=0; memo=0
  [ "$(value "SELECT dblQuantity FROM PurchaseOrderDetail WHERE lngPurchaseOrderDetailID = 12")" = "11.0" ] && quantity=1
  [[ "$(value "SELECT strNote FROM PurchaseOrder WHERE lngPurchaseOrderID = 1")" == *乙 ]] && memo=1
  if ((quantity && memo)); then
    both=$((both + 1))
  elif { ((quantity)) || told a.out; } && { ((memo)) || told b.out; }; then
    refused=$((refused + 1))
  else
    lost=$((lost + 1))
    echo "round $i: a change was lost with nobody told (quantity stored: $quantity, memo stored: $memo)"
  fi
done
echo "$rounds rounds: both kept $both, one refused and told $refused, lost unseen $lost"
((lost == 0))
