// Headless Chromium driven over its DevTools pipe (file descriptors 3 and 4, messages ended by
// a NUL byte), which needs no WebSocket client and no port; for the tools and tests that open
// the practice page in a real browser.
//
//   const browser = startChromium(CHROMIUM, WIDTH, HEIGHT, onFailure);
//   const page = await browser.open(URL);   // a new tab: page.call(method, params), page.close()
//   browser.finish(code, message);           // ends the browser and the process
// onFailure(message) is called if the browser cannot start or ends early.

import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export function startChromium(chromium, width, height, tool) {
  const profile = mkdtempSync(join(tmpdir(), "tw-chromium-"));
  const browser = spawn(chromium, [
    "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--force-device-scale-factor=1",
    `--user-data-dir=${profile}`, `--window-size=${width},${height}`, "--remote-debugging-pipe",
    "--no-first-run", "--no-default-browser-check", "about:blank",
  ], { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
  let browserLog = "";
  browser.stdio[2].on("data", (d) => { browserLog = (browserLog + d).slice(-4000); });

  let finished = false;
  function finish(code, message) {
    if (finished) return;
    finished = true;
    browser.removeAllListeners("exit");
    if (message) console.error(`${tool}: ${message}`);
    if (code !== 0 && browserLog) console.error(`${tool}: the browser's last words:\n${browserLog}`);
    browser.kill();
    // The browser writes into its profile until it has gone.
    const done = () => { rmSync(profile, { recursive: true, force: true }); process.exit(code); };
    if (browser.exitCode !== null) done();
    else { browser.once("exit", done); setTimeout(done, 5000).unref(); }
  }
  browser.on("error", (e) => finish(1, `cannot start ${chromium}: ${e.message}`));
  browser.on("exit", (code, signal) => finish(1, `${chromium} ended early (${signal || code})`));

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

  // A new tab of width x height showing `url`.
  async function open(url) {
    const { targetId } = await send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
    const call = (method, params) => send(method, params, sessionId);
    await call("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile: false });
    await call("Page.navigate", { url });
    return {
      call,
      title: async () => (await call("Runtime.evaluate", { expression: "document.title", returnByValue: true })).result.value || "",
      close: () => send("Target.closeTarget", { targetId }),
    };
  }

  return { open, finish };
}
