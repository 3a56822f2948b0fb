# Helpers for the windowed tests, sourced after lib.bash.

# The system's GL driver and D-Bus keep allocations until exit and are unloaded by then,
# so the leak checker can't tell them from ours; our own code's leaks are caught by the
# headless runs and the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# run_in_xvfb OUT COMMAND...: runs the command on a fresh Xvfb screen of the phone's size
# (540 x 960) with Mesa's software GL, its output into OUT; returns its status.
run_in_xvfb() {
  run_in_xvfb_sized 540x960 "$@"
}

# run_in_xvfb_sized WxH OUT COMMAND...: the same on a screen of that size. The status is
# the command's own, kept in a file beside the run: xvfb-run's can be its clean-up's (on a
# busy machine xauth or the server's kill fail now and then, and it exits 1 after a run
# that went well). A run that never reached the command (two tests raced for a display
# number, the server did not start or took no connection) says nothing about the game and
# is tried again.
run_in_xvfb_sized() {
  local size="$1" out="$2" attempt status=0 kept
  shift 2
  kept="$(mktemp "$DATA/.status.XXXXXX")"
  for attempt in 1 2 3; do
    : >"$kept"
    set +e
    LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 ${size}x24" \
      sh -c '"$@"; echo $? >"$0"' "$kept" "$@" >"$out" 2>&1
    status=$?
    set -e
    if [ -s "$kept" ]; then
      status=$(cat "$kept")
      # It ran: its status stands, unless the window helper found no display to open on.
      grep -q "x_window: no X display" "$out" || break
    else
      xvfb_run_failed "$out" || break
    fi
  done
  rm -f "$kept"
  return "$status"
}

# xvfb_run_failed OUT: xvfb-run itself failed in that run (its X server did not start
# or took no connection, or it could not clean up after the program).
xvfb_run_failed() {
  grep -q -e "Xvfb failed to start" -e "xvfb-run: error: problem while cleaning up" -e "x_window: no X display" "$1"
}
