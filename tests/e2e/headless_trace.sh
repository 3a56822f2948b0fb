# A headless run of a small scene prints the game's lines and the trace of the script.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"

"$BOBBIN" --headless --data-dir "$DATA" --scene "$SRC/tests/e2e/data/trace_scene.json" \
  --script "$SRC/tests/e2e/data/trace.play" >"$out" 2>&1 || fail "exit status $?"
expect_order "$out" "# scene loaded trace_scene.json" "Hello from the scene" "# done wait 0.5" "# done frames 3" \
  "# scene loaded trace_scene.json" "# done reload" "Hello from the scene" "# done frames 1" "# done quit"

# A misspelt field: one error line naming the file, the object and the field, and exit status 1.
set +e
"$BOBBIN" --headless --data-dir "$DATA" --scene "$SRC/tests/e2e/data/misspelt_scene.json" \
  --script "$SRC/tests/e2e/data/trace.play" >"$out" 2>&1
status=$?
set -e
[ "$status" -eq 1 ] || fail "misspelt scene: exit status $status, expected 1"
expect_line "$out" "$SRC/tests/e2e/data/misspelt_scene.json: Hello: DebugLog.onStrat: unknown field"
[ "$(grep -vc '^#' "$out")" -eq 1 ] || { cat "$out"; fail "expected exactly one line"; }

# A broken script: one error line with the file and line, exit status 1, nothing played.
printf 'wait 1\nfly 3\n' >"$DATA/bad.play"
set +e
"$BOBBIN" --headless --data-dir "$DATA" --scene "$SRC/tests/e2e/data/trace_scene.json" --script "$DATA/bad.play" >"$out" 2>&1
status=$?
set -e
[ "$status" -eq 1 ] || fail "bad script: exit status $status"
expect_line "$out" "$DATA/bad.play:2: unknown command \"fly\""

# A wrong command line: exit status 2.
set +e
"$BOBBIN" --headless --no-such-option >"$out" 2>&1
status=$?
set -e
[ "$status" -eq 2 ] || fail "wrong command line: exit status $status"
"$BOBBIN" --version | grep -q '^bobbin ' || fail "--version"
echo "headless trace: ok"
