// The demo position with a move laid on the board but not yet played (QUILTS down the right,
// making RAINBOWS), so that the Play button is lit. Open index.html#script=demoplay&screen=7.
window.PracticeScripts = window.PracticeScripts || {};
PracticeScripts["demoplay"] = {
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
  // [row, column, rack slot]: tiles already on the board this turn.
  placed: [[2, 11, 0], [3, 11, 1], [4, 11, 2], [5, 11, 3], [6, 11, 4], [7, 11, 5]],
  scores: [96, 88],
  history: [
    ["You", "RAINBOW", 74], ["Marigold", "ABBEY", 26], ["You", "FOUR", 8], ["Marigold", "YoGA", 14],
    ["You", "QUITE", 14], ["Marigold", "AXE", 48],
  ],
  opponent: { name: "Marigold", think: 4, pool: ["jet", "zone", "wax", "tiles", "oat"] },
};
