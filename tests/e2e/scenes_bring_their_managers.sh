# Every shipped scene holds the managers its pieces ask for: asked for with none in the
# scene, a manager is made on the spot with a warning line ("No X in the scene: one is
# made for ..."), which says the scene has a fault. Each scene is played through what a
# player reaches in it: the start screen and each of its panels, a level won, the next
# one started, a run to the finish, a fall and a retry, and the two studio scenes the
# picture scripts play.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
made="in the scene: one is made for"

# no_manager_made NAME: the last play made no manager on demand.
no_manager_made() {
  if grep -F -- "$made" "$out" >&2; then fail "$1: a manager had to be made"; fi
  echo "$1: every manager was in the scene"
}

first_start
for panel in SettingsBtn StagesBtn WardrobeBtn ContactBtn; do
  play "wait 0.5" "tap $panel" "wait 1" "quit" || { s=$?; cat "$out" >&2; fail "$panel: exit status $s"; }
  no_manager_made "Main.json, $panel"
done
play "wait 0.5" "tap StartButton" "wait 0.5" "tap Scissor_Red" "wait 3" "tap NextButton" "wait 1" \
  "tap StartButton" "wait 1" "quit" || { s=$?; cat "$out" >&2; fail "level 1: exit status $s"; }
expect_line "$out" "# state Win"
no_manager_made "Main.json, level 1 won and level 2 started"

play "wait 0.5" "tap RunBtn" "wait 1" "tap StartButton" "wait 3" "wait 10" "quit" \
  || { s=$?; cat "$out" >&2; fail "the runner: exit status $s"; }
expect_line "$out" "# scene loaded Runner.json"
no_manager_made "Runner.json, a run from the start screen"

"$BOBBIN" --headless --seed 1 --data-dir "$DATA" --autoplay-run >"$out" 2>&1 || { s=$?; cat "$out" >&2; fail "a run to the finish: exit status $s"; }
no_manager_made "Runner.json, a run to the finish"

# The studios draw pictures into a window; headless they say so and end with 1, after
# their scene has loaded and played.
printf '%s\n' "frames 30" "quit" >"$DATA/frames.play"
for studio in IconStudio StageStudio; do
  "$BOBBIN" --headless --seed 1 --data-dir "$DATA/$studio" --scene "$SRC/assets/scenes/$studio.json" \
    --script "$DATA/frames.play" >"$out" 2>&1 || true
  expect_line "$out" "# scene loaded $studio.json"
  no_manager_made "$studio.json"
done
