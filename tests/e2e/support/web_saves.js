// The saves of the browser build, kept in the browser's IndexedDB:
//   node web_saves.js PLAYWRIGHT CHROMIUM URL PROFILE win1 SHOTS_DIR SAVE_OUT
//     a new player: the calendar closed by touch, level 1 won by a touch on its scissor,
//     Next touched, the page reloaded, which shows level 2; the player record written to SAVE_OUT as
//     IndexedDB holds it;
//   node web_saves.js PLAYWRIGHT CHROMIUM URL PROFILE win3 SHOTS_DIR SAVE_IN
//     the player record SAVE_IN (the desktop game's, on level 3) put into IndexedDB, the
//     page opened on it: level 3, won by touches on its three scissors, Next, and after
//     a reload level 4.
// The browser is started on the profile folder PROFILE each time, as a phone's browser
// started again: only IndexedDB carries the saves from one start to the next.
"use strict";
const fs = require("fs");
const path = require("path");
const { Play } = require("./web_page.js");

const [mode, shots, save] = process.argv.slice(6);

// From the start screen (the calendar closed if the day brought it): the level shown, started.
async function StartLevel(game, from, level) {
  let at = await game.LineAfter(from, /^# daily day \d+/, "the daily calendar's word");
  if (game.lines[at - 1].endsWith("calendar shown")) {
    await game.Settle();
    await game.Touch("CloseDaily");
  }
  at = await game.LineAfter(from, "# caption LEVEL " + level, "the start screen of level " + level);
  await game.Settle();
  await game.Touch("StartButton");
  at = await game.LineAfter(at, "# state GameInProgress", "Tap to Start");
  await game.Settle();
  return at;
}

// The scissors touched in turn, each once the one before has come to rest; then the win,
// and the win screen's Next.
async function Win(game, from, level, scissors) {
  let at = from;
  for (const scissor of scissors) {
    await game.Touch(scissor);
    await game.Settle();
    await game.Settle();
  }
  at = await game.LineAfter(at, "# caption LEVEL " + level + "\\nCOMPLETED!", "the scissors");
  at = await game.LineAfter(at, "# state Win", "the win");
  await game.Settle();
  await game.Screenshot(path.join(shots, "win" + level + ".png"));
  // Next: the next level's start screen.
  await game.Touch("NextButton");
  at = await game.LineAfter(at, "# caption LEVEL " + (level + 1), "the win's Next button");
  await game.Settle();
  await game.SavesKept();
  return at;
}

// After a reload the start screen shows the next level.
async function NextAfterReload(game, level) {
  const from = await game.Reload();
  await game.LineAfter(from, "# caption LEVEL " + level, "the start screen after the reload");
  await game.Settle();
  await game.Screenshot(path.join(shots, "start" + level + ".png"));
}

Play(process.argv.slice(2), path.join(shots, "failed.png"), async (game) => {
  if (mode === "win1") {
    const from = await game.Open();
    const at = await StartLevel(game, from, 1);
    await Win(game, at, 1, ["Scissor_Red"]);
    await NextAfterReload(game, 2);
    const record = await game.StoredFile("GD/RV.dat");
    if (!record) throw new Error("IndexedDB holds no GD/RV.dat");
    fs.writeFileSync(save, record);
    console.log("web saves: level 1 won, level 2 after the reload, the record kept (" + record.length + " bytes)");
  } else {
    await game.StoreFile("GD/RV.dat", fs.readFileSync(save));
    const from = await game.Open();
    const at = await StartLevel(game, from, 3);
    await Win(game, at, 3, ["Scissor_Red", "Scissor_Blue", "Scissor_Green"]);
    await NextAfterReload(game, 4);
    console.log("web saves: the desktop's record played on level 3, won, level 4 after the reload");
  }
});
