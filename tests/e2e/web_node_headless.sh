# One engine: the browser build's program run under Node.js (build-web/bobbin-node.js, the
# same sources built with Emscripten into WebAssembly, on the real files) plays the same
# headless runs as the desktop program and comes to the same end: the same lines on its
# output and on its errors, line for line, the same exit status, and the same files in the
# data folder byte for byte (the player record, the settings, the event log, the outbox).
# Each run is made by both programs on the same paths (the folder is moved aside after
# each), so the lines that name a path agree too. Last, a save made by one build is
# played on by the other. Skipped where build-web/ is not built (scripts/web) or there is
# no node.
source "$(dirname "$0")/support/lib.bash"
node_program="$SRC/build-web/bobbin-node.js"
[ -f "$node_program" ] && [ -f "$SRC/build-web/bobbin-node.wasm" ] || skip "build-web/ is not built (scripts/web)"
command -v node >/dev/null || skip "no node (bash scripts/deps.sh web)"

# The one line the two may word differently: the bot's memory report (the resident memory
# of a process, which under Node.js is V8's and the WebAssembly memory's, and the heap in
# use, which Emscripten's allocator does not report). Dropped from both outputs, and no
# other.
kMemoryLine='^# memory with [0-9]* levels\? won: '

# run_both NAME ARGS...: the run with ARGS (and --data-dir $DATA/run) by each program from
# the data folder $DATA/NAME.start when there is one (a fresh one when not), each left in
# $DATA/NAME.native and $DATA/NAME.node with its out.txt, err.txt and status.
run_both() {
  local name="$1" build status
  shift
  for build in native node; do
    rm -rf "$DATA/run"
    if [ -d "$DATA/$name.start" ]; then cp -a "$DATA/$name.start" "$DATA/run"; fi
    status=0
    if [ "$build" = native ]; then
      "$BOBBIN" "$@" --data-dir "$DATA/run" >"$DATA/out.txt" 2>"$DATA/err.txt" || status=$?
    else
      node "$node_program" "$@" --data-dir "$DATA/run" >"$DATA/out.txt" 2>"$DATA/err.txt" || status=$?
    fi
    mkdir -p "$DATA/$name.$build"
    [ -d "$DATA/run" ] && mv "$DATA/run" "$DATA/$name.$build/data"
    mv "$DATA/out.txt" "$DATA/err.txt" "$DATA/$name.$build/"
    echo "$status" >"$DATA/$name.$build/status"
  done
}

# same NAME EXPECTED_STATUS: both runs of NAME ended with that status, wrote the same
# lines and left the same files.
same() {
  local name="$1" want="$2" native="$DATA/$1.native" node="$DATA/$1.node" stream
  [ "$(cat "$native/status")" = "$want" ] || { cat "$native/out.txt" "$native/err.txt" >&2; fail "$name: the desktop program ended with $(cat "$native/status"), expected $want"; }
  [ "$(cat "$node/status")" = "$want" ] || { cat "$node/out.txt" "$node/err.txt" >&2; fail "$name: the Node.js program ended with $(cat "$node/status"), expected $want"; }
  for stream in out err; do
    grep -v "$kMemoryLine" "$native/$stream.txt" >"$native/$stream.kept" || true
    grep -v "$kMemoryLine" "$node/$stream.txt" >"$node/$stream.kept" || true
    diff -u "$native/$stream.kept" "$node/$stream.kept" >&2 || fail "$name: the two programs' $stream lines differ (- desktop, + Node.js)"
  done
  if [ -d "$native/data" ] || [ -d "$node/data" ]; then
    diff -r "$native/data" "$node/data" >&2 || fail "$name: the two programs left different data folders"
  fi
  echo "$name: the same ($(wc -l <"$native/out.txt") lines, status $want)"
}

# script NAME LINE...: the play script $DATA/NAME.play.
script() {
  local name="$1"
  shift
  printf '%s\n' "$@" >"$DATA/$name.play"
}

# A first start: the calendar closed, level 1 won, on to level 2.
script level1 "wait 0.6" "tap CloseDaily" "wait 0.6" "tap StartButton" "wait 0.6" "tap Scissor_Red" "wait 2.8" \
  "tap NextButton" "wait 1" "quit"
run_both level1 --headless --seed 1 --script "$DATA/level1.play"
same level1 0
expect_line "$DATA/level1.native/out.txt" "# state Win"

# The runner stage to the finish, steered by a key: Bullet's bodies, triggers and ray casts,
# every coin counted on the way.
script runner "wait 0.6" "tap CloseDaily" "wait 0.6" "tap RunBtn" "wait 1" "tap StartButton" "wait 13.5" \
  "key right 0.5" "wait 9" "tap BackButton" "wait 0.5" "quit"
run_both runner --headless --seed 1 --script "$DATA/runner.play"
same runner 0
expect_line "$DATA/runner.native/out.txt" "# event game Finish"

# The contact form typed into and sent (the outbox, with the game clock's time), a
# settings switch flipped, and the wall clock moved a day on.
script form "wait 0.6" "tap CloseDaily" "wait 0.5" "tap ContactBtn" "tap EmailField" 'type "ada@example.com"' \
  "tap SubjectField" 'type "The \"ram\" of level 9"' "tap MessageField" 'type "It pushes too early # every time"' \
  "tap SendBtn" "wait 2" "tap SuccessOk" "wait 0.5" "tap SettingsBtn" "wait 0.5" "tap SoundSwitch" "wait 0.5" \
  "clock +1d" "wait 0.5" "quit"
run_both form --headless --seed 1 --script "$DATA/form.play"
same form 0
expect_line "$DATA/form.native/out.txt" "# contact sent"
[ -f "$DATA/form.native/data/outbox.jsonl" ] || fail "form: no outbox written"

# The bot: the solver's taps on the first four levels, each once the board is at rest.
run_both bot --headless --seed 4 --autoplay 4
same bot 0
grep -q "$kMemoryLine" "$DATA/bot.native/out.txt" || fail "bot: no memory line (the one line left out of the comparison)"

# A script that names what is not there stops with the same error line and status 1; a
# wrong command line is status 2 with the same words.
script missing "wait 0.6" "tap NoSuchButton" "quit"
run_both missing --headless --seed 1 --script "$DATA/missing.play"
same missing 1
run_both usage --headless --no-such-option
same usage 2

# One set of files: each build plays on from the save the other made (level 2 after the
# first start above), and both come to the same.
script level2 "wait 0.6" "tap StartButton" "wait 3" "quit"
cp -a "$DATA/level1.native/data" "$DATA/level2.start"
run_both level2 --headless --seed 2 --script "$DATA/level2.play"
same level2 0
cp -a "$DATA/level1.node/data" "$DATA/level2_from_node.start"
run_both level2_from_node --headless --seed 2 --script "$DATA/level2.play"
same level2_from_node 0
diff "$DATA/level2.native/out.txt" "$DATA/level2_from_node.native/out.txt" >&2 \
  || fail "the desktop program played differently from the Node.js program's save"
expect_line "$DATA/level2.native/out.txt" "# caption LEVEL 2"
echo "web node headless: ok"
