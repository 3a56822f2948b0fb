// The browser tests' driver: headless Chromium (WebGL 2 on SwiftShader) as a phone of
// 360 x 640 points at twice the pixels, with touch, on the page served at a URL. The page
// is opened with ?trace, so the game's trace lines come to the console; each step waits
// for the lines that show it happened (never for a time). Touches land where the page
// says an object is seen (Module.bobbinPlaceOf, the point a headless `tap NAME` presses).
"use strict";

const kStepTimeout = 60000;  // SwiftShader draws slowly; a step that takes this long has failed
const kArgs = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic"];

// In the page: the data folder's IndexedDB database (named after the folder), a
// request's result, and the vibrations asked for.
const kSavesScript = `
  function Done(request) {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }
  async function OpenSaves() {
    const name = (await indexedDB.databases()).map((d) => d.name).find((n) => n.endsWith("/bobbin"));
    if (!name) throw new Error("no IndexedDB database of the data folder");
    return Done(indexedDB.open(name));
  }
  globalThis.Done = Done;
  globalThis.OpenSaves = OpenSaves;
  // The phone's vibrations, as the page asks for them (milliseconds each).
  globalThis.bobbinVibrations = [];
  if (typeof navigator !== "undefined")
    navigator.vibrate = (pattern) => { globalThis.bobbinVibrations.push(pattern); return true; };`;

class WebGame {
  constructor(browser, context, url) {
    this.browser = browser;
    this.context = context;
    this.url = url;
    this.lines = [];
    this.waiters = [];
    this.page = null;
    this.cdp = null;
  }

  // The browser, phone-sized, on the profile folder `profile` (its storage: empty at first,
  // and what the page kept there the next time the browser is started on it).
  static async Launch(playwrightPath, chromiumPath, url, profile) {
    const { chromium } = require(playwrightPath);
    const context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath, headless: true, args: kArgs,
      viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    return new WebGame(context, context, url);
  }

  // Opens the game's page (in a new tab the first time) and waits for its first frame.
  async Open() {
    if (!this.page) {
      this.page = await this.context.newPage();
      this.page.on("console", (message) => this.Heard(message.text()));
      this.page.on("pageerror", (error) => this.Heard("page error: " + error.message));
      this.cdp = await this.context.newCDPSession(this.page);
      await this.page.addInitScript({ content: kSavesScript });
    }
    const from = this.lines.length;
    await this.page.goto(this.url + "index.html?trace");
    await this.LineAfter(from, "# first frame presented", "the page's first frame");
    return from;
  }

