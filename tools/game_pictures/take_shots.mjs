// node take_shots.mjs CHROMIUM PAGE FILE FRAGMENT [FILE FRAGMENT]...
//
// Takes a screenshot of PAGE#FRAGMENT into each FILE (PNG, 848 x 600), all with one headless
// Chromium: starting the browser costs seconds, a page a fraction of one. Each FILE is printed
// on a line of its own once it is written, so that a checker can start on it. The browser is driven
// over its DevTools pipe (file descriptors 3 and 4, messages ended by a NUL byte), which needs
// no WebSocket client and no port. A page is taken once its title shows that it has started
// ("Practice - ..."); its screens are frozen from then on, so nothing moves after that.

import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const [chromium, page, ...rest] = process.argv.slice(2);
if (!chromium || !page || rest.length === 0 || rest.length % 2 !== 0) {
  console.error("usage: node take_shots.mjs CHROMIUM PAGE FILE FRAGMENT [FILE FRAGMENT]...");
  process.exit(2);
}
const shots = [];
for (let i = 0; i < rest.length; i += 2) shots.push({ file: rest[i], fragment: rest[i + 1] });

const kWidth = 848, kHeight = 600;
const kPagesAtOnce = 3;
const kStartSeconds = 30;

const profile = mkdtempSync(join(tmpdir(), "tw-shots-"));
const browser = spawn(chromium, [
  "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--force-device-scale-factor=1",
  `--user-data-dir=${profile}`, `--window-size=${kWidth},${kHeight}`, "--remote-debugging-pipe",
  "--no-first-run", "--no-default-browser-check", "about:blank",
], { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
let browserLog = "";
browser.stdio[2].on("data", (d) => { browserLog = (browserLog + d).slice(-4000); });

let finished = false;
function finish(code, message) {
  if (finished) return;
  finished = true;
  if (message) console.error(`take_shots: ${message}`);
  if (code !== 0 && browserLog) console.error(`take_shots: the browser's last words:\n${browserLog}`);
  browser.kill();
  // The browser writes into its profile until it has gone.
  const done = () => { rmSync(profile, { recursive: true, force: true }); process.exit(code); };
  if (browser.exitCode !== null) done();
  else { browser.once("exit", done); setTimeout(done, 5000).unref(); }
}
browser.on("error", (e) => finish(1, `cannot start ${chromium}: ${e.message}`));
browser.on("exit", (code, signal) => finish(1, `${chromium} ended early (${signal || code})`));
process.stdout.on("error", (e) => finish(1, `cannot name the pictures taken: ${e.message}`));

// ---- The DevTools protocol -----------------------------------------------------------------

let nextId = 1;
const waiting = new Map();
const toBrowser = browser.stdio[3];
let pending = Buffer.alloc(0);
browser.stdio[4].on("data", (chunk) => {
  pending = Buffer.concat([pending, chunk]);
  for (let end; (end = pending.indexOf(0)) >= 0; pending = pending.subarray(end + 1)) {
    const message = JSON.parse(pending.subarray(0, end).toString("utf8"));
    const waiter = message.id !== undefined && waiting.get(message.id);
    if (!waiter) continue;
    waiting.delete(message.id);
    if (message.error) waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
    else waiter.resolve(message.result);
  }
});

function send(method, params = {}, sessionId = undefined) {
  const id = nextId++;
  toBrowser.write(JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) }) + "\0");
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject, method }));
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function takeShot({ file, fragment }) {
  const url = `${page}#${fragment}`;
  const { targetId } = await send("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
  const call = (method, params) => send(method, params, sessionId);
  await call("Emulation.setDeviceMetricsOverride", { width: kWidth, height: kHeight, deviceScaleFactor: 1, mobile: false });
  await call("Page.navigate", { url });
  const deadline = Date.now() + kStartSeconds * 1000;
  let title = "";
  for (;;) {
    title = (await call("Runtime.evaluate", { expression: "document.title", returnByValue: true })).result.value || "";
    if (title.startsWith("Practice - ")) break;
    if (Date.now() > deadline) throw new Error(`${url} did not start in ${kStartSeconds} s (title "${title}")`);
    await sleep(20);
  }
  if (title.startsWith("Practice - error")) throw new Error(`${url}: ${title}`);
  // Two animation frames: the canvas drawn at the start has reached the screen.
  await call("Runtime.evaluate", {
    expression: "new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))",
    awaitPromise: true,
  });
  const { data } = await call("Page.captureScreenshot", { format: "png" });
  writeFileSync(file, Buffer.from(data, "base64"));
  process.stdout.write(file + "\n");
  await send("Target.closeTarget", { targetId });
}

async function main() {
  let next = 0;
  const worker = async () => {
    while (next < shots.length) await takeShot(shots[next++]);
  };
  await Promise.all(Array.from({ length: Math.min(kPagesAtOnce, shots.length) }, worker));
}

main().then(() => {
  browser.removeAllListeners("exit");
  finish(0);
}, (e) => finish(1, e.message));
