// Every letter on the board twice, once as a letter tile and once as a blank, for pictures from
// which the assistant's glyph tables are made and checked. Give the rack in the fragment:
// index.html#script=letters&screen=7&rack=abcdefg
window.PracticeScripts = window.PracticeScripts || {};
PracticeScripts["letters"] = {
  words: "full",
  notice: false,
  board: [
    "...............",
    ".abcdefghijklm.",
    "...............",
    ".nopqrstuvwxyz.",
    "...............",
    "...............",
    "...............",
    "..ABCDEFGHIJKLM",
    "...............",
    "NOPQRSTUVWXYZ..",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
  ],
  opponent: { name: "Marigold", think: 60, pool: [] },
};
