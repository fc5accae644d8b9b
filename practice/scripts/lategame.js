// A game late on, for pictures of a full board: ten moves played, tiles on premium squares of
// every kind (both blanks among them, one on a triple word) beside premiums still open, the bag
// empty and five tiles left on the rack. Open index.html#script=lategame&screen=7.
window.PracticeScripts = window.PracticeScripts || {};
PracticeScripts["lategame"] = {
  words: "full",
  // Only what is left to draw: the player's rack, then the opponent's.
  bag: "pekzt" + "aeinlrs",
  rack: "pekzt",
  board: [
    "...............",
    "...............",
    "...............",
    "........crown..",
    "........a...e..",
    "........r...x..",
    "........g...u..",
    ".flAmingo...shy",
    ".j.....r.......",
    ".o.....u.......",
    ".r.....e.......",
    "adieu..s.......",
    ".......ox......",
    ".......m.......",
    ".......E.......",
  ],
  scores: [80, 91],
  clock: 1490,
  history: [
    ["You", "GO", 6], ["Marigold", "FLaMINGO", 13], ["You", "CARGO", 10], ["Marigold", "CROWN", 20],
    ["You", "NEXUS", 13], ["Marigold", "SHY", 27], ["You", "FJORD", 18], ["Marigold", "ADIEU", 14],
    ["You", "GRUESOMe", 33], ["Marigold", "OX", 17],
  ],
  opponent: { name: "Marigold", think: 4, pool: ["line", "snare", "rain"] },
};
