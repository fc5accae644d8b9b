// A game in progress, for pictures of the board screen: tiles on the board (one a blank),
// a rack with a blank, scores and moves so far. Open index.html#script=demo&screen=7 (or
// &screen=5 for the end of such a game).
window.PracticeScripts = window.PracticeScripts || {};
PracticeScripts["demo"] = {
  words: "full",
  seed: 4,
  rack: "quilts?",
  clock: 754,
  // Laid on the empty board in this order, each scored by the page; the scores are their sums.
  history: [
    ["You", "rainbow", 7, 4, "across"], ["Marigold", "abbey", 5, 8, "down"], ["You", "four", 4, 4, "down"],
    ["Marigold", "yOga", 9, 8, "across"], ["You", "axe", 9, 11, "down"], ["Marigold", "quite", 11, 7, "across"],
  ],
  opponent: { name: "Marigold", think: 4, pool: ["jet", "zone", "wax", "tiles", "oat"] },
};
