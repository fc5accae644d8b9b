// A game late on, for pictures of a full board: ten moves played, tiles on premium squares of
// every kind (both blanks among them, one on a triple word) beside premiums still open, and the
// bag just emptied. Open index.html#script=lategame&screen=7. The next move, a pass will do,
// brings up the advertisement, for tests that follow the page's screens.
window.PracticeScripts = window.PracticeScripts || {};
PracticeScripts["lategame"] = {
  words: "full",
  // The game's tiles: those on the board (taken out as it is laid), the player's rack and the
  // opponent's, so that nothing is left to draw.
  bag: "aacdeeefgghhiijlmmnnoooorrrrssuuuwxy??" + "pekztae" + "inlrsou",
  rack: "pekztae",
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
    ".......oh......",
    ".......m.......",
    ".......E.......",
  ],
  scores: [80, 83],
  clock: 1490,
  history: [
    ["You", "GO", 6], ["Marigold", "FLaMINGO", 13], ["You", "CARGO", 10], ["Marigold", "CROWN", 20],
    ["You", "NEXUS", 13], ["Marigold", "SHY", 27], ["You", "FJORD", 18], ["Marigold", "ADIEU", 14],
    ["You", "GRUESOMe", 33], ["Marigold", "OH", 9],
  ],
  opponent: { name: "Marigold", think: 4, pool: ["ruins", "lions", "soil", "oil"] },
  screens: [{ kind: 2, afterMove: 1 }],
};
