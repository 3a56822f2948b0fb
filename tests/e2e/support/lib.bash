# Helpers for the whole-game tests. Each test script is run by CTest as
#   bash tests/e2e/NAME.sh BOBBIN SOURCE_DIR BUILD_DIR
set -euo pipefail
BOBBIN="$1"
SRC="$2"
BUILD="$3"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# skip REASON: the test cannot run here. It says why and ends with status 77, which
# CTest reports as skipped (the tests' SKIP_RETURN_CODE), so a missing tool is never
# counted as a pass.
# Where scripts/test has made the browser build (BOBBIN_REQUIRE_WEB set), a test of it
# (tests/e2e/web_*.sh) that cannot run fails instead: there it must have run.
skip() {
  if [ -n "${BOBBIN_REQUIRE_WEB:-}" ] && [[ "$(basename "$0")" == web_* ]]; then
    fail "$* (scripts/test made the browser build, so this test must run)"
  fi
  echo "skipped: $*"
  exit 77
}

# expect_line FILE TEXT: the output holds a line exactly equal to TEXT.
expect_line() {
  grep -Fxq -- "$2" "$1" || { echo "--- output:" >&2; cat "$1" >&2; fail "no line \"$2\""; }
}

# expect_order FILE LINE1 LINE2...: the lines appear in this order.
expect_order() {
  local file="$1"
  shift
  local last=0 n
  for line in "$@"; do
    # (|| true: a line that is missing must reach the report below, not end the script quietly)
    n=$(grep -Fxn -- "$line" "$file" | awk -F: -v after="$last" '$1 > after {print $1; exit}' || true)
    [ -n "$n" ] || { echo "--- output:" >&2; cat "$file" >&2; fail "\"$line\" missing after line $last"; }
    last=$n
  done
}

# play LINE...: plays the lines as a headless script (seed 1) on the test's data folder,
# the script into $DATA/script.play and the output into $DATA/out.txt; returns the
# program's status.
play() {
  printf '%s\n' "$@" >"$DATA/script.play"
  "$BOBBIN" --headless --seed 1 --data-dir "$DATA" --script "$DATA/script.play" >"$DATA/out.txt" 2>&1
}

# first_start [DIR]: a player's first start on the data folder DIR (default $DATA), headless
# with seed 1 as `play` runs: the daily calendar that a new day brings up over the start
# screen is closed with its cross, as a player closes it. Later seeded starts are on the same
# day (the fixed clock of seed 1), so they show the start screen at once.
first_start() {
  local dir="${1:-$DATA}"
  mkdir -p "$dir"
  printf '%s\n' "wait 0.6" "tap CloseDaily" "wait 0.6" "quit" >"$dir/first_start.play"
  "$BOBBIN" --headless --seed 1 --data-dir "$dir" --script "$dir/first_start.play" >"$dir/first_start.txt" 2>&1 \
    || { cat "$dir/first_start.txt" >&2; fail "the first start on $dir did not close the calendar"; }
  rm -f "$dir/first_start.play" "$dir/first_start.txt"
}
