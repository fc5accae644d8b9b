// node practice_opponent_test.mjs SOURCE_ROOT: the practice page's fair opponent (opponent.js).
// Its search finds exactly the plays a brute force finds over the same word list, each scored
// as the page's own judge scores it; whole games between its levels keep every tile (bag,
// racks and board always hold the hundred), lay only tiles of the rack and draw after each
// play; it exchanges or passes when stuck; the levels choose as they say; and the page plays it
// from #opponent=greedy, its results in the tally.

import { readFileSync } from "node:fs";
import vm from "node:vm";
import { openPage, PASS } from "./practice_page.mjs";

const root = process.argv[2];
if (!root) {
  console.error("usage: node practice_opponent_test.mjs SOURCE_ROOT");
  process.exit(2);
}

const scope = { console };
scope.window = scope;
vm.createContext(scope);
for (const file of ["words/full.js", "rules.js", "opponent.js"])
  vm.runInContext(readFileSync(`${root}/practice/${file}`, "utf8"), scope);
const R = scope.PracticeRules, O = scope.PracticeOpponent;
const fullWords = R.decodeWords(scope.PRACTICE_WORDS_FULL);
const fullTrie = O.wordTrie(fullWords);

let failures = 0;
function check(what, ok, detail) {
  if (!ok) ++failures;
  console.log(`${ok ? "ok  " : "FAIL"}  ${what}${ok ? "" : `: ${detail}`}`);
}

// A play as text: its cells and tiles, in cell order ("112a 113B": a tile A on cell 112, a
// blank as B on 113).
const playKey = (cells) => cells.map(([i, ch]) => [i, ch]).sort((a, b) => a[0] - b[0]).map(([i, ch]) => i + ch).join(" ");
const tileOf = (ch) => (R.isBlank(ch) ? "?" : ch);
const sorted = (tiles) => [...tiles].sort().join("");
const judge = (board, cells, words) => R.evaluate(board, new Map(cells.map(([i, ch]) => [i, { ch }])), words);

// Every play `rack` makes on `board`, found the slow way: each word of the list at every place
// across and down, the tiles it needs taken from the rack (blanks standing in for any letter,
// every way they can), kept when the page's judge accepts the tiles laid. key -> score.
function bruteForce(board, rack, words) {
  const found = new Map();
  for (const word of words) {
    for (const [dr, dc] of [[0, 1], [1, 0]]) {
      for (let r = 0; r + dr * (word.length - 1) < 15; ++r) {
        for (let c = 0; c + dc * (word.length - 1) < 15; ++c) {
          if (R.onBoard(r - dr, c - dc) && board[R.idx(r - dr, c - dc)]) continue;
          const er = r + dr * word.length, ec = c + dc * word.length;
          if (R.onBoard(er, ec) && board[R.idx(er, ec)]) continue;
          const needed = [];
          let fits = true;
          for (let k = 0; k < word.length && fits; ++k) {
            const i = R.idx(r + dr * k, c + dc * k);
            if (!board[i]) needed.push([i, word[k]]);
            else fits = board[i].toLowerCase() === word[k];
          }
          if (!fits || !needed.length || needed.length > rack.length) continue;
          const left = [...rack];
          const cells = [];
          const lay = (k) => {
            if (k === needed.length) {
              const move = judge(board, cells, words);
              if (move.ok) found.set(playKey(cells), move.score);
              return;
            }
            const [i, letter] = needed[k];
            for (const tile of [letter, "?"]) {
              const at = left.indexOf(tile);
              if (at < 0) continue;
              left.splice(at, 1);
              cells.push([i, tile === "?" ? letter.toUpperCase() : letter]);
              lay(k + 1);
              cells.pop();
              left.splice(at, 0, tile);
            }
          };
          lay(0);
        }
      }
    }
  }
  return found;
}

// Where the search and the brute force disagree on one position: none when all is well.
function differences(board, rack, words, trie) {
  const found = O.plays(board, rack, trie);
  const mine = new Map(found.map((p) => [playKey(p.cells), p.score]));
  const theirs = bruteForce(board, rack, words);
  const problems = [];
  if (mine.size !== found.length) problems.push(`${found.length - mine.size} plays found twice`);
  for (const [key, score] of theirs) {
    if (!mine.has(key)) problems.push(`missed ${key} (${score})`);
    else if (mine.get(key) !== score) problems.push(`${key} scored ${mine.get(key)}, the page gives ${score}`);
  }
  for (const key of mine.keys()) if (!theirs.has(key)) problems.push(`${key} is no play`);
  return problems;
}

