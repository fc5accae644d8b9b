// node practice_history_test.mjs SOURCE_ROOT: opens the practice page's game scripts that start
// part-way through a game, in node with a stand-in for the browser's objects that reads back the
// text the page draws, and checks that the moves so far are laid where the script says and that
// the move list, the score plates and the title show the scores of those moves on that board.

import { readFileSync } from "node:fs";
import vm from "node:vm";

const root = process.argv[2];
if (!root) {
  console.error("usage: node practice_history_test.mjs SOURCE_ROOT");
  process.exit(2);
}

// Opens index.html#HASH, with `scripts` (name: script object) defined before the page's own, and
// resolves to {title, lines}: the window title once the page has started, and the text it drew,
// one string per baseline, its runs of glyphs in left-to-right order, split where they are apart.
function openPage(hash, scripts = {}) {
  const noop = () => {};
  const glyphs = [];  // {font, sx, x, y} of every letter drawn on the page's canvas
  let layout = null;
  const fontOf = (sheet) => sheet && sheet.source &&
    Object.keys(layout.fonts).find((style) => sheet.source.path.endsWith("/" + layout.fonts[style].file));
  const context = (canvas) => new Proxy({}, {
    get: (t, k) => {
      if (k !== "drawImage") return k in t ? t[k] : noop;
      return (image, sx, sy, sw, sh, dx, dy) => {
        if (canvas.main && dx !== undefined) {
          const font = fontOf(image);
          if (font) glyphs.push({ font, sx, x: dx, y: dy });
        } else if (!canvas.main) {
          canvas.source = image;  // a font sheet is drawn from its picture, then tinted
        }
      };
    },
    set: (t, k, v) => ((t[k] = v), true),
  });
  const canvas = (main) => {
    const c = { main, width: 848, height: 600, addEventListener: noop, getBoundingClientRect: () => ({ left: 0, top: 0 }) };
    const g = context(c);
    c.getContext = () => g;
    return c;
  };
  const mainCanvas = canvas(true);
  const page = {
    console, Promise, Set, Map, Math, String, Number, Array, Object, JSON, Error,
    performance: { now: () => 0 },
    location: { hash },
    document: {
      title: "",
      getElementById: () => mainCanvas,
      createElement: (tag) => (tag === "canvas" ? canvas(false) : {}),
      head: {
        appendChild: (script) => {
          vm.runInContext(readFileSync(`${root}/practice/${script.src}`, "utf8"), page);
          setTimeout(script.onload, 0);
        },
      },
    },
    Image: class {
      set src(path) {
        this.path = path;
        const id = /templates\/(\d+)\.png$/.exec(path);
        const png = readFileSync(id ? `${root}/resources/templates/${id[1]}.png` : `${root}/practice/${path}`);
        this.width = png.readUInt32BE(16);
        this.height = png.readUInt32BE(20);
        setTimeout(() => this.onload(), 0);
      }
    },
    requestAnimationFrame: noop,
    setInterval: noop,
    setTimeout,
    addEventListener: noop,
  };
  page.window = page;
  vm.createContext(page);
  vm.runInContext(readFileSync(`${root}/practice/pictures/layout.js`, "utf8"), page);
  layout = page.PRACTICE_LAYOUT;
  page.PracticeScripts = { ...scripts };
  for (const file of ["rules.js", "opponent.js", "practice.js"])
    vm.runInContext(readFileSync(`${root}/practice/${file}`, "utf8"), page);

  return new Promise((resolve) => {
    const started = () => {
      if (!page.document.title) return setTimeout(started, 10);
      const rows = new Map();
      for (const g of glyphs) {
        const cells = layout.fonts[g.font].cells;
        let i = 0;
        while (i * 3 < cells.length && cells[i * 3] !== g.sx) ++i;
        const key = g.y + layout.fonts[g.font].ascent;  // the baseline
        if (!rows.has(key)) rows.set(key, []);
        rows.get(key).push({ x: g.x, ch: layout.fontChars[i], end: g.x + cells[i * 3 + 2] });
      }
      const lines = [...rows.values()].map((row) => {
        row.sort((a, b) => a.x - b.x);
        return row.map((g, k) => (k && g.x - row[k - 1].end > 3 ? " " : "") + g.ch).join("");
      });
      resolve({ title: page.document.title, lines });
    };
    setTimeout(started, 10);
  });
}

