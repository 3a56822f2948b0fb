# SIGTERM and SIGINT close a run the way closing the app does, wherever it stands: the
# game ends at its next frame, saving the player record, with status 0. The run is met
# in the middle of a ten-minute wait of its script, headless and (under Xvfb) in a window.
source "$(dirname "$0")/support/lib.bash"
first_start
printf '%s\n' "wait 0.5" "wait 600" "quit" >"$DATA/long.play"

# stop_while_waiting SIGNAL COMMAND...: starts the command, waits for it to reach the long
# wait, takes the player record away, sends the signal; the run must end by itself, say
# why once and have saved the record again.
stop_while_waiting() {
  local signal="$1" out="$DATA/out.txt" pipe="$DATA/pipe" status=0 line
  shift
  rm -f "$pipe" "$out" "$DATA/pid"
  mkfifo "$pipe"
  "$@" >"$pipe" 2>&1 &
  local wrapper=$!
  exec 3<"$pipe"
  while IFS= read -r line <&3; do
    echo "$line" >>"$out"
    [ "$line" != "# done wait 0.5" ] || break
  done
  grep -Fxq "# done wait 0.5" "$out" || { cat "$out" >&2; fail "$signal: the run ended before its wait"; }
  local pid
  pid=$(cat "$DATA/pid")
  rm "$DATA/GD/RV.dat"
  kill "-$signal" "$pid"
  timeout 20 cat <&3 >>"$out" || true
  exec 3<&-
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    cat "$out" >&2
    fail "$signal: the run went on"
  fi
  wait "$wrapper" || status=$?
  [ "$status" -eq 0 ] || { cat "$out" >&2; fail "$signal: exit status $status"; }
  expect_line "$out" "SIG$signal: saving and ending, as closing the game does"
  if grep -q "# done wait 600" "$out"; then cat "$out" >&2; fail "$signal: the wait went on to its end"; fi
  [ -s "$DATA/GD/RV.dat" ] || fail "$signal: the player record was not saved on the way out"
}

# The game is started through a shell that writes its process id and becomes the game, so
# a wrapper (xvfb-run) is never the one signalled.
own_pid=(sh -c 'echo $$ >"$0"; exec "$@"' "$DATA/pid")
stop_while_waiting TERM "${own_pid[@]}" "$BOBBIN" --headless --seed 1 --data-dir "$DATA" --script "$DATA/long.play"
stop_while_waiting INT "${own_pid[@]}" "$BOBBIN" --headless --seed 1 --data-dir "$DATA" --script "$DATA/long.play"
if command -v xvfb-run >/dev/null; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"  # the GL driver's, not ours
  stop_while_waiting TERM env LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 540x960x24" \
    "${own_pid[@]}" "$BOBBIN" --seed 1 --data-dir "$DATA" --script "$DATA/long.play"
fi
echo "quit signals: ok"
