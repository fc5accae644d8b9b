// The demo position with a move laid on the board but not yet played (QUILTS down the right,
// making RAINBOWS), so that the Play button is lit. Open index.html#script=demoplay&screen=7.
window.PracticeScripts = window.PracticeScripts || {};
PracticeScripts["demoplay"] = {
  words: "full",
  seed: 4,
  rack: "quilts?",
  // [row, column, rack slot]: tiles already on the board this turn.
  placed: [[2, 11, 0], [3, 11, 1], [4, 11, 2], [5, 11, 3], [6, 11, 4], [7, 11, 5]],
  // Laid on the empty board in this order, each scored by the page; the scores are their sums.
  history: [
    ["You", "rainbow", 7, 4, "across"], ["Marigold", "abbey", 5, 8, "down"], ["You", "four", 4, 4, "down"],
    ["Marigold", "yOga", 9, 8, "across"], ["You", "axe", 9, 11, "down"], ["Marigold", "quite", 11, 7, "across"],
  ],
  opponent: { name: "Marigold", think: 4, pool: ["jet", "zone", "wax", "tiles", "oat"] },
};
