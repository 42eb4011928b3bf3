// The browser build in headless Chromium (run by scripts/web-test against a page it serves):
//   1. a fresh browser profile: the first frames show the terms panel, its Accept button
//      drawn where the UI says it is; a click on the terms link opens a new tab; a mouse
//      click on Accept (the mouse is the finger) accepts the terms, the game begins and its
//      sound runs;
//   2. the bot plays (?autoplay&seed=N&seconds=S&fixed) and the page prints the run's summary
//      line to the console, with launches made, and writes the saved game through: the
//      preference store and the analytics lines are in the page's storage, and the return
//      invitations wait on the page's timers;
//   3. a reload continues that game: no terms panel, the score and best score kept; the
//      canvas follows the window when it narrows;
//   4. a touch on the lane launches a cube (touches are the finger too); the bot plays on in a
//      tab that is then closed: a new tab of the same browser profile has the game it left;
//   5. a browser without IndexedDB plays all the same and says once that nothing is kept.
// Before that, the page server's answers are checked.
// Usage: node web/web-test.mjs URL CHROMIUM PLAYWRIGHT_CORE_FOLDER. Every wait is bounded;
// the first failure ends the test with a line saying what was expected.
import path from "node:path";
import { pathToFileURL } from "node:url";
import zlib from "node:zlib";

const [url, chromiumPath, playwrightFolder] = process.argv.slice(2);
const { chromium } = await import(pathToFileURL(path.join(playwrightFolder, "index.mjs")).href);
const seed = 5;
const botSeconds = 20;
const waitLimit = 60000;

function fail(message) {
  console.error(`web-test: FAILED: ${message}`);
  process.exit(1);
}

function check(condition, message) {
  if (!condition) {
    fail(message);
  }
}

// The RGBA pixels of a PNG screenshot (8-bit RGB or RGBA, not interlaced, as Chromium writes).
function decodePng(buffer) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("latin1", at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      check(body[8] === 8 && (body[9] === 2 || body[9] === 6) && body[12] === 0, "an unexpected PNG format");
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  const line = Buffer.alloc(stride);
  const previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? line[x - channels] : 0;
      const up = previous[x];
      const upLeft = x >= channels ? previous[x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      line[x] = (value + predicted) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      for (let c = 0; c < 4; ++c) {
        pixels[(y * width + x) * 4 + c] = c < channels ? line[x * channels + c] : 255;
      }
    }
    line.copy(previous);
  }
  return { width, height, pixels };
}

async function state(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module.tesselReady) {
      return null;
    }
    return JSON.parse(UTF8ToString(Module._tessel_web_state()));
  });
}

async function waitForState(page, what, predicate) {
  const until = Date.now() + waitLimit;
  let last = null;
  while (Date.now() < until) {
    last = await state(page);
    if (last && predicate(last)) {
      return last;
    }
    await page.waitForTimeout(100);
  }
  fail(`${what}; the page's state was ${JSON.stringify(last)}`);
}

// Until every change to the saved game has reached the browser's database.
async function waitForStorage(page, minimumWrites) {
  const until = Date.now() + waitLimit;
  let storage = null;
  while (Date.now() < until) {
    storage = await page.evaluate(() => {
      const s = Module.tesselStorage;
      return s && { loaded: s.loaded, syncing: s.syncing || s.writing > 0, dirty: s.dirty, writes: s.writes, errors: s.errors };
    });
    check(!storage || storage.errors === 0, "the browser's storage reported an error");
    if (storage && storage.loaded && !storage.syncing && !storage.dirty && storage.writes >= minimumWrites) {
      return storage;
    }
    await page.waitForTimeout(100);
  }
  fail(`the saved game was not written through; storage ${JSON.stringify(storage)}`);
}

// The canvas point (CSS pixels of the page) of a point in drawable pixels from the bottom-left.
async function pagePoint(page, drawable) {
  return page.evaluate(([x, y]) => {
    const canvas = Module.canvas;
    const box = canvas.getBoundingClientRect();
    return { x: box.left + (x * box.width) / canvas.width, y: box.top + box.height - (y * box.height) / canvas.height };
  }, drawable);
}

async function openPage(context, query, lines) {
  const page = await context.newPage();
  page.on("console", (message) => {
    lines.push(message.text());
    if (process.env.TESSEL_WEB_TEST_VERBOSE) {
      console.log(`  page: ${message.text()}`);
    }
  });
  page.on("pageerror", (error) => fail(`the page threw: ${error.message}`));
  await page.goto(url + query);
  return page;
}

