# The three programs answer --version alike: "NAME VERSION" on one line, the same version,
# status 0; a wrong option is still a wrong command line (status 2).
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"

version="$(sed -n 's/^project(Bobbin VERSION \([0-9.]*\) .*/\1/p' "$SRC/CMakeLists.txt")"
[ -n "$version" ] || fail "no version in CMakeLists.txt"
for program in bobbin bobbin-author bobbin-solve; do
  set +e
  "$BUILD/$program" --version >"$out" 2>&1
  status=$?
  set -e
  [ "$status" -eq 0 ] || { cat "$out" >&2; fail "$program --version: exit status $status"; }
  [ "$(cat "$out")" = "$program $version" ] || { cat "$out" >&2; fail "$program --version: not \"$program $version\""; }
  set +e
  "$BUILD/$program" --no-such-option >"$out" 2>&1
  status=$?
  set -e
  [ "$status" -eq 2 ] || { cat "$out" >&2; fail "$program --no-such-option: exit status $status, expected 2"; }
done
echo "program versions: ok"
