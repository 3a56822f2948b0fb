# The finish, reached from the start screen's RUN button: the finish event (the
# confetti) and the win screen, the run's coins counted one by one as they are
# touched, banked into the player record by exactly the count shown, and shown on
# the main screen after BACK. A second run on the same save adds its coins to
# those already banked.
source "$(dirname "$0")/support/lib.bash"
source "$(dirname "$0")/support/runner.bash"
out="$DATA/out.txt"
first_start
gift=$(record_coins "$DATA")  # the daily calendar's first day gives coins

# run_to_finish: from the main screen into the stage, a run steered right after Gap2
# (the middle lane passes the first two gaps), and back; sets $coins to the run's count.
run_to_finish() {
  play "wait 0.5" "tap RunBtn" "wait 1" "tap StartButton" "wait 1.5" "wait 12" "key right 0.5" "wait 9" \
    "tap BackButton" "wait 0.5" "quit" || { status=$?; cat "$out" >&2; fail "exit status $status"; }
  coins=$(counts_each_coin "$out") || { cat "$out" >&2; fail "the counter did not follow the coins"; }
  [ -n "$coins" ] && [ "$coins" -gt 0 ] || { cat "$out" >&2; fail "no coins counted on the way"; }
  expect_order "$out" "# scene loaded Runner.json" "# done tap RunBtn" "# state GameInProgress" \
    "# event game Finish" "# banked $coins coins" "# caption RunCoinsWon +$coins COINS" "# state Win" \
    "# done wait 9" "# scene loaded Main.json" "# done tap BackButton"
  if grep -qx "# event game Fell" "$out"; then cat "$out" >&2; fail "the runner fell"; fi
  [ "$(grep -cx "# event game Finish" "$out")" -eq 1 ] || { cat "$out" >&2; fail "the finish was met more than once"; }
}

# shown_on_main FILE: the coins the main screen shows after coming back.
shown_on_main() {
  sed -n '/^# open scenes\/Main.json$/,$s/^# caption CoinsText //p' "$1" | tail -n 1
}

run_to_finish
first=$((gift + coins))
[ "$(record_coins "$DATA")" = "$first" ] || fail "a new player's record holds $(record_coins "$DATA") coins after banking $coins over $gift"
[ "$(shown_on_main "$out")" = "$first" ] || { cat "$out" >&2; fail "the main screen shows $(shown_on_main "$out") coins, not $first"; }

run_to_finish
expect_line "$out" "# caption CoinsText $first"  # the start screen, before the run
total=$((first + coins))
[ "$(record_coins "$DATA")" = "$total" ] || fail "the record holds $(record_coins "$DATA") coins after $first and $coins"
[ "$(shown_on_main "$out")" = "$total" ] || { cat "$out" >&2; fail "the main screen shows $(shown_on_main "$out") coins, not $total"; }
echo "runner finish: ok"
