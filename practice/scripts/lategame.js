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
  clock: 1490,
  // Laid on the empty board in this order, each scored by the page; the scores are their sums.
  history: [
    ["You", "go", 7, 7, "across"], ["Marigold", "flAmingo", 7, 1, "across"], ["You", "cargo", 3, 8, "down"],
    ["Marigold", "crown", 3, 8, "across"], ["You", "nexus", 3, 12, "down"], ["Marigold", "shy", 7, 12, "across"],
    ["You", "fjord", 7, 1, "down"], ["Marigold", "adieu", 11, 0, "across"], ["You", "gruesomE", 7, 7, "down"],
    ["Marigold", "oh", 12, 7, "across"],
  ],
  opponent: { name: "Marigold", think: 4, pool: ["ruins", "lions", "soil", "oil"] },
  screens: [{ kind: 2, afterMove: 1 }],
};
