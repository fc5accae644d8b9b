// The rules of the practice game, shared by the page (practice.js) and its opponent
// (opponent.js): tile values, premium squares, the bag, the word list's coding, and the judge
// that says whether tiles laid on a board make a move and what it scores.
window.PracticeRules = (function () {
  "use strict";

  const VALUES = { a: 1, b: 3, c: 3, d: 2, e: 1, f: 4, g: 2, h: 4, i: 1, j: 8, k: 5, l: 1, m: 3,
                   n: 1, o: 1, p: 3, q: 10, r: 1, s: 1, t: 1, u: 1, v: 4, w: 4, x: 8, y: 4, z: 10 };
  // T triple word, D double word, t triple letter, d double letter.
  const PREMIUMS = [
    "T..d...T...d..T", ".D...t...t...D.", "..D...d.d...D..", "d..D...d...D..d",
    "....D.....D....", ".t...t...t...t.", "..d...d.d...d..", "T..d...D...d..T",
    "..d...d.d...d..", ".t...t...t...t.", "....D.....D....", "d..D...d...D..d",
    "..D...d.d...D..", ".D...t...t...D.", "T..d...T...d..T"].join("");
  const DISTRIBUTION = { a: 9, b: 2, c: 2, d: 4, e: 12, f: 2, g: 3, h: 2, i: 9, j: 1, k: 1, l: 4,
                         m: 2, n: 6, o: 8, p: 2, q: 1, r: 6, s: 4, t: 6, u: 4, v: 2, w: 2, x: 1,
                         y: 2, z: 1, "?": 2 };
  const CENTRE = 7 * 15 + 7;
  const BINGO = 50;  // for laying all seven tiles of a rack

  // A cell holds "a".."z" (a letter tile), "A".."Z" (a blank showing that letter) or null;
  // a blank not yet given its letter is "?" while it lies on the board uncommitted.
  const isBlank = (ch) => ch >= "A" && ch <= "Z";
  const valueOf = (ch) => VALUES[ch] || 0;
  const idx = (r, c) => r * 15 + c;
  const onBoard = (r, c) => r >= 0 && r < 15 && c >= 0 && c < 15;
  // How a word is shown: capitals for tiles, lower case for blanks.
  const shown = (chars) => chars.map((ch) => (isBlank(ch) ? ch.toLowerCase() : ch.toUpperCase())).join("");

  function mulberry32(seed) {
    return function () {
      seed |= 0; seed = (seed + 0x6d2b79f5) | 0;
      let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
      t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
      return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
  }

  function standardBag(seed) {
    const bag = [];
    for (const ch in DISTRIBUTION) for (let i = 0; i < DISTRIBUTION[ch]; ++i) bag.push(ch);
    const random = mulberry32(seed);
    for (let i = bag.length - 1; i > 0; --i) {
      const j = Math.floor(random() * (i + 1));
      [bag[i], bag[j]] = [bag[j], bag[i]];
    }
    return bag;
  }

  // The full word list ships front-coded: each word is one character giving how many leading
  // letters it shares with the word before ("0" + n), then the rest of its letters.
  function decodeWords(text) {
    const words = new Set();
    let prev = "";
    let i = 0;
    while (i < text.length) {
      const shared = text.charCodeAt(i++) - 48;
      let j = i;
      while (j < text.length && text.charCodeAt(j) >= 97) ++j;
      prev = prev.slice(0, shared) + text.slice(i, j);
      words.add(prev);
      i = j;
    }
    return words;
  }

  // Whether the tiles `pending` (a Map of cell -> {ch}) laid on `board` make a move with the
  // Set `words`: {ok, reason} or {ok, word, score, tiles}.
  function evaluate(board, pending, words) {
    const cellChar = (i) => { const p = pending.get(i); return p ? p.ch : board[i]; };
    // The cells of the word through (r, c) along (dr, dc), both ways.
    const lineThrough = (r, c, dr, dc) => {
      while (onBoard(r - dr, c - dc) && cellChar(idx(r - dr, c - dc))) { r -= dr; c -= dc; }
      const cells = [];
      while (onBoard(r, c) && cellChar(idx(r, c))) { cells.push(idx(r, c)); r += dr; c += dc; }
      return cells;
    };
    const scoreCells = (cells) => {
      let sum = 0, times = 1;
      for (const i of cells) {
        let v = valueOf(cellChar(i));
        if (pending.has(i)) {
          const p = PREMIUMS[i];
          if (p === "d") v *= 2;
          else if (p === "t") v *= 3;
          else if (p === "D") times *= 2;
          else if (p === "T") times *= 3;
        }
        sum += v;
      }
      return sum * times;
    };

    const tiles = [...pending.keys()];
    if (!tiles.length) return { ok: false, reason: "no tiles placed" };
    if (tiles.some((i) => pending.get(i).ch === "?")) return { ok: false, reason: "blank has no letter" };
    const rows = new Set(tiles.map((i) => Math.floor(i / 15)));
    const cols = new Set(tiles.map((i) => i % 15));
    if (rows.size > 1 && cols.size > 1) return { ok: false, reason: "not in one line" };
    const r0 = Math.floor(tiles[0] / 15), c0 = tiles[0] % 15;
    let dr = 0, dc = 1;
    if (rows.size > 1) { dr = 1; dc = 0; }
    else if (tiles.length === 1 && lineThrough(r0, c0, 0, 1).length < 2) { dr = 1; dc = 0; }
    const main = lineThrough(r0, c0, dr, dc);
    if (!tiles.every((i) => main.includes(i))) return { ok: false, reason: "gap in the word" };
    const boardEmpty = board.every((ch) => !ch);
    if (boardEmpty) {
      if (!tiles.includes(CENTRE)) return { ok: false, reason: "must cover the centre" };
    } else {
      const touches = tiles.some((i) => {
        const r = Math.floor(i / 15), c = i % 15;
        return [[-1, 0], [1, 0], [0, -1], [0, 1]].some(([a, b]) => onBoard(r + a, c + b) && board[idx(r + a, c + b)]);
      });
      if (!touches) return { ok: false, reason: "not connected" };
    }
    const formed = [];
    if (main.length >= 2) formed.push(main);
    for (const i of tiles) {
      const cross = lineThrough(Math.floor(i / 15), i % 15, dc, dr);
      if (cross.length >= 2) formed.push(cross);
    }
    if (!formed.length) return { ok: false, reason: "one letter is not a word" };
    let score = 0;
    for (const cells of formed) {
      const chars = cells.map(cellChar);
      if (!words.has(chars.join("").toLowerCase())) return { ok: false, reason: "not a word: " + shown(chars) };
      score += scoreCells(cells);
    }
    if (tiles.length === 7) score += BINGO;
    return { ok: true, word: shown(formed[0].map(cellChar)), score: score, tiles: tiles.length };
  }

  return { VALUES, PREMIUMS, DISTRIBUTION, CENTRE, BINGO, isBlank, valueOf, idx, onBoard, shown, mulberry32,
           standardBag, decodeWords, evaluate };
})();
