// The game a player gets on opening index.html: the full word list, a shuffled bag, and a fair
// opponent who, after a few seconds' thought, plays its top score from a rack of seven drawn
// from the same bag (index.html#opponent=medium or #opponent=weak for a weaker one).
//
// A game script is one object registered under its name in PracticeScripts; the page loads
// scripts/NAME.js for index.html#script=NAME. Every field is optional:
//
//   words       "full" (the program's word list, words/full.js), an array of words, or one
//               string of words separated by anything that is not a letter
//   extraWords  words added to that list
//   bag         the tiles in the order they are drawn, "?" for a blank: a string, or an array
//               of strings, one per game, used in turn; without it a shuffled standard bag of
//               100 tiles, the same for the same seed and game number
//   seed        the shuffle's seed (default 1)
//   rack        the player's first tiles (taken out of the bag), e.g. "cat?e"
//   board       15 strings of 15 characters: the position the game starts from, "a".."z" a
//               tile, "A".."Z" a blank showing that letter, anything else an empty cell
//   placed      [[row, column, rack slot, letter for a blank], ...]: tiles of the rack already
//               laid on the board this turn (not yet played)
//   history     the moves so far, oldest first, each [who, word, row, column, "across"|"down"]:
//               laid on the board in turn (on top of `board`), the word's letters on its empty
//               cells ("a".."z" a tile, "A".."Z" a blank), and scored as the page scores a move
//               played there; a move that does not fit stops the page with an error in the
//               title. [who, word, score] lists a move as given, without laying it
//   scores      [you, opponent] at the start (default: the sums of the history's scores)
//   clock       seconds of board time already played (shown on the end-of-game screen)
//   first       "player" (default) or "opponent"
//   notice      false to never show the notice box (its Close button tells the assistant at
//               once that it is its turn; without it the assistant waits for the turn markers)
//   opponent    {name, think: seconds (default 3), level, moves: [...], pool: [...]}
//               level makes it the fair opponent (opponent.js): "greedy" (its top score),
//               "medium" (one of its ten best plays) or "weak" (any of its plays), playing
//               from its own rack; index.html#opponent=LEVEL sets it for any script. Without a
//               level, the moves are played in order, each a word ("quiz"; capitals are
//               blanks), "pass", or {word, row, col, dir: "across"|"down", think}; a word
//               without a place, or whose place does not work, goes where it scores most; one
//               that fits nowhere is a pass. After the moves, the best word of the pool (laid
//               whether or not its rack holds the letters), else a pass.
//   screens     [{kind: 1..6, at: seconds of board time | afterMove: n | atStart: true}, ...]:
//               when the other screens appear (each once a game)
//   end         {afterMoves: n} or {at: seconds of board time}; a game also ends when the bag
//               is empty and a rack is empty, or after six scoreless turns in a row
//   lobby       the screens shown, in order, between the end of a game and the next one
//   gem         the gem on screen 6 (989, 990, 982, 983);  wideCollect  true for the wide bar
//   gems, gemReward   the gem count shown on screen 6 and what its button adds
window.PracticeScripts = window.PracticeScripts || {};
PracticeScripts["default"] = {
  words: "full",
  seed: 1,
  first: "player",
  opponent: { name: "Marigold", think: 4, level: "greedy" },
  screens: [
    { kind: 2, afterMove: 8 },
    { kind: 6, afterMove: 15 },
    { kind: 4, at: 600 },
  ],
  lobby: [3, 1],
};
