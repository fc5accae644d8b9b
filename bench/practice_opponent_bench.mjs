// node bench/practice_opponent_bench.mjs [GAMES]: how fast the practice page's fair opponent
// (practice/opponent.js) is on the full word list, in node: the time to build its trie, the time
// of each turn over GAMES greedy games (default 20; median, 95th percentile, slowest) and the
// slowest kind of turn, a rack with both blanks on an open board, at each level. The page's
// opponent is JavaScript, so this benchmark runs in node beside the Google Benchmark programs.

import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import vm from "node:vm";

const games = Number(process.argv[2] || 20);
const practice = join(dirname(fileURLToPath(import.meta.url)), "..", "practice");
const scope = {};
scope.window = scope;
vm.createContext(scope);
for (const file of ["words/full.js", "rules.js", "opponent.js"]) vm.runInContext(readFileSync(join(practice, file), "utf8"), scope);
const R = scope.PracticeRules, O = scope.PracticeOpponent;

const ms = (start) => performance.now() - start;
let start = performance.now();
const words = R.decodeWords(scope.PRACTICE_WORDS_FULL);
const decoded = ms(start);
start = performance.now();
const trie = O.wordTrie(words);
console.log(`practice opponent: ${words.size} words decoded in ${decoded.toFixed(0)} ms, their trie ` +
            `(${trie.first.length} nodes) built in ${ms(start).toFixed(0)} ms`);

const times = [];
for (let seed = 1; seed <= games; ++seed) {
  const game = { board: new Array(225).fill(null), bag: R.standardBag(seed), words, trie };
  const racks = [[], []];
  const random = R.mulberry32(seed);
  for (let side = 0, scoreless = 0; scoreless < 6; side = 1 - side) {
    game.rack = racks[side];
    while (game.rack.length < 7 && game.bag.length) game.rack.push(game.bag.shift());
    start = performance.now();
    const action = O.turn(game, "greedy", random);
    times.push(ms(start));
    scoreless = action.kind === "play" ? 0 : scoreless + 1;
    if (!game.bag.length && !game.rack.length) break;
  }
}
times.sort((a, b) => a - b);
const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))].toFixed(1);
console.log(`practice opponent: ${times.length} turns of ${games} greedy games: median ${at(0.5)} ms, ` +
            `95th percentile ${at(0.95)} ms, slowest ${at(1)} ms`);

for (const level of O.LEVELS) {
  const board = new Array(225).fill(null);
  [..."rainbow"].forEach((ch, k) => { board[R.idx(7, 4 + k)] = ch; });
  const best = [];
  for (let run = 0; run < 3; ++run) {
    start = performance.now();
    O.turn({ board: [...board], rack: [..."??estra"], bag: [..."eeeeeee"], words, trie }, level, R.mulberry32(run));
    best.push(ms(start));
  }
  console.log(`practice opponent: ${level}, rack ??ESTRA beside RAINBOW: best of 3 ${Math.min(...best).toFixed(0)} ms`);
}
