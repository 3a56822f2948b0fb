# A kill at any step of a send never lets a second message through within ten minutes.
# A send writes the outbox and then the time of the message into the settings, each the
# crash-safe way (a temporary file, fsync, rename, fsync of the folder). The game is
# killed (SIGKILL, through strace) at the first, second, third... rename of the run and at
# each of its fsyncs, so at every step of both saves and of those around them; each time
# it is started again 10 s later and sends once more. The second message is refused
# whenever the first one is in the outbox, and the outbox never holds two.
source "$(dirname "$0")/support/lib.bash"
command -v strace >/dev/null || skip "no strace"
strace -f -qq -o /dev/null true 2>/dev/null || skip "strace cannot trace here"
# The leak checker cannot run under ptrace.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
out="$DATA/out.txt"

# A data folder after a player's first start, copied for every kill.
template="$DATA/template"
first_start "$template"
printf '%s\n' "wait 0.5" "tap ContactBtn" "tap MessageField" 'type "Sent as the game was killed"' "tap SendBtn" \
  "wait 2" "quit" >"$DATA/send.play"
printf '%s\n' "wait 10" "tap ContactBtn" "tap MessageField" 'type "Ten seconds after the kill"' "tap SendBtn" \
  "wait 2" "quit" >"$DATA/again.play"

# messages DIR: how many lines the outbox of DIR holds.
messages() { if [ -e "$1/outbox.jsonl" ]; then grep -c '' "$1/outbox.jsonl"; else echo 0; fi; }
# stored_send DIR: CONTACT_LAST_SEND in DIR's settings, or "none".
stored_send() {
  python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["strings"].get("CONTACT_LAST_SEND", "none"))' \
    "$1/prefs.json"
}

window_hit=0  # kills that left the message in the outbox without its time in the settings
for call in rename fsync; do
  n=1
  while :; do
    [ "$n" -le 60 ] || fail "the run still made a ${call} call after 60 kills"
    dir="$DATA/$call.$n"
    cp -r "$template" "$dir"
    status=0
    { strace -f -qq -o /dev/null -e trace="$call" -e inject="$call:signal=KILL:when=$n" \
        "$BOBBIN" --headless --seed 1 --data-dir "$dir" --script "$DATA/send.play" >"$out" 2>&1; } 2>/dev/null \
      || status=$?
    [ "$status" -eq 0 ] && break  # fewer than n calls: every one of them has been tried
    [ "$status" -eq 137 ] || { cat "$out" >&2; fail "$call $n: exit status $status, not a kill"; }
    kept=$(messages "$dir")
    [ "$kept" -le 1 ] || fail "$call $n: the killed send left $kept messages"
    [ "$kept" -eq 1 ] && [ "$(stored_send "$dir")" = none ] && window_hit=$((window_hit + 1))

    "$BOBBIN" --headless --seed 1 --data-dir "$dir" --script "$DATA/again.play" >"$out" 2>&1 \
      || { cat "$out" >&2; fail "$call $n: the restart ended with status $?"; }
    if [ "$kept" -eq 1 ]; then
      grep -Eq "^# contact error Please wait for 10 minutes to send another message \([0-9]+:[0-5][0-9] left\)$" "$out" \
        || { cat "$out" >&2; fail "$call $n: the restart did not refuse the message with the time left"; }
    else
      expect_line "$out" "# contact message saved in outbox.jsonl"  # nothing was kept: nothing was sent
    fi
    [ "$(messages "$dir")" -eq 1 ] || { cat "$dir/outbox.jsonl" >&2; fail "$call $n: two messages within 10 s"; }
    rm -rf "$dir"
    n=$((n + 1))
  done
  [ "$n" -gt 2 ] || fail "the run made no $call call to kill"
done
[ "$window_hit" -gt 0 ] || fail "no kill fell between the outbox and the settings"
echo "contact send kills: ok ($window_hit kills between the outbox and the settings)"
