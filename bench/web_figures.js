// The browser build's figures for bench/web.cpp, which starts this once and asks it line by
// line on its standard input; each answer is one line of JSON on its standard output:
//   node web_figures.js PLAYWRIGHT_CORE CHROMIUM BUILD_WEB
//   sizes         the page's download: each file the page loads (the page, bobbin.js, its
//                 wasm and data, and whatever else the page fetches beside them), raw,
//                 gzip'ed (level 9) and brotli'ed (quality 11), in bytes
//   first-frame   one load of the bare SDL2 WebGL 2 page (bare/, bench/bare_web.cpp) and
//                 one of the game's page, each in a fresh browser context (nothing cached):
//                 milliseconds from the start of the navigation to the console line each
//                 writes right after its first swap ("presented", "# first frame presented")
//   played-frame  the game's page (?trace) played into level 1 by touch, as a player does:
//                 the calendar's cross, Tap to Start, and the scissor 60 frames later; the
//                 time of each frame's work on the page's main thread (Emscripten's frame
//                 callback, from its start to its end: the game's frame with its drawing
//                 handed to WebGL) while the state is GameInProgress, up to the win
//   screenshot PNG  the game's page as a phone shows it (360 x 640 points, twice the
//                 pixels), level 1 in play after the calendar's cross and Tap to Start,
//                 saved as PNG (scripts/web-screenshot, for the README)
//   quit
// The files are served from BUILD_WEB on 127.0.0.1 by this process itself. Headless
// Chromium draws WebGL 2 with SwiftShader, on the processor, as the tests do.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const readline = require("readline");
const zlib = require("zlib");
const [playwrightPath, chromiumPath, webFolder] = process.argv.slice(2);
const webDir = path.resolve(webFolder);
const { chromium } = require(playwrightPath);

const kTypes = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                 ".data": "application/octet-stream", ".json": "application/json",
                 ".webmanifest": "application/manifest+json", ".png": "image/png", ".svg": "image/svg+xml",
                 ".css": "text/css" };
const kStepTimeout = 120000;  // SwiftShader draws slowly; a step that takes this long has failed

// The files the page loads: everything the build leaves beside it that a browser fetches,
// not the build's own (CMake's files, the libraries, the Node.js program).
function PageFiles() {
  return fs.readdirSync(webDir).filter((name) => {
    const file = path.join(webDir, name);
    if (!fs.statSync(file).isFile()) return false;
    if (name.startsWith("bobbin-node") || name === "node_environment.js" || name === "compile_commands.json")
      return false;
    return path.extname(name) in kTypes;
  }).sort();
}

function Sizes() {
  const files = {};
  let raw = 0, gzip = 0, brotli = 0;
  for (const name of PageFiles()) {
    const bytes = fs.readFileSync(path.join(webDir, name));
    const entry = {
      raw: bytes.length,
      gzip: zlib.gzipSync(bytes, { level: 9 }).length,
      brotli: zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                                                          [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }).length,
    };
    files[name] = entry;
    raw += entry.raw;
    gzip += entry.gzip;
    brotli += entry.brotli;
  }
  return { files, raw, gzip, brotli };
}

