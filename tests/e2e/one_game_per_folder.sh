# One game per data folder: while a game plays, a second start on its folder (headless with a
# script, either bot, windowed, the folder named by --data-dir or by BOBBIN_DATA_DIR) says so
# in one line and ends with status 1 before touching anything there. Once the first game is
# gone, even killed, the folder is free again: nothing stale is left to keep it.
source "$(dirname "$0")/support/lib.bash"
save="$DATA/save"
first_start "$save"
printf 'wait 0.5\nquit\n' >"$DATA/quit.play"

# The first game plays a script whose every frame is a trace line, into a pipe that is read
# only until its scene has loaded: far more lines than the pipe holds, so the game waits on
# its output, holding the folder, until it is killed. No clock decides how long it lasts.
for _ in $(seq 6000); do echo "frames 1"; done >"$DATA/long.play"
mkfifo "$DATA/first.out"
"$BOBBIN" --headless --seed 1 --data-dir "$save" --script "$DATA/long.play" >"$DATA/first.out" 2>&1 &
first=$!
trap 'kill -KILL "$first" 2>/dev/null || true; rm -rf "$DATA"' EXIT
exec 3<"$DATA/first.out"
# It takes the folder before its scene loads; the loop ends at the line or when the game does.
playing=no
while IFS= read -r line <&3; do
  [ "$line" = "# scene loaded Main.json" ] && { playing=yes; break; }
done
[ "$playing" = yes ] || fail "the first game never loaded its scene"

# The temporary file of a save some dead process never finished: a start that goes on
# removes it, so one still there shows a second start stopped before cleaning up.
sleep 0 & dead=$!
wait "$dead"
stale="$save/.prefs.json.tmp.$dead.0"
touch "$stale"

busy="Another Bobbin is already playing with the data folder $save"
# refused NAME COMMAND...: the start says only the line, on stderr, and ends with status 1
# at once, having left the folder as it was.
refused() {
  local name="$1" status=0
  shift
  timeout 60 "$@" >"$DATA/out.txt" 2>"$DATA/err.txt" || status=$?
  [ "$status" -eq 1 ] || { cat "$DATA/out.txt" "$DATA/err.txt" >&2; fail "$name: exit status $status, expected 1"; }
  [ "$(cat "$DATA/err.txt")" = "$busy" ] || { cat "$DATA/err.txt" >&2; fail "$name: not the one line \"$busy\""; }
  [ ! -s "$DATA/out.txt" ] || { cat "$DATA/out.txt" >&2; fail "$name: something on stdout"; }
  [ -e "$stale" ] || fail "$name: the start cleaned up a folder it was refused"
}
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)
refused "a script" "$BOBBIN" --headless --seed 1 --data-dir "$save" --script "$DATA/quit.play"
refused "the bot" "$BOBBIN" --headless --seed 1 --data-dir "$save" --autoplay 1
refused "the runner's bot" "$BOBBIN" --headless --seed 1 --data-dir "$save" --autoplay-run
# The folder is taken before any window opens: the window's own refusal never comes.
refused "a window" "${nodisplay[@]}" "$BOBBIN" --seed 1 --data-dir "$save"
refused "a window with a script" "${nodisplay[@]}" "$BOBBIN" --seed 1 --data-dir "$save" --script "$DATA/quit.play"
refused "BOBBIN_DATA_DIR" env BOBBIN_DATA_DIR="$save" "$BOBBIN" --headless --seed 1 --script "$DATA/quit.play"

# Killed, the first game leaves the folder free: the next start plays, and cleans up.
kill -KILL "$first"
status=0
wait "$first" || status=$?
[ "$status" -eq 137 ] || fail "the first game ended with status $status before it was killed"
exec 3<&-
[ -e "$save/bobbin.lock" ] || fail "no lock file bobbin.lock in the data folder"
status=0
timeout 60 "$BOBBIN" --headless --seed 1 --data-dir "$save" --script "$DATA/quit.play" >"$DATA/out.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$DATA/out.txt" >&2; fail "a start after the kill: exit status $status"; }
expect_line "$DATA/out.txt" "# done quit"
[ ! -e "$stale" ] || fail "the start after the kill did not clean up"
echo "one game per folder: ok"
