# An install plays from wherever its prefix is moved to. `cmake --install` puts the three
# programs, the assets, the licence and the desktop entry (its .desktop file, AppStream
# metainfo and icons, checked by Debian's validators) under a prefix; the prefix is moved,
# and from another working folder its game plays the first level headless and its solver
# solves it, without opening or looking at anything in the source tree (or the build tree
# inside it): every path the programs hand the kernel is traced by strace. The same trace
# of the bare program copied out alone shows it would read the source tree's assets.
source "$(dirname "$0")/support/lib.bash"
command -v strace >/dev/null || skip "no strace"
command -v desktop-file-validate >/dev/null || skip "no desktop-file-validate (bash scripts/deps.sh installs it)"
command -v appstreamcli >/dev/null || skip "no appstreamcli (bash scripts/deps.sh installs it)"
# The leak checker cannot run under ptrace; leaks are the other tests' business.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset BOBBIN_ASSETS_DIR
APP_ID=org.bobbin_game.Bobbin

cmake --install "$BUILD" --prefix "$DATA/installed" >"$DATA/install.txt" 2>&1 || { cat "$DATA/install.txt" >&2; fail "cmake --install"; }
mv "$DATA/installed" "$DATA/moved"
PREFIX="$DATA/moved"
for file in bin/bobbin bin/bobbin-author bin/bobbin-solve share/bobbin/assets/scenes/Main.json \
  share/bobbin/assets/resources/Level0.json share/doc/bobbin/copyright \
  share/applications/$APP_ID.desktop share/metainfo/$APP_ID.metainfo.xml; do
  [ -f "$PREFIX/$file" ] || fail "the install has no $file"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$PREFIX/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
  [ -f "$icon" ] || fail "the install has no ${size}x${size} icon"
  python3 - "$icon" "$size" "$SRC/tests/e2e/support" <<'PY' || fail "the ${size}x${size} icon is not ${size} pixels square"
import sys
sys.path.insert(0, sys.argv[3])
from png_read import read_png
picture = read_png(sys.argv[1])
sys.exit(0 if picture.width == picture.height == int(sys.argv[2]) else 1)
PY
done
desktop-file-validate "$PREFIX/share/applications/$APP_ID.desktop" >"$DATA/desktop.txt" 2>&1 \
  || { cat "$DATA/desktop.txt" >&2; fail "desktop-file-validate refuses the desktop entry"; }
[ ! -s "$DATA/desktop.txt" ] || { cat "$DATA/desktop.txt" >&2; fail "desktop-file-validate has remarks"; }
appstreamcli validate --no-net "$PREFIX/share/metainfo/$APP_ID.metainfo.xml" >"$DATA/metainfo.txt" 2>&1 \
  || { cat "$DATA/metainfo.txt" >&2; fail "appstreamcli refuses the metainfo"; }
grep -q "^[EW]:" "$DATA/metainfo.txt" && { cat "$DATA/metainfo.txt" >&2; fail "appstreamcli warns about the metainfo"; }
grep -qx "Icon=$APP_ID" "$PREFIX/share/applications/$APP_ID.desktop" || fail "the desktop entry names another icon"

# traced NAME COMMAND...: runs the command from a working folder of its own under strace,
# every path it names into $DATA/NAME.trace and its output into $DATA/NAME.txt.
traced() {
  local name="$1" status=0
  shift
  mkdir -p "$DATA/cwd-$name"
  (cd "$DATA/cwd-$name" && strace -f -qq -e trace=file -o "$DATA/$name.trace" "$@") >"$DATA/$name.txt" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { cat "$DATA/$name.txt" >&2; fail "$name: exit status $status"; }
}
# in_source TRACE: the trace's lines that name a path in the source or the build tree.
in_source() {
  grep -F -e "\"$SRC/" -e "\"$SRC\"" -e "\"$BUILD/" "$1" || true
}

printf '%s\n' "wait 0.6" "tap CloseDaily" "wait 1" "tap StartButton" "wait 0.6" "tap Scissor_Red" "wait 2.8" \
  "quit" >"$DATA/level1.play"
mkdir -p "$DATA/save"
traced game "$PREFIX/bin/bobbin" --headless --seed 1 --data-dir "$DATA/save" --script "$DATA/level1.play"
expect_order "$DATA/game.txt" "# caption LEVEL 1" "# state GameInProgress" "# state Win"
grep -q "\"$PREFIX/share/bobbin/assets/scenes/Main.json\"" "$DATA/game.trace" || fail "the game did not read the installed scene"
touched="$(in_source "$DATA/game.trace")"
[ -z "$touched" ] || fail "the installed game looked into the source tree: $touched"

traced solve "$PREFIX/bin/bobbin-solve" Level0
grep -q "^Level0: won in 1" "$DATA/solve.txt" || { cat "$DATA/solve.txt" >&2; fail "the installed solver did not solve Level0"; }
touched="$(in_source "$DATA/solve.txt")$(in_source "$DATA/solve.trace")"
[ -z "$touched" ] || fail "the installed solver looked into the source tree: $touched"

# The program alone, with no install beside it, falls back on the source tree it was
# built from (the trace above would have shown that), unless BOBBIN_ASSETS_DIR says where.
mkdir -p "$DATA/loose/bin"
cp "$PREFIX/bin/bobbin" "$DATA/loose/bin/"
printf '%s\n' "wait 0.5" "quit" >"$DATA/short.play"
traced loose "$DATA/loose/bin/bobbin" --headless --seed 1 --data-dir "$DATA/loose-save" --script "$DATA/short.play"
grep -q "\"$SRC/assets/scenes/Main.json\"" "$DATA/loose.trace" || fail "the bare program did not read the source tree's scene"
BOBBIN_ASSETS_DIR="$PREFIX/share/bobbin/assets" traced loose-env "$DATA/loose/bin/bobbin" --headless --seed 1 \
  --data-dir "$DATA/loose-env-save" --script "$DATA/short.play"
touched="$(in_source "$DATA/loose-env.trace")"
[ -z "$touched" ] || fail "BOBBIN_ASSETS_DIR did not keep the game out of the source tree: $touched"
# A program with no assets folder to be found says which one it looked for, in one line.
status=0
(cd "$DATA" && BOBBIN_ASSETS_DIR="$DATA/nowhere" "$DATA/loose/bin/bobbin" --headless --seed 1 --data-dir "$DATA/loose-save" \
  --script "$DATA/short.play") >"$DATA/nowhere.txt" 2>&1 || status=$?
[ "$status" -eq 1 ] || { cat "$DATA/nowhere.txt" >&2; fail "no assets folder: exit status $status, expected 1"; }
[ "$(grep -vc '^#' "$DATA/nowhere.txt")" -eq 1 ] || { cat "$DATA/nowhere.txt" >&2; fail "no assets folder: not one line"; }
grep -q "No assets folder at $DATA/nowhere " "$DATA/nowhere.txt" || { cat "$DATA/nowhere.txt" >&2; fail "no assets folder: the line does not name it"; }
echo "install relocated: ok"
