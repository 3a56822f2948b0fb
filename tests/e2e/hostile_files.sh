# Files put where the game's own should be, as bad luck or an attacker would: FIFOs, links
# (to another file, to /dev/zero) and numbers too large for a double. Each is met where a
# player or a designer meets it; each gets its one line, nothing waits for ever, nothing
# is read through a link, and the programs end with their statuses instead of aborting.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
first_start

# starts_past DESCRIPTION LINE: the game started on the data folder as it stands, played a
# frame and ended well, and LINE is the one line it said about the planted file.
starts_past() {
  local status=0
  printf '%s\n' "frames 2" "quit" >"$DATA/short.play"
  timeout 60 "$BOBBIN" --headless --seed 1 --data-dir "$DATA" --script "$DATA/short.play" >"$out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { cat "$out" >&2; fail "$1: exit status $status"; }
  [ "$(grep -v '^#' "$out")" = "$2" ] || { echo "--- output:" >&2; cat "$out" >&2; fail "$1: not the one line \"$2\""; }
}

prefs="$DATA/prefs.json" record="$DATA/GD/RV.dat"
mv "$prefs" "$DATA/prefs.kept"
mkfifo "$prefs"
starts_past "a FIFO for the settings" \
  "Preferences file $prefs is damaged (it is a FIFO, not a regular file); moved it aside to $prefs.bad, starting empty"
[ -p "$prefs.bad" ] && [ -f "$prefs" ] || fail "the FIFO was not moved aside for new settings"
rm "$prefs.bad" && mv "$DATA/prefs.kept" "$prefs"

cp "$record" "$DATA/record.kept"
rm "$record" && mkfifo "$record"
starts_past "a FIFO for the player record" \
  "The save file $record can't be loaded (cannot read $record: it is a FIFO, not a regular file); it is kept as $record.bad"
rm "$record" "$record.bad" && cp "$DATA/record.kept" "$record"

rm "$record" && ln -s /dev/zero "$record"
starts_past "a link from the player record to /dev/zero" \
  "The save file $record can't be loaded (cannot read $record: it is a link, and this file is never read through one); it is kept as $record.bad"
[ -L "$record.bad" ] && [ -f "$record" ] && [ ! -L "$record" ] || fail "the link was not moved aside for a new record"
rm "$record.bad"

# SEND with something planted in the outbox's place: the form says the message could not be
# saved, at once, and nothing of another file goes into a message.
send() {
  play "wait 0.5" "tap ContactBtn" "tap MessageField" 'type "The ram pushes too early"' "tap SendBtn" "quit" \
    || { cat "$out" >&2; fail "$1: exit status $?"; }
  expect_line "$out" "# contact error Your message could not be saved, please try again"
  [ "$(grep -v '^#' "$out")" = "$2" ] || { echo "--- output:" >&2; cat "$out" >&2; fail "$1: not the one line \"$2\""; }
}
outbox="$DATA/outbox.jsonl"
mkfifo "$outbox"
send "a FIFO for the outbox" \
  "The contact message was not saved: cannot read $outbox: it is a FIFO, not a regular file"
rm "$outbox"
echo "my private notes" >"$DATA/private.txt"
ln -s "$DATA/private.txt" "$outbox"
send "a link for the outbox" \
  "The contact message was not saved: cannot read $outbox: it is a link, and this file is never read through one"
[ "$(cat "$DATA/private.txt")" = "my private notes" ] && [ -L "$outbox" ] || fail "the linked file was touched"
rm "$outbox"

# A play script or a scene that is a FIFO: refused in one line, status 1.
mkfifo "$DATA/fifo.play" "$DATA/fifo_scene.json"
status=0
timeout 60 "$BOBBIN" --headless --data-dir "$DATA" --script "$DATA/fifo.play" >"$out" 2>&1 || status=$?
[ "$status" -eq 1 ] || { cat "$out" >&2; fail "a FIFO script: exit status $status"; }
expect_line "$out" "$DATA/fifo.play: can't open the script (cannot read $DATA/fifo.play: it is a FIFO, not a regular file)"
printf '%s\n' "frames 1" "quit" >"$DATA/short.play"
status=0
timeout 60 "$BOBBIN" --headless --data-dir "$DATA" --scene "$DATA/fifo_scene.json" --script "$DATA/short.play" \
  >"$out" 2>&1 || status=$?
[ "$status" -eq 1 ] || { cat "$out" >&2; fail "a FIFO scene: exit status $status"; }
[ "$(grep -v '^#' "$out")" = "$DATA/fifo_scene.json: can't open the file: it is not a regular file" ] \
  || { cat "$out" >&2; fail "a FIFO scene: not its one line"; }

# 1e400 in a level: the game, the level checker and the solver each refuse the file in
# one line with the place of the number, and end with status 1.
assets="$DATA/assets"
cp -r "$SRC/assets" "$assets"
level="$assets/resources/Level1.json"
python3 - "$level" <<'PY'
import sys
path = sys.argv[1]
text = open(path).read()
at = text.index('"position": [') + len('"position": [')
open(path, "w").write(text[:at] + "1e400, " + text[at:])
PY
where=$(python3 - "$level" <<'PY'
import sys
text = open(sys.argv[1]).read()
end = text.index("1e400") + len("1e400") - 1
line = text.count("\n", 0, end) + 1
print(f"line {line}, column {end - text.rfind(chr(10), 0, end)}")
PY
)
refusal="$level: (file): not valid JSON at $where: number overflow parsing '1e400'"
for tool in "bobbin-author check $level" "bobbin-solve Level1"; do
  status=0
  # shellcheck disable=SC2086
  BOBBIN_ASSETS_DIR="$assets" timeout 60 "$BUILD"/$tool >"$out" 2>&1 || status=$?
  [ "$status" -eq 1 ] || { cat "$out" >&2; fail "$tool: exit status $status"; }
  expect_line "$out" "$refusal"
done
status=0
BOBBIN_ASSETS_DIR="$assets" timeout 60 "$BOBBIN" --headless --seed 1 --data-dir "$DATA/fresh" --autoplay 2 \
  >"$out" 2>&1 || status=$?
[ "$status" -eq 1 ] || { cat "$out" >&2; fail "the game: exit status $status"; }
expect_line "$out" "autoplay: level 2 is Level1, which cannot be loaded: $refusal"
echo "hostile files: ok"
