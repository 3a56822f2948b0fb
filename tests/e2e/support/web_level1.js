// Plays level 1 in the browser build as a phone player does, in headless Chromium:
//   node web_level1.js PLAYWRIGHT_CORE CHROMIUM URL SCREENSHOT
// The page is opened with ?trace, so the game's trace lines come to the console; each
// step waits for the lines that show it happened. Taps land at the controls' places on
// a 9:16 portrait screen (the desktop window's shape, where the headless runs tap them):
// the daily calendar's cross and the scissor by touch, "Tap to Start" by the mouse. The
// sound must have gone to SDL's audio device (the page's Web Audio).
// Exit status 0 when level 1 is won, 1 with the step that failed and the lines seen.
"use strict";
const [playwrightPath, chromiumPath, url, screenshotPath] = process.argv.slice(2);
const { chromium } = require(playwrightPath);

const kStepTimeout = 60000;  // SwiftShader draws slowly; a step that takes this long has failed

// The controls' places, as fractions of the canvas's width and height.
const kCalendarCross = [0.889, 0.276];
const kStartButton = [0.5, 0.92];
const kScissor = [0.5, 0.62];

async function main() {
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic"],
  });
  const lines = [];
  const waiters = [];
  let page = null;
  try {
    page = await browser.newPage({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2,
                                         hasTouch: true, isMobile: true });
    page.on("console", (message) => {
      lines.push(message.text());
      for (const waiter of waiters.splice(0)) waiter();
    });
    page.on("pageerror", (error) => lines.push("page error: " + error.message));

    // Resolves once a console line equal to `text` has come, counting from line `from`.
    async function lineAfter(from, text, step) {
      const deadline = Date.now() + kStepTimeout;
      for (;;) {
        const at = lines.indexOf(text, from);
        if (at >= 0) return at + 1;
        if (Date.now() > deadline) throw new Error(step + ": no line \"" + text + "\"");
        await new Promise((resolve) => {
          waiters.push(resolve);
          setTimeout(resolve, 1000);
        });
      }
    }
    // `count` of the browser's animation frames (two by default): the game has run frames since.
    const frames = (count = 2) => page.evaluate((n) => new Promise((resolve) => {
      const next = () => (n-- > 0 ? requestAnimationFrame(next) : resolve());
      next();
    }), count);
    // What a player's eye takes to see the screen settle (a panel closing, the board coming
    // in): some 0.7 s of frames, as the headless runs wait 0.6 s of game time.
    const settle = () => frames(40);
    async function pointOf([fx, fy]) {
      const box = await page.locator("#canvas").boundingBox();
      return { x: box.x + fx * box.width, y: box.y + fy * box.height };
    }
    const cdp = await page.context().newCDPSession(page);
    // A finger down, held for a couple of frames, and up, as touch events.
    async function touch(place) {
      const { x, y } = await pointOf(place);
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
      await frames();
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await frames();
    }
    async function click(place) {
      const { x, y } = await pointOf(place);
      await page.mouse.move(x, y);
      await page.mouse.down();
      await frames();
      await page.mouse.up();
      await frames();
    }

    await page.goto(url + "index.html?trace");
    let at = await lineAfter(0, "# daily day 1 new, calendar shown", "start");
    at = await lineAfter(at, "# first frame presented", "start");
    await settle();
    // The calendar says nothing as it closes: the start below is what shows it closed.
    await touch(kCalendarCross);
    await settle();
    await click(kStartButton);
    at = await lineAfter(at, "# state GameInProgress", "the calendar's cross, then Tap to Start");
    await settle();
    await touch(kScissor);
    at = await lineAfter(at, "# caption LEVEL 1\\nCOMPLETED!", "the scissor");
    await lineAfter(at, "# state Win", "the win");
    await page.screenshot({ path: screenshotPath });
    // The sound went to SDL's audio device, the page's Web Audio, and not to the silent backend.
    const silent = lines.find((line) => line.startsWith("No sound device"));
    if (silent) throw new Error("the sound: " + silent);
    const sound = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? "web audio" : "none"));
    if (sound !== "web audio") throw new Error("the sound: no Web Audio context of SDL's");
    console.log("web level 1: won");
  } catch (error) {
    console.error("FAIL: " + error.message);
    if (page) await page.screenshot({ path: screenshotPath }).catch(() => {});  // what the player saw
    console.error("--- the page's console:\n" + lines.filter((l) => !l.startsWith("# caption FreeCoinsTime")).join("\n"));
    process.exitCode = 1;
  } finally {
    await browser.close();
  }
}

main();
