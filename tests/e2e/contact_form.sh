# The contact form as a player meets it on the start screen: the mail button opens it,
# a tap on a field and typing fill it in, SEND sends. A message too short shows the
# error and writes nothing; a good one goes into outbox.jsonl in the data folder, the
# button waits with its animated caption and the thanks follow. A second message within
# ten minutes is refused, in the same run and after a restart; one ten minutes later is
# accepted. None of it starts the game.
source "$(dirname "$0")/support/lib.bash"
out="$DATA/out.txt"     # what play writes
outbox="$DATA/outbox.jsonl"

# expect_outbox N: the outbox holds N lines, each one whole JSON object.
expect_outbox() {
  local lines
  lines=$(python3 -c '
import json, sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
assert lines[-1] == "", "the last message ends its line"
for line in lines[:-1]:
    assert isinstance(json.loads(line), dict), line
print(len(lines) - 1)' "$outbox") || fail "outbox.jsonl is not one JSON object a line"
  [ "$lines" = "$1" ] || { cat "$outbox" >&2; fail "outbox.jsonl holds $lines messages, not $1"; }
}
first_start  # the day's calendar, closed
no_game() {
  if grep -q "^# state GameInProgress" "$out"; then cat "$out" >&2; fail "a tap in the form started the game"; fi
}

# Typing with no field focused stops the script at that line: the keys would go nowhere.
play "wait 0.5" "tap ContactBtn" 'type "Lost keys"' "quit" && fail "typing into no field went on"
expect_line "$out" "$DATA/script.play:3: type: no text field has the focus; tap one first"

# Too short: the error, nothing written, and OK brings the button back.
play "wait 0.5" "tap ContactBtn" "tap MessageField" 'type "Too short"' "tap SendBtn" "tap ErrorOk" \
  "tap SendBtn" "quit" || { cat "$out" >&2; fail "too short: exit status $?"; }
expect_order "$out" "# done tap ContactBtn" '# done type "Too short"' '# contact error "Message" field is required' \
  "# done tap SendBtn" "# done tap ErrorOk" '# contact error "Message" field is required'
[ ! -e "$outbox" ] || fail "a refused message was written"
no_game

# A good message: saved, the caption waits in three steps, the thanks show, and the form
# opens again empty; a second message straight after is refused, saying how long is left.
# Typed text may hold quotes and "#".
play "wait 0.5" "tap ContactBtn" "tap EmailField" 'type "ada@example.com"' \
  "tap SubjectField" 'type "The \"ram\" of level 9"' \
  "tap MessageField" 'type "It pushes too early # every time"' "tap SendBtn" "wait 2" \
  "tap SuccessOk" "tap ContactBtn" "tap MessageField" 'type "And one more thing"' "tap SendBtn" "quit" \
  || { cat "$out" >&2; fail "sending: exit status $?"; }
expect_order "$out" "# done tap MessageField" "# contact message saved in outbox.jsonl" "# done tap SendBtn" \
  "# caption WaitText PLEASE WAIT." "# caption WaitText PLEASE WAIT.." "# caption WaitText PLEASE WAIT..." \
  "# contact sent" "# done wait 2" "# done tap SuccessOk" "# done tap ContactBtn" \
  "# contact error Please wait for 10 minutes to send another message (9:58 left)"
expect_outbox 1
python3 -c '
import json, sys
m = json.loads(open(sys.argv[1], encoding="utf-8").readline())
want = {"email": "ada@example.com", "subject": "The \"ram\" of level 9", "message": "It pushes too early # every time"}
assert {k: m[k] for k in want} == want, m
assert m["sent"].startswith("2027-01-01T00:00:"), m' "$outbox" || fail "the message was not written as typed"
no_game

# After a restart, still within the ten minutes: refused, nothing added.
play "wait 0.5" "tap ContactBtn" "tap MessageField" 'type "Once more, please"' "tap SendBtn" "quit" \
  || { cat "$out" >&2; fail "restart: exit status $?"; }
expect_line "$out" "# contact error Please wait for 10 minutes to send another message (10:00 left)"
expect_outbox 1

# Ten minutes on: accepted.
play "wait 300" "wait 300" "wait 10" "tap ContactBtn" "tap MessageField" 'type "Ten minutes later"' "tap SendBtn" \
  "wait 2" "quit" || { cat "$out" >&2; fail "ten minutes on: exit status $?"; }
expect_order "$out" "# contact message saved in outbox.jsonl" "# contact sent"
expect_outbox 2
[ "$(sed -n 2p "$outbox" | python3 -c 'import json, sys; print(json.load(sys.stdin)["message"])')" = "Ten minutes later" ] \
  || fail "the second message is not the second line"
no_game
echo "contact form: ok"
