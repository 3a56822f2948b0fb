# The contact form of the browser build, typed on a phone's keyboard: in headless Chromium
# a touch on each field gives the focus to the page's own text element (which brings up a
# phone's keyboard), the text typed there fills the field and a deletion deletes; SEND
# keeps the message, and after a reload the outbox that the browser's IndexedDB holds has
# the message as typed. The screenshot shows the form filled in.
source "$(dirname "$0")/support/lib.bash"
source "$(dirname "$0")/support/web.bash"

drive web_contact.js "$DATA/profile" "$DATA" "$DATA/outbox.jsonl"
expect_line "$DATA/driver.txt" "web contact: typed, sent, kept after the reload"
python3 - "$DATA/outbox.jsonl" <<'PY' || fail "the outbox kept in IndexedDB does not hold the message as typed"
import json, sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
assert len(lines) == 2 and lines[1] == "", lines
m = json.loads(lines[0])
want = {"email": "ada@example.com", "subject": "The ram of level 9", "message": "It pushes too early every time"}
assert {k: m[k] for k in want} == want, m
PY
check_shot "$DATA/typed.png" <<'PY'
# The typed texts in white on the form's dark fields (rows from the bottom): the e-mail,
# the subject and the message's first line.
for name, (y0, y1) in {"e-mail": (905, 945), "subject": (780, 820), "message": (675, 715)}.items():
    ink = white(95, 560, y0, y1)
    assert ink > 300, f"only {ink} white pixels of text in the {name} field"
PY
echo "web contact: ok"
