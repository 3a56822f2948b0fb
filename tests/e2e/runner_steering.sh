# Steering the runner with a finger's drag and with the arrow keys, as a player
# does: the lane it takes decides what it meets. Gap1 takes the left of the road,
# Gap2 the right, Gap3 the middle, and Crate1 stands right of the middle early on;
# a runner left alone keeps the middle, shoves Crate1 and falls into Gap3. Each
# case steers once the run is under way and, for some, again after Gap1; where the
# fall (or the win) comes between the script's steps tells which gap took it.
source "$(dirname "$0")/support/lib.bash"
source "$(dirname "$0")/support/runner.bash"
out="$DATA/out.txt"

# The steps the outcome is read between, with the game time each ends at: Gap1 is met
# before the first, Gap2 before the second, Gap3 before the third, the finish before the last.
past_start="# done tap StartButton"  # 1 s
past_gap1="# done wait 6"            # about 9 s
past_gap2="# done wait 5"            # about 14 s
past_gap3="# done wait 5.1"          # about 19 s
past_finish="# done wait 4"          # about 23 s

# what | steering once under way | steering after Gap1 | Crate1 shoved | met
cases=(
  "left alone||| shoved | Gap3"
  "a drag to the left|drag 270 300 200 300 0.3|| missed | Gap1"
  "a drag to the right|drag 270 300 340 300 0.3|| shoved | Gap2"
  "the left arrow held|key left 0.3|| missed | Gap1"
  "the right arrow held|key right 0.5|| shoved | Gap2"
  "a drag right and back, no steering left|drag 270 300 340 300 0.3;drag 340 300 270 300 0.3|| shoved | Gap3"
  "a drag right, the left arrow after Gap1|drag 270 300 340 300 0.3|key left 0.5| shoved | finish"
  "the right arrow, a long drag left after Gap1|key right 0.3|drag 400 300 50 300 0.5| shoved | finish"
)

# commands TEXT: the ';'-separated commands of a case's column, one a line.
commands() { [ -z "$1" ] || tr ';' '\n' <<<"$1"; }

for case in "${cases[@]}"; do
  IFS='|' read -r what early late crate met <<<"$case"
  crate=$(xargs <<<"$crate")
  met=$(xargs <<<"$met")
  mapfile -t steer_early < <(commands "$early")
  mapfile -t steer_late < <(commands "$late")
  # The runner sets off a second after the tap: steering before then is not read.
  play_stage "wait 1" "tap StartButton" "wait 1.5" "wait 1.2" "${steer_early[@]}" "wait 6" "${steer_late[@]}" \
    "wait 5" "wait 5.1" "wait 4" "quit" || { status=$?; cat "$out" >&2; fail "$what: exit status $status"; }

  shoves=$(grep -cx "# push Crate1" "$out" || true)
  case "$crate" in
    shoved) [ "$shoves" -eq 1 ] || { cat "$out" >&2; fail "$what: Crate1 shoved $shoves times, not once"; } ;;
    missed) [ "$shoves" -eq 0 ] || { cat "$out" >&2; fail "$what: Crate1 was shoved"; } ;;
  esac

  falls=$(grep -cx "# event game Fell" "$out" || true)
  case "$met" in
    Gap1) expect_order "$out" "$past_start" "# event game Fell" "# state GameOver" "$past_gap1" ;;
    Gap2) expect_order "$out" "$past_gap1" "# event game Fell" "# state GameOver" "$past_gap2" ;;
    Gap3) expect_order "$out" "$past_gap2" "# event game Fell" "# state GameOver" "$past_gap3" ;;
    finish)
      [ "$falls" -eq 0 ] || { cat "$out" >&2; fail "$what: the runner fell"; }
      expect_order "$out" "$past_gap3" "# event game Finish" "# state Win" "$past_finish"
      ;;
  esac
  [ "$met" = finish ] || [ "$falls" -eq 1 ] || { cat "$out" >&2; fail "$what: $falls falls, not one"; }
  if [ "$met" != finish ] && grep -qx "# state Win" "$out"; then cat "$out" >&2; fail "$what: won after a fall"; fi
done
echo "runner steering: ok"
