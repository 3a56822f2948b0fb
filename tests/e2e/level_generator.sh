# bobbin-author generate: levels from fixed seeds, with different fewest taps and props, are
# written only when proven, and bobbin-solve and bobbin-author check prove them again; the
# same arguments write the same file; bad arguments and a seed that keeps nothing are refused.
source "$(dirname "$0")/support/lib.bash"
AUTHOR="$BUILD/bobbin-author"
SOLVE="$BUILD/bobbin-solve"
[ -x "$AUTHOR" ] && [ -x "$SOLVE" ] || fail "no $AUTHOR or $SOLVE"

# seed, taps, props, a component each named prop puts in the file
while read -r seed taps props marks; do
  out="$DATA/Gen$seed.json"
  "$AUTHOR" generate --seed "$seed" --taps "$taps" --props "$props" --out "$out" >"$DATA/gen.txt" 2>&1 \
    || { cat "$DATA/gen.txt"; fail "generate --seed $seed --taps $taps --props $props: exit status $?"; }
  [ "$(cat "${out%.json}.origin")" = "generated: --seed $seed --taps $taps --props $props" ] \
    || fail "$out: its origin file says $(cat "${out%.json}.origin")"
  for mark in ${marks//,/ }; do [ "$mark" = - ] || grep -q "\"type\": \"$mark\"" "$out" || fail "$out: no $mark for --props $props"; done
  "$SOLVE" "$out" >"$DATA/solve.txt" 2>&1 || { cat "$DATA/solve.txt"; fail "$out: bobbin-solve failed"; }
  grep -q "| $out | yes | $taps | .* | no | " "$DATA/solve.txt" \
    || { cat "$DATA/solve.txt"; fail "$out: not won in $taps taps without a dead end"; }
  "$AUTHOR" check "$out" >"$DATA/check.txt" 2>&1 || { cat "$DATA/check.txt"; fail "$out: bobbin-author check failed"; }
  # What align writes is what was written: the file is in the tools' layout already.
  cp "$out" "$DATA/before.json"
  "$AUTHOR" align "$out" >/dev/null
  cmp -s "$out" "$DATA/before.json" || fail "$out: align changed the generated file"
done <<'CASES'
1 2 none -
2 4 turn WinChecker
3 5 slide,spin AutoLooper,Rotate
CASES

# The same arguments write the same file, over an existing one.
"$AUTHOR" generate --seed 3 --taps 5 --props slide,spin --out "$DATA/Again.json" >/dev/null
"$AUTHOR" generate --seed 3 --taps 5 --props slide,spin --out "$DATA/Again.json" >/dev/null
sed 's/"Again"/"Gen3"/' "$DATA/Again.json" | cmp -s - "$DATA/Gen3.json" || fail "the same arguments wrote another level"

# Refusals: status 2, the reason named, nothing written.
while read -r expected args; do
  set +e
  # shellcheck disable=SC2086
  "$AUTHOR" generate ${args//OUT/$DATA/Refused} >"$DATA/refused.txt" 2>&1
  status=$?
  set -e
  [ "$status" = 2 ] || { cat "$DATA/refused.txt"; fail "generate $args: status $status, not 2"; }
  grep -Fq -- "${expected//_/ }" "$DATA/refused.txt" || { cat "$DATA/refused.txt"; fail "generate $args: no \"$expected\""; }
  ! ls "$DATA"/Refused* >/dev/null 2>&1 || fail "generate $args: wrote a file"
done <<'CASES'
unknown_prop_"plate" --seed 1 --taps 3 --props turn,plate --out OUT.json
"none"_cannot_go_with_other_props --seed 1 --taps 3 --props none,turn --out OUT.json
"turn"_is_named_twice --seed 1 --taps 3 --props turn,turn --out OUT.json
--taps --seed 1 --taps 12 --props none --out OUT.json
--seed --taps 3 --props none --out OUT.json
a_level_file's_name_ends_in_.json --seed 1 --taps 3 --props none --out OUT.txt
CASES

# A seed whose boards are all thrown out: one line, status 1, an existing file kept as it was.
echo '{"objects": []}' >"$DATA/Kept.json"
set +e
"$AUTHOR" generate --seed 5 --taps 9 --props turn,slide,spin --boards 1 --out "$DATA/Kept.json" >"$DATA/kept.txt" 2>&1
status=$?
set -e
[ "$status" = 1 ] || { cat "$DATA/kept.txt"; fail "a seed that keeps nothing: status $status, not 1"; }
[ "$(wc -l <"$DATA/kept.txt")" = 1 ] && grep -q "Kept.json: no level kept: 1 boards built" "$DATA/kept.txt" \
  || { cat "$DATA/kept.txt"; fail "a seed that keeps nothing: not one line saying so"; }
[ "$(cat "$DATA/Kept.json")" = '{"objects": []}' ] || fail "a seed that keeps nothing replaced the file"
[ ! -e "$DATA/Kept.origin" ] || fail "a seed that keeps nothing wrote an origin"
echo "level generator: ok"