  // A new player's first start: the page opened, the day's calendar up over the start
  // screen, closed by a touch on its cross. Returns the place after the calendar's line.
  async FirstStart() {
    const at = await this.LineAfter(await this.Open(), /^# daily day 1 new, calendar shown$/, "the calendar");
    await this.Settle();
    await this.Touch("CloseDaily");
    await this.Settle();
    return at;
  }

  // Reloads the page as a player does (the page is hidden and left, then loaded again).
  async Reload() {
    const from = this.lines.length;
    await this.page.reload();
    await this.LineAfter(from, "# first frame presented", "the first frame after the reload");
    return from;
  }

  Heard(text) {
    this.lines.push(text);
    for (const waiter of this.waiters.splice(0)) waiter();
  }

  // Resolves, with the index after it, once a console line equal to `text` (or matching it,
  // a RegExp) has come, counting from line `from`.
  async LineAfter(from, text, step) {
    const deadline = Date.now() + kStepTimeout;
    for (;;) {
      for (let at = from; at < this.lines.length; ++at) {
        const line = this.lines[at];
        if (text instanceof RegExp ? text.test(line) : line === text) return at + 1;
      }
      if (Date.now() > deadline) throw new Error(step + ": no line \"" + text + "\"");
      await new Promise((resolve) => {
        this.waiters.push(resolve);
        setTimeout(resolve, 1000);
      });
    }
  }

  // The last line after `from` that matches `pattern`, or null.
  LastLine(from, pattern) {
    for (let at = this.lines.length - 1; at >= from; --at) if (pattern.test(this.lines[at])) return this.lines[at];
    return null;
  }

  // `count` of the browser's animation frames: the game has run frames since.
  Frames(count = 2) {
    return this.page.evaluate((n) => new Promise((resolve) => {
      const next = () => (n-- > 0 ? requestAnimationFrame(next) : resolve());
      next();
    }), count);
  }

  // What a player's eye takes to see the screen settle (a panel closing, the board coming
  // in): some 0.7 s of frames, as the headless runs wait 0.6 s of game time.
  Settle() { return this.Frames(40); }

  // Where the object `name` is seen, in the page's points, and where it is in the world
  // ({x, y, world: {x, y, z}}); null when it is not on the screen.
  PlaceNow(name) {
    return this.page.evaluate((n) => (Module.bobbinPlaceOf ? Module.bobbinPlaceOf(n) : null), name);
  }

  // The same, once the object is on the screen.
  async PlaceOf(name) {
    const deadline = Date.now() + kStepTimeout;
    for (;;) {
      const place = await this.PlaceNow(name);
      if (place) return place;
      if (Date.now() > deadline) throw new Error("\"" + name + "\" is not on the screen");
      await this.Frames(5);
    }
  }

  // A finger down on the object `name`, held for a couple of frames, and up.
  async Touch(name) {
    const { x, y } = await this.PlaceOf(name);
    await this.TouchAt(x, y);
  }

  async TouchAt(x, y) {
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
    await this.Frames();
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await this.Frames();
  }

  // A finger put down at (x, y), moved by (dx, dy) points over `steps` frames, and lifted.
  async Drag(x, y, dx, dy, steps) {
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
    await this.Frames(1);
    for (let i = 1; i <= steps; ++i) {
      const touchPoints = [{ x: x + dx * i / steps, y: y + dy * i / steps }];
      await this.cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints });
      await this.Frames(1);
    }
    await this.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await this.Frames();
  }

  // Waits until the page has written its saves back to IndexedDB.
  async SavesKept() {
    const deadline = Date.now() + kStepTimeout;
    while (await this.page.evaluate(() => !Module.bobbinSavesMounted || Module.bobbinSavesWriting())) {
      if (Date.now() > deadline) throw new Error("the saves were never written to IndexedDB");
      await this.Frames(2);
    }
  }

  async Screenshot(path) { await this.page.screenshot({ path }); }

  // The bytes of the data folder's file `name` (e.g. "GD/RV.dat") as IndexedDB holds them,
  // or null: the browser's own storage, not the page's file system.
  async StoredFile(name) {
    const bytes = await this.page.evaluate(async (file) => {
      const db = await OpenSaves();
      const entry = await Done(db.transaction("FILE_DATA").objectStore("FILE_DATA").get(db.name + "/" + file));
      db.close();
      return entry && entry.contents ? Array.from(entry.contents) : null;
    }, name);
    return bytes ? Buffer.from(bytes) : null;
  }

  // Puts `bytes` into IndexedDB as the data folder's file `name`, the way the page keeps
  // it, from a page of the game's site that is not the game (the manifest): no game runs
  // meanwhile to write over it.
  async StoreFile(name, bytes) {
    const other = await this.context.newPage();
    await other.goto(this.url + "manifest.webmanifest");
    await other.evaluate((code) => (0, eval)(code), kSavesScript);
    await other.evaluate(async ([file, contents]) => {
      const db = await OpenSaves();
      const store = db.transaction("FILE_DATA", "readwrite").objectStore("FILE_DATA");
      await Done(store.put({ timestamp: new Date(), mode: 0o100644, contents: new Uint8Array(contents) },
                           db.name + "/" + file));
      db.close();
    }, [name, Array.from(bytes)]);
    await other.close();
  }

  // The lines heard, less the free coins' ticking clock.
  Heard_() { return this.lines.filter((l) => !l.startsWith("# caption FreeCoinsTime")).join("\n"); }

  async Close() { await this.browser.close(); }
}

// Runs `steps(game)` on the browser started on the profile folder: exit status 0 when it
// returns, 1 with the step that failed, the page's console and a screenshot of what the
// player saw at `failShot`. argv: PLAYWRIGHT_CORE CHROMIUM URL PROFILE.
async function Play(argv, failShot, steps) {
  const [playwrightPath, chromiumPath, url, profile] = argv;
  const game = await WebGame.Launch(playwrightPath, chromiumPath, url, profile);
  try {
    await steps(game);
  } catch (error) {
    console.error("FAIL: " + error.message);
    if (game.page) await game.page.screenshot({ path: failShot }).catch(() => {});
    console.error("--- the page's console:\n" + game.Heard_());
    process.exitCode = 1;
  } finally {
    await game.Close();
  }
}

module.exports = { WebGame, Play };