function boardOf(rows) {
  const board = new Array(225).fill(null);
  rows.forEach((row, r) => [...row].forEach((ch, c) => { if (/[a-zA-Z]/.test(ch)) board[R.idx(r, c)] = ch; }));
  return board;
}

// ---- The search against the brute force ---------------------------------------------------

// A list small enough for the brute force, large enough for crowded boards: the full list's
// two- and three-letter words and one in twenty of its words up to seven letters.
const smallWords = new Set([...fullWords].filter((w, k) => w.length <= 3 || (w.length <= 7 && k % 20 === 0)));
const smallTrie = O.wordTrie(smallWords);

const agrees = (what, problems) => check(what, problems.length === 0, problems.slice(0, 5).join("; "));
{
  agrees("an empty board, a rack with both blanks: the plays over the centre",
         differences(boardOf([]), [..."??aerst"], smallWords, smallTrie));
  // Tiles and blanks side by side, words ending at the board's edges, hooks both ways.
  const crowded = boardOf([
    "...............",
    "...............",
    "..........q....",
    "..........i....",
    "...............",
    "......ox.......",
    ".......yEt.....",
    ".......ed......",
    "........o......",
    "...............",
    "...............",
    "...............",
    "...............",
    "............zA.",
    "..............t",
  ]);
  for (const rack of ["??aerst", "sadeqin", "u", "xyzzy"])
    agrees(`a crowded board, rack ${rack}`, differences(crowded, [...rack], smallWords, smallTrie));
}

// Positions from whole games on the small list: every turn of two games, each side's rack.
{
  let positions = 0, blanksLaid = false;
  const problems = [];
  for (const seed of [3, 11]) {
    const game = { board: new Array(225).fill(null), bag: R.standardBag(seed), words: smallWords, trie: smallTrie };
    const racks = [[], []];
    const random = R.mulberry32(seed);
    for (let side = 0, scoreless = 0; scoreless < 6; side = 1 - side) {
      game.rack = racks[side];
      while (game.rack.length < 7 && game.bag.length) game.rack.push(game.bag.shift());
      ++positions;
      problems.push(...differences(game.board, game.rack, smallWords, smallTrie).map((p) => `game ${seed}, turn ${positions}, rack ${game.rack.join("")}: ${p}`));
      const action = O.turn(game, "greedy", random);
      scoreless = action.kind === "play" ? 0 : scoreless + 1;
      if (!game.bag.length && !game.rack.length) break;
    }
    blanksLaid = blanksLaid || game.board.some((ch) => ch && R.isBlank(ch));
  }
  check(`the search finds what the brute force finds, in ${positions} positions of two games with blanks laid`,
        problems.length === 0 && positions >= 30 && blanksLaid, `blanks laid: ${blanksLaid}; ${problems.slice(0, 5).join("; ")}`);
}

// ---- Whole games on the full list, tile by tile ----------------------------------------------

