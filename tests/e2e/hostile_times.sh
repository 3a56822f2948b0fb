# Times outside the ones the game reads (1970-01-01T00:00:00Z to 2199-12-31T23:59:59Z),
# from every way a time comes in. A --clock outside them is a wrong command line and a
# clock line outside them a refused script, each in one line; a clock that reaches the
# end holds there, so nothing written wraps round to 1816. A stored time outside them
# (the contact form's CONTACT_LAST_SEND, the free coins' DAILY_REWARD, the record's
# LastLogin), the 64-bit extremes included, is one warning and counts as nothing stored.
# A stored reward time more than six hours ahead (a clock set back) waits six hours.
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

# ---------------------------------------------------------------- stored times
template="$DATA/template"
first_start "$template"
send=("wait 0.5" "tap ContactBtn" "tap MessageField" 'type "Sent after damage"' "tap SendBtn" "wait 2" "quit")
# prefs_with KEY VALUE DIR: DIR's settings hold only that text.
prefs_with() { printf '{"floats": {}, "ints": {}, "strings": {"%s": "%s"}}\n' "$1" "$2" >"$3/prefs.json"; }
stored() { python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["strings"].get(sys.argv[2], "none"))' "$2/prefs.json" "$1"; }

# CONTACT_LAST_SEND outside the range: nothing stored, so a message goes; with a message
# of a second ago in the outbox, it is held back all the same.
for value in 9223372036854775807 -9223372036854775807 -9223372036854775808 7258118400000 -1; do
  dir="$DATA/send$value"
  cp -r "$template" "$dir"
  prefs_with CONTACT_LAST_SEND "$value" "$dir"
  run "$dir" --seed 1 -- "${send[@]}"
  [ "$status" -eq 0 ] || { cat "$out" >&2; fail "CONTACT_LAST_SEND $value: status $status"; }
  only_line "$dir/prefs.json: the stored CONTACT_LAST_SEND time \"$value\" is outside the times the game reads, $range; the contact form does not wait for it"
  expect_line "$out" "# contact message saved in outbox.jsonl"
  [ "$(stored CONTACT_LAST_SEND "$dir")" != "$value" ] || fail "CONTACT_LAST_SEND $value was not replaced"

  prefs_with CONTACT_LAST_SEND "$value" "$dir"
  run "$dir" --seed 1 -- "${send[@]}"
  expect_line "$out" "# contact error Please wait for 10 minutes to send another message (10:00 left)"
  [ "$(grep -c '' "$dir/outbox.jsonl")" -eq 1 ] || fail "CONTACT_LAST_SEND $value: a second message went"
done

# DAILY_REWARD outside the range (the 64-bit extremes, year 1, 2200): a fresh wait of six hours.
for value in 9223372036854775807 -9223372036854775807 -9223372036854775808 0 693937152000000000; do
  dir="$DATA/reward$value"
  cp -r "$template" "$dir"
  prefs_with DAILY_REWARD "$value" "$dir"
  run "$dir" --seed 1 -- "wait 0.5" "quit"
  [ "$status" -eq 0 ] || { cat "$out" >&2; fail "DAILY_REWARD $value: status $status"; }
  only_line "The stored DAILY_REWARD time \"$value\" is outside the times the game reads, $range; treating it as not set"
  expect_line "$out" "# caption FreeCoinsTime Free coins in 6:00:00"
  [ "$(stored DAILY_REWARD "$dir")" != "$value" ] || fail "DAILY_REWARD $value was not replaced"
done

# at_most_six_hours: no wait shown is longer than six hours.
at_most_six_hours() {
  if grep -E '^# caption FreeCoinsTime Free coins in ([0-9]{2,}|[7-9]|6:(0[1-9]|[1-5][0-9]):|6:00:0[1-9])' "$out"; then
    fail "a wait of more than six hours"
  fi
}

# A reward time of 2030 on a clock set back to 1971: six hours, counting down, no warning.
dir="$DATA/reward_ahead"
cp -r "$template" "$dir"
prefs_with DAILY_REWARD 640290528000000000 "$dir"
run "$dir" --seed 1 --clock 1971-01-01T00:00:00Z -- "wait 0.6" "tap CloseDaily" "wait 2" "quit"
[ "$status" -eq 0 ] || { cat "$out" >&2; fail "the reward ahead: status $status"; }
only_line ""
expect_order "$out" "# caption FreeCoinsTime Free coins in 6:00:00" "# caption FreeCoinsTime Free coins in 5:59:59" "# caption FreeCoinsTime Free coins in 5:59:58"
at_most_six_hours

# Free coins claimed, then the clock set back to 1971 while the start screen shows.
dir="$DATA/claim_back"
cp -r "$template" "$dir"
prefs_with DAILY_REWARD 637134336000000000 "$dir"  # 2020: the button shows
run "$dir" --seed 1 -- "wait 0.5" "tap FreeCoinsBtn" "clock 1971-01-01T00:00:00Z" "wait 1.5" "quit"
[ "$status" -eq 0 ] || { cat "$out" >&2; fail "the claim and the clock set back: status $status"; }
expect_order "$out" "# done tap FreeCoinsBtn" "# clock 1971-01-01T00:00:00Z" "# caption FreeCoinsTime Free coins in 5:59:59"
at_most_six_hours

# LastLogin outside the range: one warning, and the start counts as a new day.
for login in "30.03.1816 00:00:00" "31.12.1969 23:59:59" "01.01.2200 00:00:00" "31.12.9999 23:59:59"; do
  dir="$DATA/login${login// /_}"
  cp -r "$template" "$dir"
  python3 - "$dir/GD/RV.dat" "$login" <<'EOF'
import re, sys
path, login = sys.argv[1], sys.argv[2].encode()
data = open(path, "rb").read()
old = re.findall(rb"\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d", data)
assert len(old) == 1, old
open(path, "wb").write(data.replace(old[0], login))
EOF
  run "$dir" --seed 1 -- "wait 0.6" "tap CloseDaily" "wait 0.5" "quit"
  [ "$status" -eq 0 ] || { cat "$out" >&2; fail "LastLogin $login: status $status"; }
  only_line "$dir/GD/RV.dat: LastLogin \"$login\" is outside the times the game reads, $range; counted as no login"
  expect_line "$out" "# daily day 2 new, calendar shown"
done
echo "hostile times: ok"
