#!/usr/bin/env bash
# The long soak: the bot plays 20,000 levels headless on a new save, then the
# resident memory must be within 1 MB of what it was after 100 levels. It takes
# minutes (4 to 7 on one desktop core), so it is run by hand, not by ctest; the
# always-on check is tests/e2e/autoplay_memory.sh over 2,000 levels.
#
#   bench/autoplay_soak.sh [BOBBIN] [LEVELS]     (defaults: build/bobbin, 20000)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BOBBIN="${1:-$ROOT/build/bobbin}"
LEVELS="${2:-20000}"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT

start=$SECONDS
"$BOBBIN" --headless --seed 4 --autoplay "$LEVELS" --data-dir "$DATA" >"$DATA/out.txt" 2>&1 \
  || { grep -v '^#' "$DATA/out.txt" | tail -5; echo "FAIL: exit status $?"; exit 1; }
seconds=$((SECONDS - start))
resident() { sed -nE "s/^# memory with $1 levels won: ([0-9]+) kB resident, .*/\1/p" "$DATA/out.txt"; }
base=$(resident 100)
end=$(resident "$LEVELS")
grep -E '^# memory|^autoplay: ' "$DATA/out.txt"
echo "$LEVELS levels in $seconds s; resident memory after 100 levels $base kB, at the end $end kB"
ls -l "$DATA"/analytics.jsonl* | awk '{print $5, $9}'
if [ $((end - base)) -ge 1024 ]; then
  echo "FAIL: the resident memory grew by $((end - base)) kB"
  exit 1
fi
echo "soak: ok"
