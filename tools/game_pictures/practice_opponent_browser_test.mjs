// node practice_opponent_browser_test.mjs CHROMIUM SOURCE_ROOT: the practice page's default game
// against #opponent=greedy in headless Chromium (devtools.mjs), the player passing every turn
// with the mouse, to the end of the game. Every move of the opponent must be a word of the full
// list, the opponent's score the sum of its moves, the game lost and the tally's spread its
// final difference. How long the opponent took past its four seconds of thought is printed.

import { readFileSync } from "node:fs";
import vm from "node:vm";
import { startChromium } from "./devtools.mjs";

const [chromium, root] = process.argv.slice(2);
if (!chromium || !root) {
  console.error("usage: node practice_opponent_browser_test.mjs CHROMIUM SOURCE_ROOT");
  process.exit(2);
}

const scope = {};
scope.window = scope;
vm.createContext(scope);
for (const file of ["words/full.js", "rules.js"]) vm.runInContext(readFileSync(`${root}/practice/${file}`, "utf8"), scope);
const words = scope.PracticeRules.decodeWords(scope.PRACTICE_WORDS_FULL);

const kThink = 4000;  // the default game's opponent thinks this long, in ms of board time
const PASS = [34, 548];
// The default game's screens that come after a number of moves, and the button that leaves each.
const BUTTONS = { 2: [288, 354], 4: [309, 530], 6: [424, 245] };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const browser = startChromium(chromium, 848, 600, "practice_opponent_browser_test");
const problems = [];

async function main() {
  const tab = await browser.open(`file://${root}/practice/index.html#opponent=greedy&tally=1`);
  const click = async ([x, y]) => {
    for (const type of ["mouseMoved", "mousePressed", "mouseReleased"])
      await tab.call("Input.dispatchMouseEvent", { type, x, y, button: type === "mouseMoved" ? "none" : "left", clickCount: 1 });
  };
  // The next title unlike `before`, within `seconds`.
  const nextTitle = async (before, seconds) => {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      const title = await tab.title();
      if (title !== before && title.startsWith("Practice - ")) return title;
      if (Date.now() > deadline) throw new Error(`the title stayed "${before}" for ${seconds} s`);
      await sleep(20);
    }
  };
  const leaveScreen = async (title) => {
    const shown = / screen (\d) shown - /.exec(title);
    if (!shown) return title;
    await click(BUTTONS[shown[1]]);
    return nextTitle(title, 10);
  };

  let title = await nextTitle("", 30);
  if (!title.includes("game 1 started, your turn")) throw new Error(`the page started with "${title}"`);
  let opponentScore = 0, moves = 0, slowest = 0;
  while (!title.includes("game over")) {
    if (moves > 60) throw new Error("no end after 60 moves");
    await click(PASS);
    title = await leaveScreen(await nextTitle(title, 10));
    const passed = Date.now();
    title = await nextTitle(title, 30);
    slowest = Math.max(slowest, Date.now() - passed - kThink);
    const played = /Marigold played (\S+) for (\d+)/.exec(title);
    if (played) {
      ++moves;
      opponentScore += Number(played[2]);
      if (!words.has(played[1].toLowerCase())) problems.push(`${played[1]} is not on the list`);
    } else if (!/Marigold (exchanged \d+ tiles?|passed)/.test(title)) {
      problems.push(`not the opponent's move: "${title}"`);
    }
    const scores = /you (-?\d+) : (-?\d+) opp/.exec(title);
    if (!title.includes("game over") && Number(scores[2]) !== opponentScore) problems.push(`the scores do not add up: "${title}"`);
    title = await leaveScreen(title);
  }
  const end = /game over: you lost - you (-?\d+) : (\d+) opp - tally: played 0, .*, games 1 \(last -?\d+ : \d+\), won 0, lost 1, spread (-?\d+)$/.exec(title);
  if (!end) problems.push(`the game was not lost: "${title}"`);
  else if (Number(end[3]) !== Number(end[1]) - Number(end[2])) problems.push(`the spread is not the difference: "${title}"`);
  if (moves < 10) problems.push(`only ${moves} words played`);
  console.log(`the opponent played ${moves} words; the game ended "${title}"; its slowest turn took ` +
              `${(slowest / 1000).toFixed(2)} s past its thought (page steps of 0.1 s included)`);
}

main().then(() => {
  for (const problem of problems) console.log(`FAIL  ${problem}`);
  console.log(problems.length ? `${problems.length} checks failed` : "all checks hold");
  browser.finish(problems.length ? 1 : 0);
}, (e) => browser.finish(1, e.message));
