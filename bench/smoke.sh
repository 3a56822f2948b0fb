#!/usr/bin/env bash
# A quick run of every benchmark, so one that no longer works is noticed: it fails when a
# benchmark reports an error (Google Benchmark itself still exits 0 then). The benchmarks
# run without a display, under the build's own leak checks; those that open windows run
# apart, on an Xvfb of their own when xvfb-run is here, where the GL driver's leaks are
# not ours to check.
#   bash bench/smoke.sh BOBBIN_BENCH SOURCE_DIR BUILD_DIR [LEFT_OUT]
# LEFT_OUT: a regular expression of benchmarks this build leaves out altogether.
source "$2/tests/e2e/support/lib.bash"
left_out="${4:-}"
# The browser build's figures need build-web/ (scripts/web), which scripts/test makes.
if [ ! -f "$SRC/build-web/bobbin.wasm" ]; then
  echo "bench smoke: build-web/ is not built, the browser's figures were not run"
  left_out="${left_out:+$left_out|}Web"
fi
windowed="Render|StartUpWindowed"  # the benchmarks that open a window

# check OUT: fails on a benchmark's error.
check() {
  if grep -q "ERROR OCCURRED" "$1"; then
    grep "ERROR OCCURRED" "$1" >&2
    fail "a benchmark could not run"
  fi
}

out="$DATA/bench.out"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$BOBBIN" --benchmark_min_time=0.001 \
  --benchmark_filter="-$windowed${left_out:+|$left_out}" >"$out" 2>&1 || status=$?
cat "$out"
[ "$status" -eq 0 ] || fail "bobbin_bench exited with $status"
check "$out"

command -v xvfb-run >/dev/null || { echo "bench smoke: no xvfb-run, the windowed benchmarks were not run"; exit 0; }
source "$SRC/tests/e2e/support/xvfb.bash"
drawn="$DATA/windowed.out"
run_in_xvfb_sized 540x960 "$drawn" "$BOBBIN" --benchmark_min_time=0.001 --benchmark_filter="$windowed" || status=$?
cat "$drawn"
[ "$status" -eq 0 ] || fail "bobbin_bench on Xvfb exited with $status"
grep -q "^BM_" "$drawn" || fail "no windowed benchmark ran on Xvfb"
check "$drawn"
