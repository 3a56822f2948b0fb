// The runner stage of the browser build, run by drag to the finish:
//   node web_runner.js PLAYWRIGHT CHROMIUM URL PROFILE SHOTS_DIR
// The calendar closed, RUN and "Tap to Run" touched (its 3-2-1 vibrates the phone through
// the browser: three light buzzes and a longer one), and the runner steered by a finger
// dragged sideways, as a player steers: along the middle of the road past the first two
// gaps (on the left and on the right), then over to the right, past the third gap in the
// middle, to the finish. The run's coins are banked; after a reload the start screen
// shows them added to those held before. Prints "web runner: N coins banked, shown after the
// reload".
"use strict";
const path = require("path");
const { Play } = require("./web_page.js");

const [shots] = process.argv.slice(6);
const kFullSteer = 7.5;  // points a frame: the stage's SensitivityX, 15 pixels, at 2 pixels a point

// Where the runner should be across the road at a point along it (world units): the
// middle past Gap1 (z 61, left) and Gap2 (z 121, right), the right past Gap3 (z 179, middle).
function Course(z) { return z < 128 ? 0.0 : 1.45; }

Play(process.argv.slice(2), path.join(shots, "failed.png"), async (game) => {
  let at = await game.FirstStart();
  // The coins the player holds before the run (a first day's gift among them).
  const held = game.lines.filter((line) => /^# caption CoinsText \d+$/.test(line));
  const before = held.length ? Number(/\d+$/.exec(held[held.length - 1])[0]) : 0;
  await game.Touch("RunBtn");
  at = await game.LineAfter(at, "# scene loaded Runner.json", "RUN");
  await game.Settle();
  await game.Touch("StartButton");
  at = await game.LineAfter(at, "# state GameInProgress", "Tap to Run");
  // The 3-2-1 buzzed the phone: three light taps and a firmer one.
  const buzzes = await game.page.evaluate(() => globalThis.bobbinVibrations.join(" "));
  if (buzzes !== "10 10 10 25") throw new Error("the countdown's vibrations: \"" + buzzes + "\"");

  // A finger on the lower middle of the screen, moved each frame by what the course asks.
  const box = await game.page.locator("#canvas").boundingBox();
  const middle = { x: box.x + box.width / 2, y: box.y + box.height * 2 / 3 };
  let finger = { ...middle };
  let down = false;
  // Some 25 s of game time; on a busy machine the page's frames come slowly, and the game
  // slows down with them.
  const deadline = Date.now() + 200000;
  const finishAt = () => game.lines.indexOf("# event game Finish", at);
  const track = [];  // where the runner was, now and then: for the report of a failed run
  while (finishAt() < 0) {
    if (Date.now() > deadline) throw new Error("the runner never reached the finish; it was at " + track.join(", "));
    if (game.LastLine(at, /^# event game Fell$/)) throw new Error("the runner fell into a gap");
    const runner = await game.PlaceNow("Runner");
    if (!runner) {
      await game.Frames(1);
      continue;
    }
    const error = Course(runner.world.z) - runner.world.x;
    const here = "(" + runner.world.x.toFixed(2) + ", " + runner.world.z.toFixed(1) + ")";
    if (track.length === 0 || Math.floor(runner.world.z / 20) !== Math.floor(track.lastZ / 20)) track.push(here);
    track[track.length - 1] = here;
    track.lastZ = runner.world.z;
    const steer = Math.max(-1, Math.min(1, error * 2));
    if (!down) {
      finger = { ...middle };
      await game.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [finger] });
      down = true;
    } else if (Math.abs(steer) > 0.02) {
      finger.x += steer * kFullSteer;
      await game.cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [finger] });
      // A finger near the edge lifts, to come down in the middle again.
      if (Math.abs(finger.x - middle.x) > box.width / 3) {
        await game.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
        down = false;
      }
    }
    await game.Frames(1);
  }
  if (down) await game.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  at = finishAt();
  at = await game.LineAfter(at, /^# banked \d+ coins$/, "the finish");
  const coins = Number(/\d+/.exec(game.lines[at - 1])[0]);
  if (!(coins > 0)) throw new Error("no coins banked at the finish");
  await game.LineAfter(at, "# state Win", "the finish's win screen");
  await game.Settle();
  await game.Screenshot(path.join(shots, "finish.png"));
  await game.SavesKept();

  at = await game.Reload();
  await game.LineAfter(at, "# caption CoinsText " + (before + coins), "the coins shown after the reload");
  await game.Settle();
  await game.Screenshot(path.join(shots, "banked.png"));
  console.log("web runner: " + coins + " coins banked, shown after the reload");
});
