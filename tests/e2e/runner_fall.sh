# A fall into a gap and the way back: the game is over 1.1 s after the fall (the
# frames are counted one by one around it), and RETRY starts the run again from
# the start of the road with the counter back at 0 and the props back in their
# places, setting off after the same second's wait as the first run: the runner,
# back in the middle lane, shoves the crate the first run steered past, and the
# next run meets it there again; a second fall is over as the first, and the coins
# banked at the finish are those of the run that got there.
source "$(dirname "$0")/support/lib.bash"
source "$(dirname "$0")/support/runner.bash"
out="$DATA/out.txt"

# frames N: N single frames, each its own command, so the trace tells them apart.
frames() { for ((i = 0; i < $1; i++)); do echo "frames 1"; done; }
mapfile -t around_first_fall < <(frames 180)   # game time 5.5 to 8.5: Gap1 at about 7
mapfile -t around_second_fall < <(frames 180)  # game time 23 to 26: Gap3 at about 24

play_stage "wait 1" "tap StartButton" "wait 1.5" "wait 1.2" \
  "drag 270 300 200 300 0.3" "wait 3" "${around_first_fall[@]}" "tap RestartButton" \
  "wait 14.5" "${around_second_fall[@]}" "tap RestartButton" \
  "wait 12" "key right 0.5" "wait 9" "quit" || { status=$?; cat "$out" >&2; fail "exit status $status"; }

# Over 1.1 s after each fall: not yet a second after it, and by 1.2 s.
mapfile -t waits < <(frames_between "$out" "# event game Fell" "# state GameOver")
[ "${#waits[@]}" -eq 2 ] || { cat "$out" >&2; fail "${#waits[@]} falls, not two"; }
for n in "${waits[@]}"; do
  [ "$n" -gt 60 ] && [ "$n" -le 72 ] || { cat "$out" >&2; fail "the game was over $n frames after a fall, not 1.1 s"; }
done

restarted=("# state GameOver" "# state GameInProgress" "# caption RunCoinsText 0" "# done tap RestartButton")
expect_order "$out" "# done drag 270 300 200 300 0.3" "# event game Fell" "${restarted[@]}" \
  "# push Crate1" "# event game Fell" "${restarted[0]}" "${restarted[1]}" "${restarted[3]}" \
  "# event game Finish" "# state Win"
[ "$(grep -cx "# push Crate1" "$out")" -eq 2 ] \
  || { cat "$out" >&2; fail "Crate1 shoved $(grep -cx "# push Crate1" "$out") times, not once in each run down the middle"; }
first_restart=$(grep -nx "# done tap RestartButton" "$out" | head -1 | cut -d: -f1)
first_push=$(grep -nx "# push Crate1" "$out" | head -1 | cut -d: -f1)
[ "$first_push" -gt "$first_restart" ] || { cat "$out" >&2; fail "the first run, steered left, shoved Crate1"; }

# The counter counted the fallen run's coins and started again from 0 for the next.
counted=$(counts_each_coin "$out") || { cat "$out" >&2; fail "the counter did not follow the coins"; }
mapfile -t counts <<<"$counted"
[ "${#counts[@]}" -eq 2 ] && [ "${counts[0]}" -gt 0 ] && [ "${counts[1]}" -gt 0 ] \
  || { cat "$out" >&2; fail "coins counted per run: ${counts[*]}, expected the first run's and the last's"; }
expect_line "$out" "# banked ${counts[1]} coins"
[ "$(record_coins "$DATA")" = "${counts[1]}" ] || fail "the record holds $(record_coins "$DATA") coins, not ${counts[1]}"
echo "runner fall: ok"
