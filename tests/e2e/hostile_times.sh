# Times outside the ones the game reads (1970-01-01T00:00:00Z to 2199-12-31T23:59:59Z),
# from the command line and play scripts. A --clock outside them is a wrong command line
# and a clock line outside them a refused script, each in one line; a clock that reaches
# the end holds there, so nothing written wraps round to 1816.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"
script="$DATA/script.play"
range="1970-01-01T00:00:00Z to 2199-12-31T23:59:59Z"

# only_line TEXT: besides trace lines ("# "), the output is exactly that one line.
only_line() {
  local said
  said="$(grep -v '^# ' "$out" || true)"
  [ "$said" = "$1" ] || { echo "--- output:" >&2; cat "$out" >&2; fail "not the one line \"$1\""; }
}

# run DIR ARGS... -- LINE...: a headless run on DIR with ARGS, playing the lines; its status is in $status.
run() {
  local dir="$1"
  shift
  local args=()
  while [ "$1" != "--" ]; do args+=("$1"); shift; done
  shift
  printf '%s\n' "$@" >"$script"
  status=0
  "$BOBBIN" --headless --data-dir "$dir" "${args[@]}" --script "$script" >"$out" 2>&1 || status=$?
}

# ---------------------------------------------------------------- the command line
for bad in 9999-12-31T23:59:50Z 2200-01-01T00:00:00Z 2262-04-12T00:00:00Z 1969-12-31T23:59:59Z 0000-01-01T00:00:00Z; do
  run "$DATA/cli" --seed 1 --clock "$bad" -- "quit"
  [ "$status" -eq 2 ] || { cat "$out" >&2; fail "--clock $bad: status $status, not 2"; }
  [ "$(cat "$out")" = "--clock $bad: outside the times the game reads, $range" ] \
    || { cat "$out" >&2; fail "--clock $bad: not the one line"; }
  [ ! -e "$DATA/cli" ] || fail "--clock $bad: the run wrote its data folder"
done

# ---------------------------------------------------------------- the play script
# Refused as it is read: sets outside the range, and moves sure to leave it.
eighteen=()
for _ in $(seq 18); do eighteen+=("clock +3650d"); done
while IFS='|' read -r args lines error; do
  read -ra args <<<"$args"
  IFS=';' read -ra lines <<<"$lines"
  run "$DATA/script" "${args[@]}" -- "${lines[@]}"
  [ "$status" -eq 1 ] || { cat "$out" >&2; fail "${lines[*]}: status $status, not 1"; }
  [ "$(cat "$out")" = "$script:$error" ] || { cat "$out" >&2; fail "${lines[*]}: not the one line $error"; }
done <<EOF
--seed 1|wait 0.5;clock 9999-12-31T23:59:50Z;quit|2: clock 9999-12-31T23:59:50Z: outside the times the game reads, $range
--seed 1|wait 0.5;clock 1816-03-30T00:00:00Z;quit|2: clock 1816-03-30T00:00:00Z: outside the times the game reads, $range
--seed 1 --clock 2199-01-01T00:00:00Z|wait 0.5;clock +3650d;quit|2: clock +3650d: the clock would leave the times the game reads, $range
--seed 1|$(IFS=';'; echo "${eighteen[*]}");quit|18: clock +3650d: the clock would leave the times the game reads, $range
--seed 1|clock 2199-12-31T00:00:00Z;wait 0.5;clock +1d;quit|3: clock +1d: the clock would leave the times the game reads, $range
EOF
[ ! -e "$DATA/script" ] || fail "a refused script played"

# Refused as it runs: a move back past 1970 from a clock the script cannot know.
first_start "$DATA/back"
run "$DATA/back" --seed 1 --clock 1971-01-01T00:00:00Z -- "wait 0.5" "clock -3650d" "quit"
[ "$status" -eq 1 ] || { cat "$out" >&2; fail "clock -3650d from 1971: status $status, not 1"; }
only_line "$script:2: clock -3650d: the clock would leave the times the game reads, $range (it reads 1971-01-01T00:00:00Z)"

# A clock started near the end holds there: what the game writes stays in 2199.
run "$DATA/end" --seed 1 --clock 2199-12-31T23:59:50Z -- "wait 0.6" "tap CloseDaily" "wait 20" "tap ContactBtn" \
  "tap MessageField" 'type "Written at the end of time"' "tap SendBtn" "wait 2" "quit"
[ "$status" -eq 0 ] || { cat "$out" >&2; fail "the run at the end: status $status"; }
only_line ""
python3 - "$DATA/end" <<'EOF' || fail "what was written at the end of the range is not in 2199"
import json, sys
folder = sys.argv[1]
sent = json.loads(open(folder + "/outbox.jsonl").readline())["sent"]
assert sent == "2199-12-31T23:59:59.000Z", sent
strings = json.load(open(folder + "/prefs.json"))["strings"]
assert strings["CONTACT_LAST_SEND"] == "7258118399000", strings
EOF
[ "$("$BUILD/bobbin-author" save "$DATA/end/GD/RV.dat" | sed -n 's/^LastLogin //p')" = "31.12.2199 23:59:50" ] \
  || fail "the record's last start is not in 2199"
run "$DATA/end" --seed 1 --clock 2199-12-31T23:59:59Z -- "wait 0.5" "quit"
only_line ""  # every time stored at the end reads back

echo "hostile times: ok"
