// The contact form in the browser build, typed on the phone's keyboard:
//   node web_contact.js PLAYWRIGHT CHROMIUM URL PROFILE SHOTS_DIR OUTBOX_OUT
// A touch on a field of the form gives the focus to the page's own text element, which
// brings up a phone's keyboard; what the keyboard types there (as a phone's keyboard
// does: input events, no key codes) fills the field, and its backspace deletes; SEND keeps
// the message in the outbox; after a reload the outbox, as IndexedDB holds it, is written
// to OUTBOX_OUT.
"use strict";
const fs = require("fs");
const path = require("path");
const { Play } = require("./web_page.js");

const [shots, outbox] = process.argv.slice(6);

Play(process.argv.slice(2), path.join(shots, "failed.png"), async (game) => {
  let at = await game.FirstStart();
  await game.Touch("ContactBtn");
  await game.Settle();
  // A phone's keyboard: text and deletions come as input events of the focused element.
  const keyboard = async (field, text, deletions = 0) => {
    await game.Touch(field);
    await game.Frames(4);
    const focused = await game.page.evaluate(() => document.activeElement && document.activeElement.id);
    if (focused !== "bobbin-keyboard") throw new Error(field + ": the page's text element has no focus (" + focused + ")");
    await game.cdp.send("Input.insertText", { text });
    for (let i = 0; i < deletions; ++i)
      await game.page.evaluate(() => document.execCommand("delete"));
    await game.Frames(4);
  };
  await keyboard("EmailField", "ada@example.com");
  await keyboard("SubjectField", "The ram of level 9");
  await keyboard("MessageField", "It pushes too early every timeXX", 2);
  await game.Screenshot(path.join(shots, "typed.png"));
  await game.Touch("SendBtn");
  at = await game.LineAfter(at, "# contact message saved in outbox.jsonl", "SEND");
  await game.LineAfter(at, "# contact sent", "the message's send");
  await game.Frames(4);
  // The field lost the focus as the form sent: the phone's keyboard goes with it.
  const focused = await game.page.evaluate(() => document.activeElement && document.activeElement.id);
  if (focused === "bobbin-keyboard") throw new Error("the page's text element kept the focus after SEND");
  await game.SavesKept();

  await game.Reload();
  const kept = await game.StoredFile("outbox.jsonl");
  if (!kept) throw new Error("IndexedDB holds no outbox.jsonl after the reload");
  fs.writeFileSync(outbox, kept);
  console.log("web contact: typed, sent, kept after the reload");
});
