# The bot plays past the designed levels from a new player's save: levels 1 to 30
# play Level0 to Level29 in order, and from level 31 on each level draws one of the
# hardest fifteen templates (Level15 to Level29), never the one played just before.
# A restart of the game (a second run on the same save) goes on without repeating
# the last template of the first run either.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
"$BOBBIN" --headless --seed 2 --autoplay 42 --data-dir "$DATA" >"$out" 2>&1 || { cat "$out"; fail "exit status $?"; }
"$BOBBIN" --headless --seed 2 --autoplay 8 --data-dir "$DATA" >"$DATA/again.txt" 2>&1 \
  || { cat "$DATA/again.txt"; fail "after the restart: exit status $?"; }
"$BUILD/bobbin-author" save "$DATA/GD/RV.dat" | grep -qx "Level 51" || fail "the save does not hold level 51"

# The templates the two runs played, one line per level: "LEVEL TEMPLATE".
cat "$out" "$DATA/again.txt" | grep -Eo '^level [0-9]+  Level[0-9]+  ' | awk '{print $2, substr($3, 6)}' >"$DATA/played.txt"
[ "$(wc -l <"$DATA/played.txt")" -eq 50 ] || { cat "$DATA/played.txt"; fail "not fifty levels played"; }
awk '
  $1 != NR { print "level " $1 " came as the " NR "th"; bad = 1 }
  $1 <= 30 && $2 != $1 - 1 { print "level " $1 " played Level" $2 ", not Level" $1 - 1; bad = 1 }
  $1 > 30 && ($2 < 15 || $2 > 29) { print "level " $1 " played Level" $2 ", outside Level15 to Level29"; bad = 1 }
  NR > 1 && $2 == last { print "level " $1 " played Level" $2 " again"; bad = 1 }
  { last = $2 }
  END { exit bad }
' "$DATA/played.txt" || fail "the draw after the designed levels"
echo "random draw: ok"
