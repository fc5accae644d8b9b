// node practice_rules_test.mjs SOURCE_ROOT: plays the practice page's "short" script through its
// mouse and key handlers, in node with a stand-in for the browser's objects, and checks what the
// window title reports: moves accepted and scored, moves refused with their reasons, recall,
// blanks, tiles dropped where they cannot stay, the opponent, the scripted screens, the end of
// the game and the next one, and the running tally of the player's moves, mistakes and results.

import { openPage, slot, cell, PLAY, RECALL, PASS } from "./practice_page.mjs";

const root = process.argv[2];
if (!root) {
  console.error("usage: node practice_rules_test.mjs SOURCE_ROOT");
  process.exit(2);
}

const { title, down, up, key, wait, drag, slide } = openPage(root, "#script=short&tally=1");

let failures = 0;
function expect(what, want) {
  const ok = title().includes(want);
  if (!ok) ++failures;
  console.log(`${ok ? "ok  " : "FAIL"}  ${what}: "${title()}"${ok ? "" : ` should hold "${want}"`}`);
}

// ---- The game ------------------------------------------------------------------------------

setTimeout(() => {
  wait(0);
  expect("start", "Practice - game 1 started, your turn - you 0 : 0 opp - tally: played 0, passed 0, " +
         "refused 0, recalled 0, misplaced 0, games 0");
  // Rack: c a t s e r ?

  drag(slot(0), [760, 300]);
  expect("a tile let go on the right panel", "dropped off the board - you 0 : 0 opp");
  drag(slot(0), [175, 250]);
  expect("a tile let go on the board's frame, too far from the nearest cell", "dropped off the board");
  drag(slot(0), [223, 60]);
  expect("a tile let go on the corner pixel between four cells", "dropped between cells");
  drag(slot(0), slot(0));
  drag(slot(0), [380, 570]);  // the rack, below the tiles
  expect("tiles let go on the rack are no mistake", "dropped between cells - you 0 : 0 opp - tally: played 0, " +
         "passed 0, refused 0, recalled 0, misplaced 3, games 0");
  slide(...PLAY);
  expect("play with nothing placed: none of those tiles stayed on the board", "refused: no tiles placed");

  drag(slot(0), cell(3, 3));
  drag(slot(1), cell(3, 4));
  slide(...PLAY);
  expect("first move off the centre", "refused: must cover the centre");
  slide(...RECALL);
  expect("recall", "recalled 2 tiles (must cover the centre)");

  drag(slot(0), cell(7, 7));
  slide(...PLAY);
  expect("one tile alone", "refused: one letter is not a word");
  drag(slot(1), cell(8, 8));
  slide(...PLAY);
  expect("two tiles off one line", "refused: not in one line");
  slide(...RECALL);

  drag(slot(0), cell(7, 6));
  drag(slot(1), cell(7, 7));
  drag(slot(2), cell(7, 9));
  slide(...PLAY);
  expect("a hole in the word", "refused: gap in the word");
  drag(cell(7, 9), cell(7, 8));  // a tile moved along the board
  drag(cell(7, 8), cell(7, 7));
  expect("a placed tile let go on another placed tile", "dropped on an occupied cell (7, 7)");
  drag(cell(7, 8), [400, 590]);
  expect("a placed tile let go below the rack", "dropped off the board");
  slide(...PLAY);
  expect("it left the board: C and A lie there alone", "refused: not a word: CA");
  drag(slot(2), cell(7, 8));  // back from its slot
  wait(30);
  expect("the game waits for the player", "you 0 : 0");
  slide(...PLAY);
  expect("CAT across the centre (double word)", "played CAT for 10 - you 10 : 0 opp");

  wait(1);
  expect("the opponent thinks", "played CAT for 10");
  wait(1.5);
  expect("TOE down from the T (the O on a double letter), then the advertisement after the second move",
         "Marigold played TOE for 4; screen 2 shown - you 10 : 4 opp");
  // Rack now: a e i s e r ?  (c, a, t replaced by a, e, i from the bag)
  drag(slot(4), cell(7, 9));  // nothing happens on another screen
  slide(288, 354);
  expect("back to the game", "screen 2: continue");
  drag(slot(4), cell(7, 7));
  expect("a tile let go on a played tile", "dropped on an occupied cell (7, 7)");

  drag(slot(4), cell(7, 9));
  slide(...PLAY);
  expect("a word not on the list: the tile let go on the played T went back to its slot",
         "refused: not a word: CATE");
  drag(slot(0), cell(0, 0));
  slide(...PLAY);
  expect("a second tile far away", "refused: not in one line");
  slide(...RECALL);
  expect("recall both", "recalled 2 tiles (not in one line)");

  drag(slot(6), cell(7, 9));
  expect("a blank waits for its letter", "recalled 2 tiles");
  slide(...PLAY);
  expect("a blank without its letter", "refused: blank has no letter");
  key("s");
  expect("the next letter key names the blank", "blank is S");
  slide(...PLAY);
  expect("CATs: the blank scores nothing", "played CATs for 5 - you 15 : 4 opp");

  wait(2.5);
  expect("the opponent's DOG fits nowhere, and after four moves the game ends",
         "Marigold passed; game over: you won - you 15 : 4 opp");
  slide(366, 451);
  expect("rematch leads to the lobby", "screen 3 shown - you 0 : 0 opp");
  down(557, 509);
  up(557, 509);
  expect("next starts game 2", "game 2 started, your turn - you 0 : 0 opp");

  slide(...PASS);
  expect("the list button passes", "you passed");
  expect("the tally over both games, the game won by 11", "tally: played 2, passed 1, refused 9, recalled 3, " +
         "misplaced 6, games 1 (last 15 : 4), won 1, lost 0, spread 11");

  console.log(failures ? `${failures} checks failed` : "all checks hold");
  process.exit(failures ? 1 : 0);
}, 100);
