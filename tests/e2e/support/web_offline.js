// The browser build installed and played offline, and its back gesture:
//   node web_offline.js PLAYWRIGHT CHROMIUM URL PROFILE SHOTS_DIR WORKER
//   (WORKER: the served service_worker.js, which the script rewrites as a new build would)
// The page's service worker takes the page, the program and its data into its cache.
// Escape and the browser's back step come to the game as Escape and leave the page playing
// (a page cannot end as the desktop program does). A new build's worker replaces it at the
// next load, its cache replacing the old one. Then the network goes and the page is
// reloaded: it comes whole from the service worker, and a touch on "Tap to Start" starts
// the level.
"use strict";
const path = require("path");
const { Play } = require("./web_page.js");

const fs = require("fs");
const [shots, worker] = process.argv.slice(6);

// The caches of the page and the files of the first, once the worker controls the page.
async function Caches(game) {
  return game.page.evaluate(async () => {
    const worker = await navigator.serviceWorker.ready;
    for (let i = 0; i < 600 && !navigator.serviceWorker.controller; ++i)
      await new Promise((resolve) => setTimeout(resolve, 100));
    const names = (await caches.keys()).filter((name) => name.startsWith("bobbin-"));
    const files = names.length ? (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname) : [];
    return { active: !!worker.active, controlled: !!navigator.serviceWorker.controller, names, files };
  });
}

Play(process.argv.slice(2), path.join(shots, "failed.png"), async (game) => {
  let at = await game.FirstStart();

  // Escape, and a step back in the page's history: the frames go on, on the same page.
  const url = game.page.url();
  await game.page.keyboard.press("Escape");
  await game.Settle();
  await game.page.goBack();
  await game.Settle();
  if (game.page.url() !== url) throw new Error("the back step left the page for " + game.page.url());
  const stopped = game.LastLine(0, /main loop|exit|Aborted/i);
  if (stopped) throw new Error("the page stopped: " + stopped);

  // The worker is in charge and holds every file of the page.
  const kept = await Caches(game);
  if (!kept.active || !kept.controlled) throw new Error("no service worker controls the page: " + JSON.stringify(kept));
  for (const file of ["/index.html", "/bobbin.js", "/bobbin.wasm", "/bobbin.data", "/manifest.webmanifest"])
    if (!kept.files.includes(file)) throw new Error("the worker's cache lacks " + file + ": " + JSON.stringify(kept));
  if (kept.names.length !== 1) throw new Error("more than one cache of the page: " + kept.names.join(", "));

  // A new build on the server: its worker, named anew, takes over at the next load and
  // leaves one cache, its own.
  const first = kept.names[0];
  const next = "bobbin-" + first.slice(7).split("").reverse().join("");
  fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace(first, next));
  const reloaded = await game.Reload();
  await game.LineAfter(reloaded, /^# daily day 1 same$/, "the start after the new build");
  const deadline = Date.now() + 60000;
  let now = await Caches(game);
  while (!(now.names.length === 1 && now.names[0] === next)) {
    if (Date.now() > deadline) throw new Error("the new build's worker did not replace the old: " + JSON.stringify(now));
    await game.Frames(10);
    now = await Caches(game);
  }

  await game.context.setOffline(true);
  const from = game.lines.length;
  const response = await game.page.reload();
  if (!response.fromServiceWorker()) throw new Error("the reloaded page did not come from the service worker");
  await game.LineAfter(from, "# first frame presented", "the first frame offline");
  at = await game.LineAfter(from, "# caption LEVEL 1", "the start screen offline");
  await game.Settle();
  await game.Touch("StartButton");
  await game.LineAfter(at, "# state GameInProgress", "Tap to Start offline");
  await game.Settle();
  await game.Screenshot(path.join(shots, "offline.png"));
  console.log("web offline: kept by the service worker (" + first + ", then the new build's " + next + "), played offline");
});
