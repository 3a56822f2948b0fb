# A play script that would keep the game running for hours (a wait of 1e9 seconds,
# a hundred million frames, a drag of an hour) is refused as it is read, before
# anything plays: one error line naming the file and line, exit status 1. The
# limits are the README's: 600 seconds of game time, 36000 frames.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
scene="$SRC/tests/e2e/data/trace_scene.json"

# expect_refused COMMAND LINE: a script of a wait, then COMMAND, says only LINE and ends with status 1.
expect_refused() {
  printf 'wait 0.5\n%s\nquit\n' "$1" >"$DATA/long.play"
  local status=0
  timeout 60 "$BOBBIN" --headless --data-dir "$DATA" --scene "$scene" --script "$DATA/long.play" >"$out" 2>&1 || status=$?
  [ "$status" -eq 1 ] || { cat "$out" >&2; fail "\"$1\": exit status $status, expected 1"; }
  [ "$(cat "$out")" = "$2" ] || { echo "--- output:" >&2; cat "$out" >&2; fail "\"$1\": not the one line \"$2\""; }
}

expect_refused "wait 1e9" "$DATA/long.play:2: wait 1e9: at most 600 seconds of game time in one command"
expect_refused "frames 100000000" "$DATA/long.play:2: frames 100000000: at most 36000 in one command"
expect_refused "drag 100 200 300 200 3600" "$DATA/long.play:2: drag 3600: at most 600 seconds of game time in one command"

# At the limits the script plays.
printf 'frames 36000\nwait 600\nquit\n' >"$DATA/longest.play"
timeout 120 "$BOBBIN" --headless --data-dir "$DATA" --scene "$scene" --script "$DATA/longest.play" >"$out" 2>&1 \
  || { cat "$out" >&2; fail "the longest commands: exit status $?"; }
expect_order "$out" "# done frames 36000" "# done wait 600" "# done quit"
echo "script limits: ok"