let failures = 0;
function check(what, ok, detail) {
  if (!ok) ++failures;
  console.log(`${ok ? "ok  " : "FAIL"}  ${what}${ok ? "" : `: ${detail}`}`);
}

// The demo position's moves, and what each scores there by the rules (premiums count only under
// new tiles): RAINBOW 2 x 12 over the centre + 50 for all seven tiles; ABBEY a 1 + b 2 x 3 +
// b 3 + e 2 x 1 + y 4; FOUR 2 x 7 from the double word at its F; YoGA y 4 + the blank 0 + g 2 +
// a 1; AXE 2 x (1 + 8 + 1), its E on a double word; QUITE q 2 x 10 + u, i, t and the E already
// there, 1 each.
// The list cuts the opponent's name to its column.
const demoMoves = ["You RAINBOW 74", "Marig… ABBEY 16", "You FOUR 14", "Marig… YoGA 7", "You AXE 20",
                   "Marig… QUITE 24"];
for (const name of ["demo", "demoplay"]) {
  const { title, lines } = await openPage(`#script=${name}&screen=7`);
  const moves = lines.filter((line) => /^(You|Marig…) \S+ \d+$/.test(line));
  check(`${name}: the move list`, JSON.stringify(moves) === JSON.stringify(demoMoves), JSON.stringify(moves));
  check(`${name}: the title's scores are the moves' sums`, title.endsWith(" - you 108 : 47 opp"), title);
  check(`${name}: the score plates`, lines.includes("108") && lines.includes("47"), JSON.stringify(lines));
  if (name === "demo") check("demo: the notice of the last move", lines.includes("QUITE for 24."), JSON.stringify(lines));
}

// The late game's moves, scored likewise (the list shows the latest that fit): GO 2 x 3 over the
// centre; FLaMINGO f 4 + l 1 + the blank 0 + m 3 + i 1 + n 1 + G and O 3; CARGO c 3 + a 1 + r 1 +
// g 2 x 2 + O 1; CROWN 2 x 10, its W on a double word; NEXUS n 1 + e 1 + x 8 + u 2 x 1 + s 1;
// SHY 3 x 9, its Y on a triple word; FJORD f 4 + j 8 + o 3 x 1 + r 1 + d 2; ADIEU 2 x (a 2 x 1 +
// d 2 + i 1 + e 1 + u 1); GRUESOMe 3 x 11, the blank on a triple word, + 50 for all seven tiles;
// OH o 1 + h 2 x 4.
const lateMoves = ["You GO 6", "Marig… FLaMINGO 13", "You CARGO 10", "Marig… CROWN 20", "You NEXUS 13",
                   "Marig… SHY 27", "You FJORD 18", "Marig… ADIEU 14", "You GRUESOMe 83", "Marig… OH 9"];
{
  const { title, lines } = await openPage("#script=lategame&screen=7");
  const moves = lines.filter((line) => /^(You|Marig…) \S+ \d+$/.test(line));
  const latest = lateMoves.slice(-moves.length);
  check("lategame: the move list", moves.length >= 6 && JSON.stringify(moves) === JSON.stringify(latest),
        JSON.stringify(moves));
  check("lategame: the title's scores are the moves' sums", title.endsWith(" - you 130 : 83 opp"), title);
}

// A move whose letters do not match the tiles already there, or that the rules refuse, stops the
// page with a message that names it.
const misfit = { words: ["cat", "act"], history: [["You", "cat", 7, 6, "across"], ["Marigold", "act", 7, 6, "down"]] };
const lonely = { words: ["cat", "act"], history: [["You", "cat", 7, 6, "across"], ["Marigold", "act", 2, 2, "down"]] };
const placed = { words: "cat act", history: [["You", "CAT", 70], ["Marigold", "act", 7, 7, "down"]] };
for (const [name, script, want] of [
  ["misfit", misfit, "Practice - error: history: act does not fit the board at 7,6"],
  ["lonely", lonely, "Practice - error: history: act: not connected"],
  // A move given with its score and no place is listed as given.
  ["placed", placed, "Practice - game 1 started, your turn - you 70 : 10 opp"],
]) {
  const { title } = await openPage(`#script=${name}&screen=7`, { [name]: script });
  check(`${name}: "${want}"`, title === want, title);
}

console.log(failures ? `${failures} checks failed` : "all checks hold");
process.exit(failures ? 1 : 0);
