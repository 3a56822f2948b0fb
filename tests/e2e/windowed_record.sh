# A recording of a real window on Xvfb's software GL: --record writes the frames from
# --from to --to seconds of game time as one animated PNG, at --fps frames a second and
# each side shrunk by --record-shrink, looping; the start screen gives way to play as
# the script taps. A run that ends first writes nothing and says so; bad values are one
# line and exit status 2; without a window the recording is not made.
source "$(dirname "$0")/support/lib.bash"
command -v xvfb-run >/dev/null || skip "no xvfb-run"
source "$(dirname "$0")/support/xvfb.bash"
first_start
out="$DATA/out.txt"
rec="$DATA/cut.apng"
run_in_xvfb "$out" "$BOBBIN" --seed 1 --data-dir "$DATA" --script "$SRC/tests/e2e/data/layout_play.play" \
  --record "$rec" --from 0.2 --to 1.2 --fps 10 --record-shrink 2 || { status=$?; cat "$out" >&2; fail "exit status $status"; }
if grep -q "playing headless" "$out"; then cat "$out" >&2; fail "no window under Xvfb"; fi
expect_order "$out" "# done tap StartButton" "Recording written to $rec (11 frames, 10 a second)" "# done quit"

python3 - "$rec" <<'PY' || fail "the recording is wrong"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
chunks, at = [], 8
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    body = data[at + 8:at + 8 + length]
    (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
    assert zlib.crc32(data[at + 4:at + 8 + length]) == crc, f"{kind} at {at}: wrong checksum"
    chunks.append((kind.decode(), body))
    at += 12 + length
kinds = [k for k, _ in chunks]
assert kinds[:4] == ["IHDR", "acTL", "fcTL", "IDAT"] and kinds[-1] == "IEND", kinds[:4]
width, height = struct.unpack(">II", chunks[0][1][:8])
assert (width, height) == (270, 480), f"{width} x {height}, not the 540 x 960 window halved"
frames, plays = struct.unpack(">II", chunks[1][1])
assert (frames, plays) == (11, 0), f"acTL: {frames} frames, {plays} plays"
controls = [struct.unpack(">IIIIIHHBB", b) for k, b in chunks if k == "fcTL"]
assert len(controls) == 11 and kinds.count("fdAT") == 10, kinds
assert all(c[1:3] == (270, 480) and c[5:7] == (1, 10) for c in controls), controls
sequence = [c[0] for c in controls] + [struct.unpack(">I", b[:4])[0] for k, b in chunks if k == "fdAT"]
assert sorted(sequence) == list(range(21)), sorted(sequence)
pictures = [b for k, b in chunks if k == "IDAT"] + [b[4:] for k, b in chunks if k == "fdAT"]
first, last = zlib.decompress(pictures[0]), zlib.decompress(pictures[-1])
assert len(first) == len(last) == 480 * (1 + 270 * 3), "a frame is not 270 x 480 RGB"
assert first != last, "the start screen and play look the same"
print(f"recording: {frames} frames of {width} x {height}, {len(data)} bytes")
PY

# A run that ends before --to writes nothing and says so.
late="$DATA/late.apng"
run_in_xvfb "$DATA/late.txt" "$BOBBIN" --seed 1 --data-dir "$DATA" --script "$SRC/tests/e2e/data/layout_play.play" \
  --record "$late" --from 1 --to 5 || { cat "$DATA/late.txt" >&2; fail "the short run failed"; }
expect_line "$DATA/late.txt" "The run ended before 5.000000 s of game time: $late is not written"
[ ! -e "$late" ] || fail "$late was written"

# Bad values: one line, exit status 2.
for args in "--from 2 --to 1" "--from 1 --to 70" "--from 1 --to 2 --fps 0" "--from 1 --to 2 --record-shrink 9" "--from 1"; do
  status=0
  # shellcheck disable=SC2086
  "$BOBBIN" --headless --data-dir "$DATA" --script "$SRC/tests/e2e/data/layout_play.play" --record "$DATA/bad.apng" \
    $args >"$DATA/bad.txt" 2>&1 || status=$?
  [ "$status" -eq 2 ] || { cat "$DATA/bad.txt" >&2; fail "$args: exit status $status, not 2"; }
  head -1 "$DATA/bad.txt" | grep -Eq -- "--(from|to|fps|record-shrink|record)" \
    || { cat "$DATA/bad.txt" >&2; fail "$args: the line does not name the option"; }
  [ "$(grep -vc "^Run with --help" "$DATA/bad.txt")" -eq 1 ] || { cat "$DATA/bad.txt" >&2; fail "$args: not one line"; }
done

# Without a window: said once, the run plays on.
play_out="$DATA/headless.txt"
"$BOBBIN" --headless --seed 1 --data-dir "$DATA" --script "$SRC/tests/e2e/data/layout_play.play" \
  --record "$DATA/none.apng" --from 0 --to 1 >"$play_out" 2>&1 || { cat "$play_out" >&2; fail "the headless run failed"; }
expect_line "$play_out" "A recording needs a window: $DATA/none.apng is not written"
echo "windowed record: ok"
