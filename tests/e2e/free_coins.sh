# The start screen's free coins as a player meets them: a new player sees the wait
# ("Free coins in 6:00:00") and no button; once the reward time has passed the button
# shows, a tap banks 20 to 50 coins into the player record (over the 50 of the daily
# calendar's first day) (shown beside it, still there after a
# restart) without starting the game, and the wait begins again. A damaged reward time
# is said once and replaced by a fresh wait.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"     # what play writes
script="$DATA/script.play"

# stored_reward: the reward time prefs.json holds ("none" without one).
stored_reward() {
  python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["strings"].get("DAILY_REWARD", "none"))' \
    "$DATA/prefs.json"
}
# prefs_with_reward TEXT: a store holding only that reward time.
prefs_with_reward() {
  printf '{"floats": {}, "ints": {}, "strings": {"DAILY_REWARD": "%s"}}\n' "$1" >"$DATA/prefs.json"
}

# A new player: the wait from the first start, and no button to tap.
play "wait 0.5" "tap FreeCoinsBtn" "quit" && fail "the free coins button was there for a new player"
expect_line "$out" "$script:2: no active object named \"FreeCoinsBtn\""
expect_order "$out" "# free coins waiting" "# caption FreeCoinsTime Free coins in 6:00:00" "# caption CoinsText 0"
first=$(stored_reward)
[[ "$first" =~ ^-?[0-9]+$ ]] || fail "the first start stored no reward time (got $first)"

# The reward time is long past (2020-01-01): the button shows, a tap banks the coins.
prefs_with_reward 637134336000000000
play "wait 0.5" "tap FreeCoinsBtn" "wait 0.2" "quit" || { cat "$out" >&2; fail "claiming: exit status $?"; }
expect_order "$out" "# free coins ready" "# caption CoinsText 50" "# done wait 0.5" \
  "# free coins waiting" "# done tap FreeCoinsBtn"
reward=$(sed -n 's/^# free coins +\([0-9]*\)$/\1/p' "$out")
[ -n "$reward" ] && [ "$reward" -ge 20 ] && [ "$reward" -le 50 ] || { cat "$out" >&2; fail "a reward of '$reward'"; }
expect_line "$out" "# caption CoinsText $((50 + reward))"
if grep -q "^# state GameInProgress" "$out"; then cat "$out" >&2; fail "the tap started the game"; fi
[ "$(stored_reward)" != 637134336000000000 ] || fail "the next wait was not stored"

# After a restart an hour later: the coins are in the saved record, and the wait goes on
# from the claim (made 0.53 s into the run before, on the fixed clock of seed 1). The
# restart starts at that hour: a seeded start would put the clock back before the claim.
printf '%s\n' "wait 0.5" "quit" >"$script"
"$BOBBIN" --headless --seed 1 --clock 2027-01-01T01:00:00Z --data-dir "$DATA" --script "$script" >"$out" 2>&1 \
  || fail "restart: exit status $?"
expect_order "$out" "# free coins waiting" "# caption FreeCoinsTime Free coins in 5:00:01" \
  "# caption CoinsText $((50 + reward))"

# A damaged reward time: one warning, and a fresh wait replaces it.
prefs_with_reward "soon"
play "wait 0.5" "quit" || fail "damaged time: exit status $?"
[ "$(grep -c 'The stored DAILY_REWARD time "soon" is not a number; treating it as not set' "$out")" -eq 1 ] \
  || { cat "$out" >&2; fail "the damaged time was not said once"; }
expect_line "$out" "# caption FreeCoinsTime Free coins in 6:00:00"
[[ "$(stored_reward)" =~ ^-?[0-9]+$ ]] || fail "the damaged time was not replaced"
echo "free coins: ok"