// Plays a game between two levels, checking every turn; returns the final scores.
function playGame(levels, seed) {
  const game = { board: new Array(225).fill(null), bag: R.standardBag(seed), words: fullWords, trie: fullTrie };
  const racks = [[], []], scores = [0, 0];
  const random = R.mulberry32(seed * 31);
  const problems = [];
  const allTiles = sorted(Object.entries(R.DISTRIBUTION).flatMap(([ch, n]) => new Array(n).fill(ch)));
  for (const rack of racks) while (rack.length < 7) rack.push(game.bag.shift());
  let turns = 0;
  for (let side = 0, scoreless = 0; ; side = 1 - side) {
    ++turns;
    game.rack = racks[side];
    const level = levels[side];
    const before = { board: [...game.board], rack: [...game.rack], bag: [...game.bag] };
    const plays = O.plays(before.board, before.rack, fullTrie);
    const best = Math.max(-1, ...plays.map((p) => p.score));
    const action = O.turn(game, level, random);
    const where = `${level}, turn ${turns} (rack ${before.rack.join("")})`;

    const held = [...game.bag, ...racks[0], ...racks[1], ...game.board.filter(Boolean).map(tileOf)];
    if (sorted(held) !== allTiles) problems.push(`${where}: bag, racks and board hold ${held.length} tiles, ${sorted(held)}`);
    if (action.kind === "play") {
      const laid = action.cells.map(([, ch]) => tileOf(ch));
      const rest = [...before.rack];
      for (const tile of laid) {
        const at = rest.indexOf(tile);
        if (at < 0) problems.push(`${where}: laid ${tile}, not on its rack`);
        else rest.splice(at, 1);
      }
      const drawn = before.bag.slice(0, Math.min(laid.length, before.bag.length));
      if (sorted(game.rack) !== sorted([...rest, ...drawn]) || game.bag.length !== before.bag.length - drawn.length)
        problems.push(`${where}: laid ${laid.join("")}, its rack is now ${game.rack.join("")} with ${game.bag.length} in the bag`);
      const move = judge(before.board, action.cells, fullWords);
      if (!move.ok || move.score !== action.score) problems.push(`${where}: ${action.word} for ${action.score}, the page says ${JSON.stringify(move)}`);
      if (level === "greedy" && action.score !== best) problems.push(`${where}: greedy played ${action.score}, its best is ${best}`);
      scores[side] += action.score;
      scoreless = 0;
    } else {
      const why = action.kind === "exchange" ? before.bag.length >= O.EXCHANGE_MIN_BAG && best < O.POOR_SCORE
        : before.bag.length < O.EXCHANGE_MIN_BAG && best < 0;
      if (!why) problems.push(`${where}: ${action.kind} with ${before.bag.length} in the bag and a best play of ${best}`);
      if (action.kind === "exchange" && (game.rack.length !== 7 || game.bag.length !== before.bag.length))
        problems.push(`${where}: exchanged ${action.tiles}, leaving ${game.rack.length} on the rack and ${game.bag.length} in the bag`);
      ++scoreless;
    }
    if ((!game.bag.length && !game.rack.length) || scoreless >= 6) break;
  }
  check(`${levels[0]} against ${levels[1]} (bag ${seed}), ${turns} turns: ${scores[0]} : ${scores[1]}; every tile kept, ` +
        `only rack tiles laid, the rack refilled from the bag, each play as the page scores it`,
        problems.length === 0, problems.slice(0, 4).join("; "));
  return scores;
}

{
  const totals = { greedy: 0, medium: 0, weak: 0 };
  const pairings = [["greedy", "weak"], ["weak", "greedy"], ["medium", "weak"], ["greedy", "medium"]];
  pairings.forEach((levels, k) => {
    const scores = playGame(levels, 20 + k);
    totals[levels[0]] += scores[0];
    totals[levels[1]] += scores[1];
  });
  // Greedy and medium each play two games, weak three: compared a game on average.
  const mean = { greedy: totals.greedy / 3, medium: totals.medium / 2, weak: totals.weak / 3 };
  check(`a game's score on average: greedy ${mean.greedy.toFixed(0)} > medium ${mean.medium.toFixed(0)} > weak ` +
        `${mean.weak.toFixed(0)}`, mean.greedy > mean.medium && mean.medium > mean.weak, JSON.stringify(mean));
}

// ---- The levels' choices on one position -----------------------------------------------------

{
  const board = boardOf(["", "", "", "", "", "", "", "....rainbow", "", "", "", "", "", "", ""]);
  const rack = [..."deilnst"];
  const scores = O.plays(board, rack, fullTrie).map((p) => p.score).sort((a, b) => b - a);
  const tenth = scores[O.MEDIUM_CHOICES - 1];
  const picks = {};
  for (const level of O.LEVELS) {
    picks[level] = [];
    for (let seed = 1; seed <= 40; ++seed) {
      const game = { board: [...board], rack: [...rack], bag: [..."aeiourstlnaeiou"], words: fullWords, trie: fullTrie };
      picks[level].push(O.turn(game, level, R.mulberry32(seed)).score);
    }
  }
  const distinct = (list) => new Set(list).size;
  const mean = (list) => list.reduce((a, b) => a + b, 0) / list.length;
  check(`greedy plays its top score, ${scores[0]}, every time`, picks.greedy.every((s) => s === scores[0]),
        picks.greedy.join(" "));
  check(`medium plays among its ten best (${scores[0]} down to ${tenth}), not always the same`,
        picks.medium.every((s) => s >= tenth) && distinct(picks.medium) > 1, picks.medium.join(" "));
  check(`weak plays any of its ${scores.length} plays, mostly below the ten best (mean ${mean(picks.weak).toFixed(1)})`,
        picks.weak.filter((s) => s < tenth).length > 30 && distinct(picks.weak) > 10, picks.weak.join(" "));
}

// ---- Stuck ------------------------------------------------------------------------------------

