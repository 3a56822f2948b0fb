# Helpers for the windowed tests, sourced after lib.bash.

# The system's GL driver and D-Bus keep allocations until exit and are unloaded by then,
# so the leak checker can't tell them from ours; our own code's leaks are caught by the
# headless runs and the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# run_in_xvfb OUT COMMAND...: runs the command on a fresh Xvfb screen of the phone's size
# (540 x 960) with Mesa's software GL, its output into OUT; returns its status. Tests run
# in parallel can race for a display number, and xvfb-run now and then fails to clean up
# its own temporary folder (and then reports its status, not the program's): such a run
# says nothing about the game and is retried.
run_in_xvfb() {
  local out="$1" attempt status=0
  shift
  for attempt in 1 2 3; do
    set +e
    LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 540x960x24" "$@" >"$out" 2>&1
    status=$?
    set -e
    xvfb_run_failed "$out" || return "$status"
  done
  return "$status"
}

# xvfb_run_failed OUT: xvfb-run itself failed in that run (its X server did not start
# or took no connection, or it could not clean up after the program).
xvfb_run_failed() {
  grep -q -e "Xvfb failed to start" -e "xvfb-run: error: problem while cleaning up" -e "x_window: no X display" "$1"
}
