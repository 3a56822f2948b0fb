# Coins as a player earns and spends them, every control pressed at its place on the
# screen in the real main scene: a level's win banks coins and counts them up on the win
# screen; the play screen's HINT, too dear for a new player, says so and takes nothing;
# with the coins, it points the tutorial's hand at the next tap of a winning order from
# the board as it stands and takes its price; the wardrobe's runners page buys a runner
# with a price, who then runs in the runner stage. The record keeps the coins.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
saved() { "$BUILD/bobbin-author" save "$DATA/GD/RV.dat" | sed -n "s/^$1 //p"; }

# A new player has the first day's gift, 50 coins: two hints on level 1 (a second press
# while the hand shows buys nothing), and the third is too dear: it says so and takes none.
first_start
[ "$(saved Coins)" = 50 ] || fail "the first day banked $(saved Coins) coins, not 50"
for coins in 25 0; do
  play "wait 0.5" "tap StartButton" "wait 0.6" "tap HintButton" "wait 0.2" "tap HintButton" "wait 0.2" "quit" \
    || { cat "$out" >&2; fail "status $?"; }
  expect_order "$out" "# state GameInProgress" "# hint Scissor_Red, 25 coins" "# hint points at Scissor_Red"
  [ "$(grep -c '^# hint Scissor' "$out")" = 1 ] || { cat "$out" >&2; fail "the second press bought a second hint"; }
  [ "$(saved Coins)" = "$coins" ] || fail "$(saved Coins) coins after the hint, not $coins"
done
play "wait 0.5" "tap StartButton" "wait 0.6" "tap HintButton" "wait 0.2" "quit" || { cat "$out" >&2; fail "status $?"; }
expect_order "$out" "# state GameInProgress" "# hint refused: Not enough coins" "# done tap HintButton"
if grep -q "^# hint points at" "$out"; then cat "$out" >&2; fail "a hint without the coins"; fi
[ "$(saved Coins)" = 0 ] || fail "the refused hint took coins"

# The first level won: the win screen counts its 12 coins up from +0, and NEXT banks them
# with the level; a game closed on the win screen banks nothing and plays the level again.
play "wait 0.5" "tap StartButton" "wait 0.6" "tap Scissor_Red" "wait 3" "quit" || { cat "$out" >&2; fail "status $?"; }
expect_order "$out" "# state Win" "# caption WinCoinsText +12"
[ "$(saved Coins)" = 0 ] || fail "the win banked coins without NEXT"
play "wait 0.5" "tap StartButton" "wait 0.6" "tap Scissor_Red" "wait 3" "tap NextButton" "wait 0.5" "quit" \
  || { cat "$out" >&2; fail "status $?"; }
expect_order "$out" "# state Win" "# caption WinCoinsText +12" "# win coins +12, 12 banked" "# caption LEVEL 2"
[ "$(saved Coins)" = 12 ] || fail "the win left $(saved Coins) coins, not 12"

# Level 2 (two ropes) won by the bot: 14 more. On level 3, after the red scissor's cut, the
# hint is from the board the cut left: the blue scissor (the green one would turn back on
# the blue rope); its cut puts the hand away.
"$BOBBIN" --headless --seed 1 --autoplay 1 --data-dir "$DATA" >"$out" 2>&1 || { cat "$out" >&2; fail "the bot lost level 2"; }
[ "$(saved Coins)" = 26 ] || fail "$(saved Coins) coins after level 2, not 26"
play "wait 0.5" "tap StartButton" "wait 0.6" "tap Scissor_Red" "wait 2" "tap HintButton" "wait 0.5" \
  "tap Scissor_Blue" "wait 2" "tap HintButton" "wait 0.5" "quit" || { cat "$out" >&2; fail "status $?"; }
expect_order "$out" "# done tap Scissor_Red" "# hint Scissor_Blue, 25 coins" "# hint points at Scissor_Blue" \
  "# hint gone" "# done tap Scissor_Blue" "# hint refused: Not enough coins"
[ "$(saved Coins)" = 1 ] || fail "$(saved Coins) coins after the hint, not 1"

# Enough levels for a runner: the wardrobe's runners page buys MOSS for 250, and the runner
# stage opened from RUN runs MOSS; SKY, 500, is still too dear.
"$BOBBIN" --headless --seed 1 --autoplay 12 --data-dir "$DATA" >"$out" 2>&1 || { cat "$out" >&2; fail "the bot lost"; }
coins=$(saved Coins)
[ "$coins" -ge 250 ] && [ "$coins" -lt 750 ] || fail "$coins coins after the bot's levels"
play "wait 0.5" "tap WardrobeBtn" "wait 0.3" "tap RunnersTab" "tap SKYCell" "tap MOSSCell" "tap CloseShop" \
  "tap RunBtn" "wait 0.5" "quit" || { cat "$out" >&2; fail "status $?"; }
expect_order "$out" "# shop tab -2" "# runner refused: Not enough coins" "# runner bought MOSS for 250" \
  "# runner chosen MOSS" "# caption CharacterName MOSS"
[ "$(saved Coins)" = $((coins - 250)) ] || fail "$(saved Coins) coins after buying MOSS, not $((coins - 250))"
echo "coins spent: ok"
