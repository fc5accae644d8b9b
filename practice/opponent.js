// The practice game's fair opponent: it holds a rack drawn from the bag, plays only what that
// rack makes on the board from the page's own word list, draws after each play, and exchanges
// or passes when it has nothing worth playing. Its plays are found by the usual anchor and
// cross-check search over a trie of the word list: a play is built outwards from an anchor (an
// empty cell beside a tile, or the centre on an empty board), its letters limited to those that
// make words across it, so that each play is found once. The page's own judge,
// PracticeRules.evaluate, has the last word on the play it makes and its score.
//
// Levels (the page's #opponent=LEVEL):
//   greedy  plays its top score
//   medium  plays one of its ten best-scoring plays, at random
//   weak    plays any of its plays, at random (mostly short, low-scoring ones)
// All levels exchange rather than play under POOR_SCORE points, and when they have no play,
// if the bag holds at least seven tiles; otherwise they pass.
window.PracticeOpponent = (function () {
  "use strict";

  const R = window.PracticeRules;
  const LEVELS = ["greedy", "medium", "weak"];
  const MEDIUM_CHOICES = 10;
  const POOR_SCORE = 8;
  const EXCHANGE_MIN_BAG = 7;
  const RACK_SIZE = 7;
  const ALL_LETTERS = (1 << 26) - 1;
  const BLANK = 26;  // its slot in the rack's letter counts
  const LOWER = "abcdefghijklmnopqrstuvwxyz";
  const UPPER = LOWER.toUpperCase();

  // The word list as a trie in typed arrays (a quarter of a million words make about 600,000
  // nodes): node 0 is the root; `first` and `next` link each node's children, in alphabetical
  // order, 0 ending a list (the root is nobody's child); `letter` is 0..25; `end` marks the
  // nodes where a word ends. Built in one pass over the words in sorted order, each word adding
  // a node for every letter after the prefix it shares with the word before.
  function wordTrie(words) {
    const list = [...words].filter((w) => /^[a-z]+$/.test(w)).sort();
    const sharedWithPrevious = (k) => {
      const a = list[k - 1] || "", b = list[k];
      let n = 0;
      while (n < a.length && n < b.length && a[n] === b[n]) ++n;
      return n;
    };
    let count = 1;
    for (let k = 0; k < list.length; ++k) count += list[k].length - sharedWithPrevious(k);
    const first = new Int32Array(count), next = new Int32Array(count), lastChild = new Int32Array(count);
    const letter = new Uint8Array(count), end = new Uint8Array(count);
    const path = [0];
    let nodes = 1;
    for (let k = 0; k < list.length; ++k) {
      const w = list[k];
      if (k && w === list[k - 1]) continue;
      for (let d = sharedWithPrevious(k); d < w.length; ++d) {
        const parent = path[d], node = nodes++;
        letter[node] = w.charCodeAt(d) - 97;
        if (lastChild[parent]) next[lastChild[parent]] = node; else first[parent] = node;
        lastChild[parent] = node;
        path[d + 1] = node;
      }
      end[path[w.length]] = 1;
    }
    return { first, next, letter, end };
  }

  // The child of `node` for letter L (0..25), or 0.
  function child(trie, node, L) {
    for (let c = trie.first[node]; c; c = trie.next[c]) {
      if (trie.letter[c] === L) return c;
      if (trie.letter[c] > L) return 0;
    }
    return 0;
  }

  const letterOf = (ch) => ch.toLowerCase().charCodeAt(0) - 97;

  // Every play the tiles of `rack` ("a".."z", "?" a blank) make on `board` (225 cells, as the
  // page keeps them), as {cells: [[cell, ch], ...], score}: ch "a".."z" a tile, "A".."Z" a blank
  // showing that letter; the score is what the page gives the play. With `keep`, only the plays
  // whose score it accepts are kept (a rack with blanks makes a hundred thousand plays or more).
  function plays(board, rack, trie, keep = () => true) {
    const { first, next, letter, end } = trie;
    const counts = new Int32Array(27);
    for (const ch of rack) ++counts[ch === "?" ? BLANK : letterOf(ch)];
    const boardEmpty = board.every((ch) => !ch);
    const found = [];

    for (const across of [true, false]) {
      // Cells by line and position along it: rows for plays across, columns for plays down.
      const at = across ? (l, p) => l * 15 + p : (l, p) => p * 15 + l;
      const tile = (l, p) => l >= 0 && l < 15 && p >= 0 && p < 15 && board[at(l, p)];

      // For each empty cell, the letters that may go there (those that make a word with the
      // tiles above and below it, for plays across), and the value of those tiles (-1: none).
      const allowed = new Int32Array(225), crossValue = new Int32Array(225).fill(-1);
      const anchor = new Uint8Array(225);
      for (let l = 0; l < 15; ++l) {
        for (let p = 0; p < 15; ++p) {
          const i = at(l, p);
          if (board[i]) continue;
          anchor[i] = boardEmpty ? i === R.CENTRE : !!(tile(l - 1, p) || tile(l + 1, p) || tile(l, p - 1) || tile(l, p + 1));
          if (!tile(l - 1, p) && !tile(l + 1, p)) { allowed[i] = ALL_LETTERS; continue; }
          let top = l;
          while (tile(top - 1, p)) --top;
          let node = 0, value = 0;
          for (let k = top; k < l && node >= 0; ++k) {
            value += R.valueOf(board[at(k, p)]);
            node = child(trie, node, letterOf(board[at(k, p)])) || -1;
          }
          for (let k = l + 1; tile(k, p); ++k) value += R.valueOf(board[at(k, p)]);
          let bits = 0;
          if (node >= 0) {
            for (let c = first[node]; c; c = next[c]) {
              let m = c;
              for (let k = l + 1; m && tile(k, p); ++k) m = child(trie, m, letterOf(board[at(k, p)]));
              if (m && end[m]) bits |= 1 << letter[c];
            }
          }
          allowed[i] = bits;
          crossValue[i] = value;
        }
      }

      // The search: `placed[p]` is the new tile at position p of line `line`, the word being
      // built starts at `start` and must cover the anchor at `anchorAt`.
      const placed = new Array(15).fill(null);
      let line = 0, anchorAt = 0, start = 0;

      const record = (stop) => {
        if (stop - start < 2) return;
        let sum = 0, times = 1, crossWords = 0, tiles = 0, last = 0;
        for (let p = start; p < stop; ++p) {
          const i = at(line, p);
          if (board[i]) { sum += R.valueOf(board[i]); continue; }
          const premium = R.PREMIUMS[i];
          let v = R.valueOf(placed[p]), wordTimes = 1;
          if (premium === "d") v *= 2;
          else if (premium === "t") v *= 3;
          else if (premium === "D") wordTimes = 2;
          else if (premium === "T") wordTimes = 3;
          sum += v;
          times *= wordTimes;
          if (crossValue[i] >= 0) crossWords += (crossValue[i] + v) * wordTimes;
          ++tiles;
          last = i;
        }
        // One tile with neighbours both ways makes the same play across and down: keep the
        // one found across.
        if (!across && tiles === 1 && crossValue[last] >= 0) return;
        const score = sum * times + crossWords + (tiles === RACK_SIZE ? R.BINGO : 0);
        if (!keep(score)) return;
        const cells = [];
        for (let p = start; p < stop; ++p) if (!board[at(line, p)]) cells.push([at(line, p), placed[p]]);
        found.push({ cells, score });
      };

      // Rack tiles go on with each letter the cell allows after `node`, a blank as each such
      // letter too.
      const extendRight = (node, p) => {
        const i = p < 15 ? at(line, p) : -1;
        if (i >= 0 && board[i]) {
          const c = child(trie, node, letterOf(board[i]));
          if (c) extendRight(c, p + 1);
          return;
        }
        if (end[node] && p > anchorAt) record(p);
        if (i < 0) return;
        const bits = allowed[i];
        for (let c = first[node]; c; c = next[c]) {
          const L = letter[c];
          if (!((bits >> L) & 1)) continue;
          if (counts[L]) { --counts[L]; placed[p] = LOWER[L]; extendRight(c, p + 1); ++counts[L]; }
          if (counts[BLANK]) { --counts[BLANK]; placed[p] = UPPER[L]; extendRight(c, p + 1); ++counts[BLANK]; }
        }
      };

      // Rack tiles on up to `room` more of the empty cells left of the anchor (cells that touch
      // no tile, so any letter goes): prefix[] holds the word's first letters.
      const prefix = [];
      const leftPart = (node, length, room) => {
        for (let k = 0; k < length; ++k) placed[anchorAt - length + k] = prefix[k];
        start = anchorAt - length;
        extendRight(node, anchorAt);
        if (room === 0) return;
        for (let c = first[node]; c; c = next[c]) {
          const L = letter[c];
          if (counts[L]) { --counts[L]; prefix[length] = LOWER[L]; leftPart(c, length + 1, room - 1); ++counts[L]; }
          if (counts[BLANK]) { --counts[BLANK]; prefix[length] = UPPER[L]; leftPart(c, length + 1, room - 1); ++counts[BLANK]; }
        }
      };

      for (line = 0; line < 15; ++line) {
        for (anchorAt = 0; anchorAt < 15; ++anchorAt) {
          if (!anchor[at(line, anchorAt)]) continue;
          if (tile(line, anchorAt - 1)) {
            // The left part is the tiles already there.
            start = anchorAt;
            while (tile(line, start - 1)) --start;
            let node = 0;
            for (let p = start; p < anchorAt && node >= 0; ++p) node = child(trie, node, letterOf(board[at(line, p)])) || -1;
            if (node >= 0) extendRight(node, anchorAt);
          } else {
            let room = 0;
            while (room < rack.length - 1 && anchorAt - room - 1 >= 0 && !board[at(line, anchorAt - room - 1)] &&
                   !anchor[at(line, anchorAt - room - 1)]) ++room;
            leftPart(0, 0, room);
          }
        }
      }
    }
    return found;
  }

  // What a level keeps of the plays it finds, as they are found: keep(score) says whether to
  // keep a play; pick(kept) gives the one it plays (null for none); `best` is the top score seen.
  function chooser(level, random) {
    const chooser = { best: -1 };
    const top = [];  // the best scores seen, up to `wanted`, highest first
    const wanted = level === "medium" ? MEDIUM_CHOICES : 1;
    let seen = 0;
    chooser.keep = (score) => {
      ++seen;
      if (score > chooser.best) chooser.best = score;
      // Weak: each play seen so far stands the same chance of being the one kept last.
      if (level === "weak") return random() * seen < 1;
      if (top.length === wanted && score < top[wanted - 1]) return false;
      let k = top.length;
      while (k > 0 && top[k - 1] < score) --k;
      top.splice(k, 0, score);
      if (top.length > wanted) top.pop();
      return true;
    };
    chooser.pick = (kept) => {
      if (!kept.length) return null;
      if (level === "weak") return kept[kept.length - 1];
      // Stable: among equal scores, the one found first.
      const ranked = kept.slice().sort((a, b) => b.score - a.score).slice(0, wanted);
      return ranked[Math.floor(random() * ranked.length)];
    };
    return chooser;
  }

  function draw(game) {
    while (game.rack.length < RACK_SIZE && game.bag.length) game.rack.push(game.bag.shift());
  }

  // Gives back every tile but the blanks and one S (all of them if that leaves none), draws as
  // many, and puts the tiles given back at random places in the bag.
  function exchange(game, random) {
    const keep = [], back = [];
    for (const ch of game.rack) (ch === "?" || (ch === "s" && !keep.includes("s")) ? keep : back).push(ch);
    if (!back.length) back.push(...keep.splice(0));
    game.rack.length = 0;
    game.rack.push(...keep);
    draw(game);
    for (const ch of back) game.bag.splice(Math.floor(random() * (game.bag.length + 1)), 0, ch);
    return { kind: "exchange", tiles: back.length };
  }

  // The opponent's turn in `game` = {board, rack, bag, words (a Set), trie}: it plays, exchanges
  // or passes, changing the board, its rack and the bag, and says which:
  //   {kind: "play", word, score, cells}, {kind: "exchange", tiles: N} or {kind: "pass"}.
  function turn(game, level, random) {
    const choice = chooser(level, random);
    const kept = plays(game.board, game.rack, game.trie, choice.keep);
    if (game.bag.length >= EXCHANGE_MIN_BAG && choice.best < POOR_SCORE) return exchange(game, random);
    const play = choice.pick(kept);
    // The page's judge has the last word: a play it refused would be a fault of the search.
    const move = play && R.evaluate(game.board, new Map(play.cells.map(([i, ch]) => [i, { ch }])), game.words);
    if (!move || !move.ok) return { kind: "pass" };
    for (const [i, ch] of play.cells) {
      game.board[i] = ch;
      game.rack.splice(game.rack.indexOf(R.isBlank(ch) ? "?" : ch), 1);
    }
    draw(game);
    return { kind: "play", word: move.word, score: move.score, cells: play.cells };
  }

  return { LEVELS, POOR_SCORE, EXCHANGE_MIN_BAG, MEDIUM_CHOICES, wordTrie, plays, turn };
})();
