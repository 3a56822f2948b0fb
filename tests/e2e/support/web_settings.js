// A settings switch flipped by touch in the browser build, kept over a reload:
//   node web_settings.js PLAYWRIGHT CHROMIUM URL PROFILE SHOTS_DIR
// The calendar closed, the gear touched, the sound switch touched: it slides to off; the
// page reloaded (the page hidden and left, loaded again from IndexedDB) shows it off, in
// the panel opened again by the gear.
"use strict";
const path = require("path");
const { Play } = require("./web_page.js");

const [shots] = process.argv.slice(6);

Play(process.argv.slice(2), path.join(shots, "failed.png"), async (game) => {
  let at = await game.FirstStart();
  await game.Touch("SettingsBtn");
  await game.Settle();
  await game.Touch("SoundSwitch");
  at = await game.LineAfter(at, "# switch SoundSwitch off", "the sound switch");
  await game.Settle();
  await game.Screenshot(path.join(shots, "switched.png"));
  await game.SavesKept();

  at = await game.Reload();
  await game.LineAfter(at, "# switch SoundSwitch off", "the sound switch after the reload");
  if (game.LastLine(at, /^# switch SoundSwitch on$/)) throw new Error("the sound switch shows on after the reload");
  await game.Settle();
  await game.Touch("SettingsBtn");
  await game.Settle();
  await game.Screenshot(path.join(shots, "kept.png"));
  console.log("web settings: the sound switch off, and still off after the reload");
});