// The page server: the .wasm goes out as such (browsers compile it while it loads), and no
// address reaches outside the served folder.
{
  const wasm = await fetch(new URL("tessel.wasm", url));
  check(wasm.status === 200 && wasm.headers.get("content-type") === "application/wasm",
    `tessel.wasm came as ${wasm.status} ${wasm.headers.get("content-type")}`);
  await wasm.arrayBuffer();
  for (const outside of ["%2e%2e/%2e%2e/etc/passwd", "..%2f..%2fetc%2fpasswd", "%2e%2e%5cserve.mjs"]) {
    const answer = await fetch(url + outside);
    const body = await answer.text();
    check(answer.status === 403 || answer.status === 404, `${outside} was answered with ${answer.status}`);
    check(!body.includes("root:"), `${outside} gave a file from outside the page's folder`);
  }
}

// Playwright's calls into the page count as the player's gestures, so whether the sound waits
// for the first one cannot be seen here; that it runs after the first clicks can.
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync"];
const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args, timeout: waitLimit });
try {
  // A new context is a fresh profile: empty storage, terms not yet accepted.
  const context = await browser.newContext({ viewport: { width: 450, height: 800 }, hasTouch: true });

  console.log("web-test: the first frame shows the terms panel; a click on Accept starts the game");
  let lines = [];
  let page = await openPage(context, "", lines);
  const first = await waitForState(page, "the terms panel's Accept button to be shown", (s) => s.frames >= 2 && s.acceptTerms);
  check(!first.playing, "the game began before the terms were accepted");
  const shot = decodePng(await page.screenshot());
  const accept = await pagePoint(page, first.acceptTerms);
  const colour = (x, y) => {
    const i = (Math.round(y) * shot.width + Math.round(x)) * 4;
    return [shot.pixels[i], shot.pixels[i + 1], shot.pixels[i + 2]];
  };
  const background = colour(2, 2);
  const button = colour(accept.x, accept.y);
  const distance = Math.abs(button[0] - background[0]) + Math.abs(button[1] - background[1]) + Math.abs(button[2] - background[2]);
  check(distance > 120, `no button is drawn at the Accept button's place (${button} against the background ${background})`);
  const colours = new Set();
  for (let i = 0; i < shot.pixels.length; i += 4 * 97) {
    colours.add((shot.pixels[i] << 16) | (shot.pixels[i + 1] << 8) | shot.pixels[i + 2]);
  }
  check(colours.size > 20, `the frame looks empty (${colours.size} colours)`);
  // The terms link opens in a new tab of the browser (window.open).
  const link = await pagePoint(page, first.termsLink);
  const [opened] = await Promise.all([context.waitForEvent("page", { timeout: waitLimit }), page.mouse.click(link.x, link.y)]);
  // The machine may have no network: the tab's own address may be an error page.
  check(lines.some((line) => /Link opened in the browser: https?:\/\/\S+/.test(line)),
    `the terms link opened a tab at ${opened.url()}, but the page did not say what it opened`);
  await opened.close();
  await page.mouse.click(accept.x, accept.y);
  await waitForState(page, "the game to begin after the click on Accept", (s) => s.playing && !s.acceptTerms);
  const audioAfter = await page.evaluate(() => Module.SDL2.audioContext.state);
  check(audioAfter === "running", `after the first clicks the page's sound is ${audioAfter}, not running`);
  await waitForStorage(page, 1);
  await page.close();

  console.log(`web-test: the bot plays ${botSeconds} s (seed ${seed}) and the page prints its summary line`);
  lines = [];
  page = await openPage(context, `?autoplay&seed=${seed}&seconds=${botSeconds}&fixed`, lines);
  await waitForState(page, "the bot's run to end", (s) => s.finished);
  const summaryLine = lines.find((line) => line.startsWith("{") && line.includes('"launches"'));
  check(summaryLine, `no summary line on the console; it had:\n${lines.join("\n")}`);
  const summary = JSON.parse(summaryLine);
  console.log(`web-test: summary ${summaryLine}`);
  check(summary.launches > 0 && summary.score > 0, "the bot launched nothing or scored nothing");
  check(Math.abs(summary.seconds - botSeconds) < 0.1, `the run lasted ${summary.seconds} s of game time`);
  check(lines.some((line) => /^tessel: 10 s: score \d+/.test(line)), "the bot's run said nothing of how it fared after 10 s");
  const ran = await state(page);
  console.log(`web-test: the longest frame took ${ran.longestFrameMs} ms (the sounds are made in the first ones)`);
  await waitForStorage(page, 1);
  // Leaving the game (the end of the run) invites the player back: page timers hold them.
  const invitations = await page.evaluate(() => Module.tesselNotifications.pending());
  check(invitations > 0, "no return invitation was scheduled when the run ended");
  // Analytics lines are written at pauses (the end of the run is one).
  const files = await page.evaluate(() => Module.FS.readdir("/tessel"));
  check(files.includes("prefs.db") && files.includes("analytics.jsonl"),
    `the page's storage holds ${files.join(", ")}; the preference store and the analytics lines belong there`);
  await page.close();

  console.log("web-test: a reload continues the saved game");
  lines = [];
  page = await openPage(context, "", lines);
  const restored = await waitForState(page, "the saved game to be back", (s) => s.frames >= 30 && s.playing);
  check(!restored.acceptTerms, "the terms panel came back after a reload");
  // A restored field may merge two cubes saved at rest side by side in its first frames.
  check(restored.score >= summary.score && restored.bestScore >= summary.bestScore,
    `the reloaded game has score ${restored.score} (best ${restored.bestScore}); the run ended with ${summary.score} (best ${summary.bestScore})`);
  check(restored.cubes > 0, "the reloaded lane is empty");

  // The canvas follows the browser window, keeping the portrait shape.
  await page.setViewportSize({ width: 300, height: 700 });
  const resized = await waitForState(page, "the canvas to follow a narrower window", (s) => s.width === 300);
  check(resized.height === 533, `a 300 px wide window gave a ${resized.width} x ${resized.height} canvas`);

  console.log("web-test: a touch on the lane launches a cube");
  const ready = await waitForState(page, "a cube ready to launch", (s) => s.frames >= 120);
  const lane = await pagePoint(page, [ready.width / 2, ready.height * 0.25]);
  let launched = null;
  for (let attempt = 0; attempt < 5 && !launched; ++attempt) {
    await page.touchscreen.tap(lane.x, lane.y);
    await page.waitForTimeout(1500);
    const now = await state(page);
    if (now.launches > ready.launches) {
      launched = now;
    }
  }
  check(launched, "five taps on the lane launched no cube");
  await page.close();

  // Nothing of a game in progress is saved until the player leaves: closing the tab (a real
  // close, with its pagehide) must save it and get it into the database before it goes.
  console.log("web-test: the bot plays on in a new tab, which is closed in the middle of its game");
  lines = [];
  page = await openPage(context, `?autoplay&seed=${seed + 1}`, lines);
  const start = await waitForState(page, "the bot's tab to begin", (s) => s.frames >= 30 && s.playing);
  const left = await waitForState(page, "the bot to launch three cubes", (s) => s.launches >= start.launches + 3);
  await page.close();
  lines = [];
  page = await openPage(context, "", lines);
  const back = await waitForState(page, "the game left in the closed tab", (s) => s.frames >= 30 && s.playing);
  check(!back.acceptTerms, "the terms panel came back after the tab was closed");
  check(back.score >= left.score && back.bestScore >= left.bestScore,
    `the new tab has score ${back.score} (best ${back.bestScore}); the closed one had ${left.score} (best ${left.bestScore})`);
  check(back.score !== start.score || back.cubes !== start.cubes,
    `the new tab has the field the closed one began with (score ${start.score}, ${start.cubes} cubes)`);
  await page.close();
  await context.close();

  console.log("web-test: a browser without IndexedDB still plays, and says the game is not kept");
  const bare = await browser.newContext({ viewport: { width: 450, height: 800 } });
  await bare.addInitScript(() => Object.defineProperty(window, "indexedDB", { get: () => undefined, configurable: true }));
  lines = [];
  page = await openPage(bare, "", lines);
  const plain = await waitForState(page, "the terms panel without storage", (s) => s.frames >= 2 && s.acceptTerms);
  const plainAccept = await pagePoint(page, plain.acceptTerms);
  await page.mouse.click(plainAccept.x, plainAccept.y);
  await waitForState(page, "the game to begin without storage", (s) => s.playing && s.frames >= 60);
  const said = lines.filter((line) => line.includes("offers no IndexedDB storage"));
  check(said.length === 1, `the page said ${said.length} times that the game is not kept`);
  await page.close();
  await bare.close();
  console.log("web-test: passed");
} finally {
  await browser.close();
}