function Serve() {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    let file = path.resolve(webDir, "." + decodeURIComponent(url.pathname));
    if (!file.startsWith(webDir + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, "index.html");
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { "Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
                                "Cache-Control": "no-cache" });
      response.end(bytes);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// A page of its own in a fresh context at 270 x 480 points, twice the pixels: a canvas of
// 540 x 960, the desktop window's size. `lines` gets its console lines.
async function OpenPage(browser, lines) {
  const context = await browser.newContext({ viewport: { width: 270, height: 480 }, deviceScaleFactor: 2,
                                             hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const waiters = [];
  page.on("console", (message) => {
    lines.push({ text: message.text(), at: Date.now() });
    for (const waiter of waiters.splice(0)) waiter();
  });
  page.on("pageerror", (error) => lines.push({ text: "page error: " + error.message, at: Date.now() }));
  // Resolves with the index after the first line equal to `text` from line `from`, and its time.
  page.lineAfter = async (from, text) => {
    const deadline = Date.now() + kStepTimeout;
    for (;;) {
      const at = lines.findIndex((line, i) => i >= from && line.text === text);
      if (at >= 0) return { next: at + 1, at: lines[at].at };
      if (Date.now() > deadline)
        throw new Error("no line \"" + text + "\"; the page said:\n" + lines.map((l) => l.text).join("\n"));
      await new Promise((resolve) => {
        waiters.push(resolve);
        setTimeout(resolve, 1000);
      });
    }
  };
  return { context, page };
}

async function TimeToLine(browser, url, text) {
  const lines = [];
  const { context, page } = await OpenPage(browser, lines);
  try {
    const start = Date.now();
    await page.goto(url, { waitUntil: "commit" });
    const { at } = await page.lineAfter(0, text);
    return at - start;
  } finally {
    await context.close();
  }
}

async function FirstFrame(browser, base) {
  const bareMs = await TimeToLine(browser, base + "bare/index.html", "presented");
  const gameMs = await TimeToLine(browser, base + "index.html?trace", "# first frame presented");
  return { bareMs, gameMs };
}

async function PlayedFrame(browser, base) {
  const lines = [];
  const { context, page } = await OpenPage(browser, lines);
  try {
    const frames = (count) => page.evaluate((n) => new Promise((resolve) => {
      const next = () => (n-- > 0 ? requestAnimationFrame(next) : resolve());
      next();
    }), count);
    async function pointOf([fx, fy]) {
      const box = await page.locator("#canvas").boundingBox();
      return { x: box.x + fx * box.width, y: box.y + fy * box.height };
    }
    const cdp = await context.newCDPSession(page);
    async function touch(place) {
      const { x, y } = await pointOf(place);
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
      await frames(2);
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await frames(2);
    }
    await page.goto(base + "index.html?trace");
    let step = await page.lineAfter(0, "# first frame presented");
    await frames(40);
    await touch([0.889, 0.276]);  // the daily calendar's cross
    await frames(40);
    // From here each frame's work is timed; the page's own state line says which are in play.
    await page.evaluate(() => {
      window.frameTimes = [];
      let start = 0;
      Module.preMainLoop = () => { start = performance.now(); };
      Module.postMainLoop = () => { window.frameTimes.push([start, performance.now() - start]); };
    });
    await touch([0.5, 0.92]);  // Tap to Start
    step = await page.lineAfter(step.next, "# state GameInProgress");
    const inPlay = await page.evaluate(() => performance.now());
    await frames(60);
    await touch([0.5, 0.62]);  // the scissor
    step = await page.lineAfter(step.next, "# state Win");
    const won = await page.evaluate(() => performance.now());
    const times = (await page.evaluate(() => window.frameTimes))
      .filter(([start]) => start >= inPlay && start < won).map(([, ms]) => ms).sort((a, b) => a - b);
    if (times.length === 0) throw new Error("no frames timed in play");
    const mean = times.reduce((sum, ms) => sum + ms, 0) / times.length;
    return { frames: times.length, medianMs: times[Math.floor(times.length / 2)], meanMs: mean,
             slowestMs: times[times.length - 1] };
  } finally {
    await context.close();
  }
}

async function Screenshot(browser, base, file) {
  const lines = [];
  const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2,
                                             hasTouch: true, isMobile: true });
  const page = await context.newPage();
  page.on("console", (message) => lines.push(message.text()));
  try {
    const frames = (count) => page.evaluate((n) => new Promise((resolve) => {
      const next = () => (n-- > 0 ? requestAnimationFrame(next) : resolve());
      next();
    }), count);
    const cdp = await context.newCDPSession(page);
    async function touch([fx, fy]) {
      const box = await page.locator("#canvas").boundingBox();
      const x = box.x + fx * box.width, y = box.y + fy * box.height;
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
      await frames(2);
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await frames(2);
    }
    await page.goto(base + "index.html?trace");
    const deadline = Date.now() + kStepTimeout;
    const until = async (text) => {
      while (!lines.includes(text)) {
        if (Date.now() > deadline) throw new Error("no line \"" + text + "\"");
        await frames(5);
      }
    };
    await until("# first frame presented");
    await frames(40);
    await touch([0.889, 0.276]);  // the daily calendar's cross
    await frames(40);
    await touch([0.5, 0.92]);  // Tap to Start
    await until("# state GameInProgress");
    await frames(90);
    await page.screenshot({ path: file });
    return { written: file };
  } finally {
    await context.close();
  }
}

async function main() {
  const server = await Serve();
  const base = "http://127.0.0.1:" + server.address().port + "/";
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic"],
  });
  const answer = (object) => process.stdout.write(JSON.stringify(object) + "\n");
  try {
    for await (const line of readline.createInterface({ input: process.stdin })) {
      const command = line.trim();
      if (command === "quit") break;
      try {
        if (command === "sizes") answer(Sizes());
        else if (command === "first-frame") answer(await FirstFrame(browser, base));
        else if (command === "played-frame") answer(await PlayedFrame(browser, base));
        else if (command.startsWith("screenshot ")) answer(await Screenshot(browser, base, command.slice(11)));
        else answer({ error: "unknown command " + command });
      } catch (error) {
        answer({ error: String(error.message || error) });
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  process.stdout.write(JSON.stringify({ error: String(error.message || error) }) + "\n");
  process.exitCode = 1;
});
