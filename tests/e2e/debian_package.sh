# The Debian package: `cpack -G DEB` makes a .deb of the build whose Depends are read off
# the libraries the programs link (dpkg-shlibdeps) plus the fonts the game opens, and which
# holds the programs, the assets and the desktop entry under /usr. Unpacked into a root of
# its own (dpkg-deb -x), the game started by its desktop entry's command plays the first
# level headless from there, from another working folder.
source "$(dirname "$0")/support/lib.bash"
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || skip "no $tool (bash scripts/deps.sh installs dpkg-dev)"
done
APP_ID=org.bobbin_game.Bobbin

(cd "$BUILD" && cpack -G DEB -B "$DATA/pack") >"$DATA/cpack.txt" 2>&1 || { cat "$DATA/cpack.txt" >&2; fail "cpack -G DEB"; }
debs=("$DATA"/pack/bobbin_*.deb)
[ -f "${debs[0]}" ] && [ "${#debs[@]}" -eq 1 ] || { cat "$DATA/cpack.txt" >&2; fail "cpack made no bobbin_*.deb"; }
deb="${debs[0]}"

dpkg-deb -f "$deb" Depends >"$DATA/depends.txt"
# Each library the game links, by its Debian package, and the fonts.
for package in 'libc6' 'libstdc\+\+6' 'libsdl2-2\.0-0' 'libepoxy0' 'libbullet3[.0-9]*' 'fonts-dejavu-core'; do
  tr ',' '\n' <"$DATA/depends.txt" | grep -qE "^ *$package( |$)" || { cat "$DATA/depends.txt" >&2; fail "Depends lacks $package"; }
done
[ "$(dpkg-deb -f "$deb" Package)" = bobbin ] || fail "the package is not named bobbin"

dpkg-deb -c "$deb" >"$DATA/contents.txt"
for file in usr/bin/bobbin usr/bin/bobbin-author usr/bin/bobbin-solve usr/share/bobbin/assets/scenes/Main.json \
  usr/share/applications/$APP_ID.desktop usr/share/metainfo/$APP_ID.metainfo.xml \
  usr/share/icons/hicolor/48x48/apps/$APP_ID.png usr/share/doc/bobbin/copyright; do
  grep -q " \./$file$" "$DATA/contents.txt" || { cat "$DATA/contents.txt" >&2; fail "the package holds no /$file"; }
done

dpkg-deb -x "$deb" "$DATA/root"
command=$(sed -n 's/^Exec=//p' "$DATA/root/usr/share/applications/$APP_ID.desktop")
[ -x "$DATA/root/usr/bin/$command" ] || fail "the desktop entry's command \"$command\" is not one of the package's programs"
printf '%s\n' "wait 0.6" "tap CloseDaily" "wait 1" "tap StartButton" "wait 0.6" "tap Scissor_Red" "wait 2.8" \
  "quit" >"$DATA/level1.play"
mkdir -p "$DATA/save" "$DATA/elsewhere"
status=0
# Traced where strace is at hand: nothing of the source or the build tree is opened or looked at.
tracer=()
if command -v strace >/dev/null; then
  tracer=(strace -f -qq -e trace=file -o "$DATA/game.trace")
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"  # the leak checker cannot run under ptrace
fi
(cd "$DATA/elsewhere" && env -u BOBBIN_ASSETS_DIR PATH="$DATA/root/usr/bin:$PATH" \
  "${tracer[@]}" "$command" --headless --seed 1 --data-dir "$DATA/save" --script "$DATA/level1.play") \
  >"$DATA/out.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$DATA/out.txt" >&2; fail "the packaged game: exit status $status"; }
expect_order "$DATA/out.txt" "# caption LEVEL 1" "# state GameInProgress" "# state Win"
if [ -f "$DATA/game.trace" ]; then
  grep -q "\"$DATA/root/usr/share/bobbin/assets/scenes/Main.json\"" "$DATA/game.trace" || fail "the game did not read the package's scene"
  touched="$(grep -F -e "\"$SRC/" -e "\"$BUILD/" "$DATA/game.trace" || true)"
  [ -z "$touched" ] || fail "the packaged game looked into the source or the build tree: $touched"
fi
echo "debian package: ok"
