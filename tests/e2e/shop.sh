# The wardrobe, pressed where a player presses it. A player who has just won the first
# level opens it on the new items (the hero's cape), puts the cape on from there, finds
# the top hat locked until its day (a press on it changes nothing), and on the next
# opening sees the tab last shown, not the new items again; nor after a restart. The
# next run wears the cape.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"

"$BOBBIN" --headless --seed 1 --autoplay 1 --data-dir "$DATA" >"$DATA/autoplay.txt" 2>&1 \
  || { cat "$DATA/autoplay.txt" >&2; fail "the bot did not win the first level"; }

play "wait 0.5" "tap WardrobeBtn" "wait 0.3" "tap CAPE_HeroCell" "wait 0.3" "tap HatTab" "wait 0.3" \
  "tap TopHatCell" "wait 0.3" "tap CloseShop" "wait 0.3" "tap WardrobeBtn" "wait 0.3" "quit" \
  || { status=$?; cat "$out" >&2; fail "exit status $status"; }
# (What a tap brings is told before the script says the tap is done.)
expect_order "$out" "# done wait 0.5" "# shop new items CAPE_Hero" "# shop tab -1" "# done tap WardrobeBtn" \
  "# worn CAPE_Hero" "# done tap CAPE_HeroCell" "# shop tab 0" "# done tap HatTab" "# done tap TopHatCell" \
  "# done tap CloseShop" "# shop tab 0" "# done tap WardrobeBtn"
[ "$(grep -c "^# shop new items" "$out")" -eq 1 ] || { cat "$out" >&2; fail "the new items showed twice"; }
[ "$(grep -c "^# worn" "$out")" -eq 1 ] || { cat "$out" >&2; fail "the locked top hat was put on"; }
stored=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["strings"]["WORN_CLOTHES"])' "$DATA/prefs.json")
[ "$stored" = "CAPE_Hero" ] || fail "the preferences hold \"$stored\" as the worn set"

# After a restart: no new items again, the preview wears the cape, and so does the next run.
play "wait 0.5" "tap WardrobeBtn" "wait 0.3" "tap CloseShop" "wait 0.3" "tap RunBtn" "wait 0.5" "quit" \
  || { status=$?; cat "$out" >&2; fail "restart: exit status $status"; }
if grep -q "^# shop new items" "$out"; then cat "$out" >&2; fail "the new items showed after a restart"; fi
expect_order "$out" "# wearing CAPE_Hero" "# shop tab 0" "# done tap WardrobeBtn" "# scene loaded Runner.json" \
  "# wearing CAPE_Hero"
echo "shop: ok"
