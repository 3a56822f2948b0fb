# The runner's wardrobe as a player meets it on the first stage, opened from the start
# screen's RUN button (the wardrobe there stocks the pickups): Tap to Run counts
# 3-2-1 (three light haptics and a medium one) and the run starts 1.5 s after the
# tap; steered into the left lane the runner picks up the cap, into the right one
# the glasses, and keeps them on to the finish. What it wears is worn again in the
# next run (BACK, then RUN) and after a restart of the program. A run that fails keeps
# nothing: RETRY puts the runner back in what it wore as that run set off, and stores it.
source "$(dirname "$0")/support/lib.bash"
source "$(dirname "$0")/support/runner.bash"
out="$DATA/out.txt"
first_start

# frames N: N single frames, each its own command, so the trace tells them apart.
frames() { for ((i = 0; i < $1; i++)); do echo "frames 1"; done; }
mapfile -t counted < <(frames 100)

# The countdown, frame by frame, then a run through two pickups to the finish.
play "wait 0.5" "tap RunBtn" "wait 1" "tap StartButton" "${counted[@]}" "wait 0.95" "key left 0.25" "wait 1.6" "key right 0.5" \
  "wait 2.6" "key left 0.5" "wait 14" "tap BackButton" "wait 0.5" "tap RunBtn" "wait 0.5" "quit" \
  || { status=$?; cat "$out" >&2; fail "exit status $status"; }

# ("3" and its haptic come with the tap itself, before the script says it is done.)
expect_order "$out" "# state Loadout" "# haptic light" "# done tap StartButton" "# haptic light" "# haptic light" \
  "# haptic medium" "# state GameInProgress"
[ "$(grep -c '^# haptic' "$out")" -eq 4 ] || { cat "$out" >&2; fail "not four haptics for the countdown"; }
mapfile -t waits < <(frames_between "$out" "# done tap StartButton" "# state GameInProgress")
[ "${#waits[@]}" -eq 1 ] && [ "${waits[0]}" -ge 86 ] && [ "${waits[0]}" -le 92 ] \
  || { cat "$out" >&2; fail "the run started ${waits[*]} frames after the tap, not 1.5 s"; }

# A new player wears nothing, picks the cap and then the glasses, and finishes in them.
expect_order "$out" "# wearing " "# state GameInProgress" "# worn Cap" "# worn Cap,Glasses" "# state Win" \
  "# scene loaded Main.json" "# scene loaded Runner.json"
stored=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["strings"]["WORN_CLOTHES"])' "$DATA/prefs.json")
[[ "$stored" == Cap,Glasses* ]] || fail "the preferences hold \"$stored\" as the worn set"
# The next run puts on what the last one ended in.
expect_order "$out" "# worn Cap,Glasses" "# scene loaded Runner.json" "# wearing $stored"

# After a restart of the program, the runner still wears them.
play_stage "wait 0.5" "quit" || { status=$?; cat "$out" >&2; fail "restart: exit status $status"; }
expect_line "$out" "# wearing $stored"

# A save past level 1 (the hero's cape open): a run steered right picks up the cape and
# falls into the second gap; after RETRY the cape is off again, and stays off.
"$BOBBIN" --headless --seed 1 --autoplay 1 --data-dir "$DATA/cape" >"$DATA/autoplay.txt" 2>&1 \
  || { cat "$DATA/autoplay.txt" >&2; fail "the bot did not win level 1"; }
printf '%s\n' "wait 0.5" "tap RunBtn" "wait 1" "tap StartButton" "wait 1.5" "wait 1.1" "key right 0.5" "wait 11" \
  "tap RestartButton" "wait 1" "quit" >"$DATA/cape.play"
"$BOBBIN" --headless --seed 1 --data-dir "$DATA/cape" --script "$DATA/cape.play" >"$out" 2>&1 \
  || { status=$?; cat "$out" >&2; fail "the failed run: exit status $status"; }
expect_order "$out" "# wearing " "# state GameInProgress" "# worn Glasses,CAPE_Hero" "# event game Fell" \
  "# state GameOver" "# worn " "# done tap RestartButton" "# done quit"
[ "$(grep '^# worn' "$out" | tail -n 1)" = "# worn " ] || { cat "$out" >&2; fail "the failed run's pickups are still worn"; }
stored=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["strings"]["WORN_CLOTHES"])' "$DATA/cape/prefs.json")
[ -z "$stored" ] || fail "the preferences hold \"$stored\" after the failed run, not what it set off in"

# The same fall left by HOME instead of RETRY: the cape is not kept either, and the start
# screen's next run sets off in what the failed one did.
"$BOBBIN" --headless --seed 1 --autoplay 1 --data-dir "$DATA/home" >"$DATA/autoplay.txt" 2>&1 \
  || { cat "$DATA/autoplay.txt" >&2; fail "the bot did not win level 1"; }
sed 's/^tap RestartButton$/tap HomeButton/' "$DATA/cape.play" >"$DATA/home.play"
"$BOBBIN" --headless --seed 1 --data-dir "$DATA/home" --script "$DATA/home.play" >"$out" 2>&1 \
  || { status=$?; cat "$out" >&2; fail "the failed run left by HOME: exit status $status"; }
expect_order "$out" "# worn Glasses,CAPE_Hero" "# event game Fell" "# state GameOver" "# worn " \
  "# scene loaded Main.json" "# done tap HomeButton"
stored=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["strings"]["WORN_CLOTHES"])' "$DATA/home/prefs.json")
[ -z "$stored" ] || fail "the preferences hold \"$stored\" after the failed run left by HOME"
echo "runner wardrobe: ok"
