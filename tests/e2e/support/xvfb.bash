# Helpers for the windowed tests, sourced after lib.bash.

# The system's GL driver and D-Bus keep allocations until exit and are unloaded by then,
# so the leak checker can't tell them from ours; our own code's leaks are caught by the
# headless runs and the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# run_in_xvfb OUT COMMAND...: runs the command on a fresh Xvfb screen of the phone's size
# (540 x 960) with Mesa's software GL, its output into OUT; returns its status. Tests run
# in parallel can race for a display number, so a run whose Xvfb did not start is retried.
run_in_xvfb() {
  local out="$1" attempt status=0
  shift
  for attempt in 1 2 3; do
    set +e
    LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 540x960x24" "$@" >"$out" 2>&1
    status=$?
    set -e
    grep -q "Xvfb failed to start" "$out" || return "$status"
  done
  return "$status"
}
