// node take_shots.mjs CHROMIUM PAGE FILE FRAGMENT [FILE FRAGMENT]...
//
// Takes a screenshot of PAGE#FRAGMENT into each FILE (PNG, 848 x 600), all with one headless
// Chromium: starting the browser costs seconds, a page a fraction of one. Each FILE is printed
// on a line of its own once it is written, so that a checker can start on it. The browser is driven
// over its DevTools pipe (devtools.mjs). A page is taken once its title shows that it has started
// ("Practice - ..."); its screens are frozen from then on, so nothing moves after that.

import { writeFileSync } from "node:fs";
import { startChromium } from "./devtools.mjs";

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

const browser = startChromium(chromium, kWidth, kHeight, "take_shots");
process.stdout.on("error", (e) => browser.finish(1, `cannot name the pictures taken: ${e.message}`));

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function takeShot({ file, fragment }) {
  const url = `${page}#${fragment}`;
  const tab = await browser.open(url);
  const call = tab.call;
  const deadline = Date.now() + kStartSeconds * 1000;
  let title = "";
  for (;;) {
    title = await tab.title();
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
  await tab.close();
}

async function main() {
  let next = 0;
  const worker = async () => {
    while (next < shots.length) await takeShot(shots[next++]);
  };
  await Promise.all(Array.from({ length: Math.min(kPagesAtOnce, shots.length) }, worker));
}

main().then(() => browser.finish(0), (e) => browser.finish(1, e.message));
