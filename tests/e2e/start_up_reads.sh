# Starting the game reads each of its own files once: the scene, templates, materials,
# layers, fonts, sprites, the play script and the player's saves, headless and in a
# window, from a fresh data folder and from one a first run has filled. Counted as the
# kernel sees them (strace), so every way of opening a file is caught.
source "$(dirname "$0")/support/lib.bash"
command -v strace >/dev/null || skip "no strace"
# The leak checker cannot run under ptrace; leaks are the other tests' business.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# reads_twice TRACE: the game's files opened for reading more than once in the trace.
reads_twice() {
  grep -v -e ENOENT -e O_DIRECTORY -e O_WRONLY -e O_RDWR "$1" |
    grep -oE '"[^"]+"' | tr -d '"' |
    grep -E -e "^$SRC/assets/" -e "^$DATA/" -e '\.(ttf|play)$' |
    sort | uniq -d
}

# check NAME COMMAND...: runs the command under strace and fails when it read a file of ours twice.
check() {
  local name="$1"
  shift
  set +e
  strace -f -qq -e trace=open,openat -o "$DATA/$name.trace" "$@" >"$DATA/$name.txt" 2>&1
  local status=$?
  set -e
  [ "$status" -eq 0 ] || { cat "$DATA/$name.txt" >&2; fail "$name: exit status $status"; }
  grep -q "$SRC/assets/scenes/Main.json" "$DATA/$name.trace" || fail "$name: the trace shows no scene read"
  local twice
  twice="$(reads_twice "$DATA/$name.trace")"
  [ -z "$twice" ] || fail "$name: read more than once: $twice"
  echo "$name: every file read once"
}

printf 'frames 1\nquit\n' >"$DATA/one_frame.play"
mkdir -p "$DATA/headless" "$DATA/windowed"
for run in first again; do
  check "headless_$run" "$BOBBIN" --headless --seed 1 --data-dir "$DATA/headless" --script "$DATA/one_frame.play"
done

command -v xvfb-run >/dev/null || { echo "no xvfb-run: the windowed start is not checked"; exit 0; }
source "$(dirname "$0")/support/xvfb.bash"
for run in first again; do
  run_in_xvfb "$DATA/windowed_$run.out" strace -f -qq -e trace=open,openat -o "$DATA/windowed_$run.trace" \
    "$BOBBIN" --windowed --seed 1 --data-dir "$DATA/windowed" --script "$DATA/one_frame.play" ||
    { cat "$DATA/windowed_$run.out" >&2; fail "windowed_$run: exit status $?"; }
  grep -q "playing headless" "$DATA/windowed_$run.out" && fail "windowed_$run: no window under Xvfb"
  expect_order "$DATA/windowed_$run.out" "# first frame presented" "# done frames 1"
  # The sound device opens after the first frame, whether or not there is one.
  if grep -q "^No sound device" "$DATA/windowed_$run.out"; then
    n_frame=$(grep -n "^# first frame presented" "$DATA/windowed_$run.out" | cut -d: -f1)
    n_sound=$(grep -n "^No sound device" "$DATA/windowed_$run.out" | cut -d: -f1)
    [ "$n_sound" -gt "$n_frame" ] || fail "windowed_$run: the sound device held up the first frame"
  fi
  twice="$(reads_twice "$DATA/windowed_$run.trace")"
  [ -z "$twice" ] || fail "windowed_$run: read more than once: $twice"
  echo "windowed_$run: every file read once"
done
