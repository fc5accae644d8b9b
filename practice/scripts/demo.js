// A game in progress, for pictures of the board screen: tiles on the board (one a blank),
// a rack with a blank, scores and moves so far. Open index.html#script=demo&screen=7 (or
// &screen=5 for the end of such a game).
window.PracticeScripts = window.PracticeScripts || {};
PracticeScripts["demo"] = {
  words: "full",
  seed: 4,
  rack: "quilts?",
  board: [
    "...............",
    "...............",
    "...............",
    "...............",
    "....f..........",
    "....o...a......",
    "....u...b......",
    "....rainbow....",
    "........e......",
    "........yOga...",
    "...........x...",
    ".......quite...",
    "...............",
    "...............",
    "...............",
  ],
  scores: [96, 88],
  clock: 754,
  history: [
    ["You", "RAINBOW", 74], ["Marigold", "ABBEY", 26], ["You", "FOUR", 8], ["Marigold", "YoGA", 14],
    ["You", "QUITE", 14], ["Marigold", "AXE", 48],
  ],
  opponent: { name: "Marigold", think: 4, pool: ["jet", "zone", "wax", "tiles", "oat"] },
};
