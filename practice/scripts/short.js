// A short, fully scripted game for tests that drive the page themselves: a small word list, a
// fixed bag, two opponent moves, an advertisement after the second move, and the end after
// four moves. The player starts with C, A, T, S, E, R and a blank. After CAT across the centre
// (row 7, columns 6 to 8) the opponent plays TOE down from its T.
window.PracticeScripts = window.PracticeScripts || {};
PracticeScripts["short"] = {
  words: "cat cats act scat at as ta ear era are ears rate tear tears cater caters crate " +
         "react recast trace traces dog dogs god go do to toe toes",
  bag: "catser?" + "dogtoes" + "aeiourstln" + "aeiourstln",
  notice: false,
  opponent: {
    name: "Marigold",
    think: 2,
    moves: [{ word: "toe", row: 7, col: 8, dir: "down" }, "dog"],
  },
  screens: [{ kind: 2, afterMove: 2 }],
  end: { afterMoves: 4 },
  lobby: [3],
};
