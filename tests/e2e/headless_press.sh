# A tap on a named world object reaches it through the main camera's ray; a tap on nothing reaches nothing.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
"$BOBBIN" --headless --data-dir "$DATA" --scene "$SRC/tests/e2e/data/press_scene.json" \
  --script "$SRC/tests/e2e/data/press.play" >"$out" 2>&1 || fail "exit status $?"
expect_order "$out" "Pressed the box" "# done tap Box" "# done tapxy 270 900" "Pressed the ball" "# done tap Far"
[ "$(grep -c '^Pressed' "$out")" -eq 2 ] || fail "the empty tap pressed something"

# Naming an object that does not exist stops the script with one error line and status 1.
printf 'tap Nobody\nquit\n' >"$DATA/missing.play"
set +e
"$BOBBIN" --headless --data-dir "$DATA" --scene "$SRC/tests/e2e/data/press_scene.json" --script "$DATA/missing.play" >"$out" 2>&1
status=$?
set -e
[ "$status" -eq 1 ] || fail "missing object: exit status $status"
expect_line "$out" "$DATA/missing.play:1: no active object named \"Nobody\""
echo "press: ok"