{
  // Nothing on the list the rack makes: it gives back all but the blanks and one S while the
  // bag holds seven or more, and passes when it holds fewer.
  const words = new Set(["cat", "cats", "at"]);
  const trie = O.wordTrie(words);
  const stuck = (bag) => ({ board: new Array(225).fill(null), rack: [..."?vsvxsq"], bag: [...bag], words, trie });
  let game = stuck("eeeeeee");
  let action = O.turn(game, "greedy", R.mulberry32(1));
  check("no play, seven in the bag: an exchange of all but the blank and one S",
        action.kind === "exchange" && action.tiles === 5 && sorted(game.rack) === sorted("?seeeee") &&
        sorted(game.bag) === sorted("eevvxsq"), `${JSON.stringify(action)}, rack ${game.rack.join("")}, bag ${game.bag.join("")}`);
  game = stuck("eeeeee");
  action = O.turn(game, "greedy", R.mulberry32(1));
  check("no play, six in the bag: a pass", action.kind === "pass" && game.rack.join("") === "?vsvxsq" && game.bag.length === 6,
        JSON.stringify(action));
  // AT over the centre, its only play, is worth 4: a poor play, given up for an exchange while
  // the bag allows.
  const poor = (bag) => ({ board: new Array(225).fill(null), rack: [..."atvvwxq"], bag: [...bag], words, trie });
  game = poor("eeeeeee");
  action = O.turn(game, "greedy", R.mulberry32(1));
  check(`a play under ${O.POOR_SCORE} points, seven in the bag: an exchange`, action.kind === "exchange" && action.tiles === 7,
        JSON.stringify(action));
  game = poor("ee");
  action = O.turn(game, "greedy", R.mulberry32(1));
  check("the same with two in the bag: AT for 4", action.kind === "play" && action.word === "AT" && action.score === 4 &&
        sorted(game.rack) === sorted("vvwxqee"), JSON.stringify(action));
}

// ---- The page ------------------------------------------------------------------------------

// The default game against #opponent=greedy, the player passing every turn: the opponent plays
// words of the list from its rack to the end of the bag and its rack, and the tally counts the
// game lost by the final difference.
await new Promise((resolve) => {
  const page = openPage(root, "#opponent=greedy&tally=1");
  setTimeout(() => {
    const problems = [];
    let expected = 0, moves = 0, last = "";
    // The default game's advertisement and gem screens come after a number of moves.
    const buttons = { 2: [288, 354], 4: [309, 530], 6: [424, 245] };
    const closeScreen = () => {
      const shown = / screen (\d) shown - /.exec(page.title());
      if (shown) page.slide(...buttons[shown[1]]);
    };
    for (let turn = 0; turn < 60 && !/game over/.test(page.title()); ++turn) {
      page.slide(...PASS);
      closeScreen();
      page.wait(4.5);
      const title = page.title();
      if (title === last) { problems.push(`no answer to a pass: "${title}"`); break; }
      last = title;
      const played = /Marigold played (\S+) for (\d+)/.exec(title);
      if (played) {
        ++moves;
        expected += Number(played[2]);
        if (!fullWords.has(played[1].toLowerCase())) problems.push(`${played[1]} is not on the list`);
      } else if (!/Marigold (exchanged \d+ tiles?|passed)/.test(title)) {
        problems.push(`not the opponent's move: "${title}"`);
      }
      const score = /you (-?\d+) : (-?\d+) opp/.exec(title);
      if (!/game over/.test(title) && Number(score[2]) !== expected) problems.push(`the scores do not add up: "${title}"`);
      closeScreen();
    }
    const end = /game over: you lost - you (-?\d+) : (\d+) opp - tally: played 0, passed (\d+), .*games 1 \(last -?\d+ : \d+\), won 0, lost 1, spread (-?\d+)$/.exec(page.title());
    if (!end) problems.push(`no game lost in the title: "${page.title()}"`);
    else if (Number(end[4]) !== Number(end[1]) - Number(end[2])) problems.push(`the spread is not the difference: "${page.title()}"`);
    check(`the page's greedy opponent plays ${moves} words of the list to the end of the game, the tally counts it lost`,
          problems.length === 0 && moves >= 10, problems.slice(0, 4).join("; ") || `${moves} words`);
    resolve();
  }, 100);
});

await new Promise((resolve) => {
  const page = openPage(root, "#opponent=strong");
  setTimeout(() => {
    check("an unknown level stops the page with a message", page.title() === "Practice - error: no opponent level strong " +
          "(greedy, medium, weak)", page.title());
    resolve();
  }, 100);
});

console.log(failures ? `${failures} checks failed` : "all checks hold");
process.exit(failures ? 1 : 0);
