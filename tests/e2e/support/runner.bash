# Helpers for the runner stage's whole-game tests, on top of lib.bash.
# Timeline of a run tapped off at 1 s (seed 1), counting the 1.5 s of the stage's
# 3-2-1 out of it (the scripts wait them out right after the tap): the runner sets
# off about a second later at 12 units a second and meets Gap1 (left) at about 7 s,
# Gap2 (right) at 12 s, Gap3 (middle) at 17 s and the finish at 21 s.
STAGE="$SRC/assets/scenes/Runner.json"

# play_stage LINE...: plays the lines as a headless script on the runner stage (seed
# $SEED, 1 unless set), the output into $DATA/out.txt; returns the program's status.
play_stage() {
  printf '%s\n' "$@" >"$DATA/script.play"
  "$BOBBIN" --headless --seed "${SEED:-1}" --data-dir "$DATA" --scene "$STAGE" --script "$DATA/script.play" \
    >"$DATA/out.txt" 2>&1
}

# frames_between FILE LINE1 LINE2: for each LINE1, how many "frames 1" commands ended
# after it and before the next LINE2, i.e. how many frames after LINE1's frame LINE2
# came; one number a line, -1 when no LINE2 followed.
frames_between() {
  awk -v from="$2" -v to="$3" '
    $0 == from { if (counting) print -1; counting = 1; n = 0; next }
    counting && $0 == to { print n; counting = 0; next }
    counting && $0 == "# done frames 1" { n++ }
    END { if (counting) print -1 }' "$1"
}

# last_caption FILE NAME: the last text the label NAME was given ("" if none).
last_caption() {
  sed -n "s/^# caption $2 //p" "$1" | tail -n 1
}

# record_coins DATADIR: the coins the saved player record holds.
record_coins() {
  "$BUILD/bobbin-author" save "$1/GD/RV.dat" | sed -n 's/^Coins //p'
}

# counts_each_coin FILE: the counter shows each "# event game Coin" as it comes (the
# coins of one frame together), from 0 at each reset and never otherwise; prints the
# count each run reached before its reset, one a line.
counts_each_coin() {
  awk '
    $0 == "# event game Coin" { pending++; next }
    /^# caption RunCoinsText / {
      if ($4 == 0 && !pending) { if (n) print n; n = 0; next }
      if ($4 != n + pending) { print "the counter showed " $4 " after " n " and " pending " coins" > "/dev/stderr"; bad = 1; exit }
      n = $4; pending = 0
    }
    END { if (bad) exit 1; if (pending) { print pending " coins never shown" > "/dev/stderr"; exit 1 } if (n) print n }' "$1"
}
