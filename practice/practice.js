// Tilewright practice game: a crossword tile game drawn into one 848 x 600 canvas, played
// against a fair opponent (opponent.js) or a scripted one. It is where the assistant can be
// tried (and tested) without a game site: every picture, button, board cell and rack slot sits
// exactly where the assistant looks for it (see ../tools/game_pictures/layout.h and README.md).
//
// Fragment parameters (index.html#name=value&...):
//   script=NAME    play the game script scripts/NAME.js (default "default")
//   screen=K       open on screen kind K (1 to 7); the game stands still until the first click
//                  or key press, so screenshots and recordings see a fixed picture
//   turn=opponent  (with screen=7) open on the opponent's turn
//   notice=1       (with screen=7) open with the notice box and its Close button
//   hover=NAMES    draw these buttons (comma-separated) in their hover look: play recall list
//                  close classic continue closead next here rematch collect collectAll
//   rack=LETTERS   the player's first tiles in game 1, in place of the script's ("?" a blank)
//   gem=ID         the gem on screen 6: 989 (default), 990, 982 or 983
//   wide=1         screen 6 with its wide "Collect all" bar instead of "Collect"
//   debug=1        check the layout against the assistant's offsets (result in the title) and
//                  outline every region the assistant reads
//   tally=1        end the title with running counts since the page opened (see below)
//   opponent=LEVEL the fair opponent (opponent.js) at LEVEL, in place of the script's: it plays
//                  from a rack drawn from the bag, with the script's word list; LEVEL is
//                  greedy (its top score), medium (one of its ten best) or weak (any play)
//   look=2         the game's second look: pictures/look2 (other colours, another letter font
//                  on the tiles, everything in the same places); the page's own text and the
//                  home button stay as they are
//
// The window title reports the last thing that happened, always in this form:
//
//   Practice - EVENT - you N : M opp
//
// where N is the player's score, M the opponent's, and EVENT one of
//   game G started, your turn          game G started, NAME's turn
//   played WORD for P                  WORD in capitals, a blank's letter in lower case
//   refused: REASON                    no tiles placed | blank has no letter | not in one line |
//                                      gap in the word | must cover the centre | not connected |
//                                      one letter is not a word | not your turn | not a word: WORD
//   recalled T tiles                   followed by " (REASON)" when they made no valid move
//   dropped off the board              a tile let go away from the board and the rack, or on
//                                      the board's frame: it goes back to where it came from
//   dropped between cells              let go on the board but near no cell: the same
//   dropped on an occupied cell (R, C) row R, column C (from 0) already holds a tile: the same
//   blank is L                         you passed
//   NAME played WORD for P             NAME passed
//   NAME exchanged T tiles
//   screen K shown                     screen K: BUTTON (the button pressed on screen K)
//   friend request sent
//   game over: you won | game over: you lost | game over: a draw
//   self-check ok (C checks)           self-check FAILED: WHAT
//   error: WHAT                        (a script, word list or picture failed to load)
// When one click, key or moment leads to several events they are all given, in order, joined
// by "; " (for example "Marigold played TOE for 4; screen 2 shown").
//
// With tally=1 the title goes on with the player's counts since the page opened, so that a
// watcher that misses a title (or sees the same one twice) still counts right:
//
//   Practice - EVENT - you N : M opp - tally: played P, passed Q, refused R, recalled C,
//   misplaced D, games F (last N : M), won W, lost L, spread S
//
// misplaced counts the "dropped ..." events, games the games over, "(last N : M)" (once a game
// is over) the final scores of the latest; won and lost count the games the player won and
// lost (the rest were drawn), spread sums the player's final score less the opponent's over
// those games (negative when behind).

(function () {
  "use strict";

  const L = window.PRACTICE_LAYOUT;
  const canvas = document.getElementById("game");
  const ctx = canvas.getContext("2d");

  // ---- Fragment ---------------------------------------------------------------------------

  const params = {};
  for (const part of location.hash.replace(/^#/, "").split("&")) {
    if (!part) continue;
    const eq = part.indexOf("=");
    const key = decodeURIComponent(eq < 0 ? part : part.slice(0, eq));
    params[key] = eq < 0 ? "1" : decodeURIComponent(part.slice(eq + 1));
  }

  // Buttons drawn in their hover look whatever the pointer does (for pictures of both looks).
  const forcedHover = new Set((params.hover || "").split(",").filter(Boolean));

  // ---- Rules (rules.js) ------------------------------------------------------------------

  const R = window.PracticeRules;
  const { isBlank, valueOf, idx, onBoard, shown } = R;

  // ---- The script -------------------------------------------------------------------------

  let S = null;      // the game script
  let words = null;  // Set of lower-case words

  function scriptWords() {
    let set;
    if (S.words === undefined || S.words === "full") {
      set = R.decodeWords(window.PRACTICE_WORDS_FULL || "");
    } else if (typeof S.words === "string") {
      set = new Set(S.words.toLowerCase().split(/[^a-z]+/).filter(Boolean));
    } else {
      set = new Set(S.words.map((w) => String(w).toLowerCase()));
    }
    for (const w of S.extraWords || []) set.add(String(w).toLowerCase());
    return set;
  }

  const opponentName = () => (S.opponent && S.opponent.name) || "Marigold";
  // The fair opponent's level (opponent.js), from the fragment or the script; null for the
  // script's own moves and pool.
  const fairLevel = () => params.opponent || (S.opponent && S.opponent.level) || null;
  let trie = null;  // the word list's trie, made for the fair opponent's first move
  const thinkSeconds = (entry) =>
    entry && typeof entry === "object" && entry.think !== undefined ? entry.think
      : S.opponent && S.opponent.think !== undefined ? S.opponent.think : 3;

  // ---- Game state -------------------------------------------------------------------------

  const G = {};

  function newGame(number) {
    G.number = number;
    G.board = new Array(225).fill(null);
    G.pending = new Map();          // cell -> {slot, ch}
    G.rack = new Array(7).fill(null);
    G.oppRack = [];
    const bags = Array.isArray(S.bag) ? S.bag : S.bag ? [S.bag] : null;
    G.bag = bags ? bags[(number - 1) % bags.length].toLowerCase().replace(/[^a-z?]/g, "").split("")
      : R.standardBag(((S.seed || 1) * 7919 + number) | 0);
    G.scores = [0, 0];
    G.history = [];
    G.clock = S.clock || 0;
    G.moveCount = 0;
    G.scoreless = 0;
    G.fired = new Set();
    G.oppIndex = 0;
    G.poolUsed = new Set();
    // The fair opponent's choices and exchanges: the same for the same seed and game number.
    G.oppRandom = R.mulberry32((((S.seed || 1) * 7919 + number) ^ 0x5bd1e995) | 0);
    G.notice = null;
    G.status = "";
    G.friend = false;
    G.gems = S.gems || 12;
    G.over = null;

    if (S.board) {
      S.board.forEach((row, r) => {
        for (let c = 0; c < 15 && c < row.length; ++c) {
          const ch = row[c];
          if (/[a-zA-Z]/.test(ch)) { G.board[idx(r, c)] = ch; takeFromBag(isBlank(ch) ? "?" : ch); }
        }
      });
    }
    // The moves so far: those given with their place are laid on the board and scored here, as
    // if just played; the others are listed as given.
    for (const h of S.history || []) G.history.push(h.length > 3 ? layMove(h) : { who: h[0], word: h[1], score: h[2] });
    G.scores = S.scores ? S.scores.slice(0, 2)
      : G.history.reduce((sum, h) => (sum[h.who === "You" ? 0 : 1] += h.score, sum), [0, 0]);
    // A rack named in the fragment replaces the script's in the first game (for pictures).
    const rack = number === 1 && params.rack !== undefined ? params.rack : S.rack;
    if (rack) {
      rack.toLowerCase().replace(/[^a-z?]/g, "").split("").slice(0, 7).forEach((ch, k) => {
        takeFromBag(ch);
        G.rack[k] = ch;
      });
    }
    for (const [r, c, k, letter] of S.placed || []) {
      if (G.rack[k] && !slotOnBoard(k)) G.pending.set(idx(r, c), { slot: k, ch: G.rack[k] === "?" ? (letter || "?").toUpperCase() : G.rack[k] });
    }
    fillRack();
    fillOpponentRack();
    G.turn = S.first === "opponent" ? "opponent" : "player";
    if (G.turn === "opponent") G.oppDue = thinkSeconds(currentOpponentEntry());
    else if (S.notice !== false) {
      // A game that starts part-way through opens on the opponent's last move, like any turn.
      const last = G.history[G.history.length - 1];
      G.notice = last && last.who !== "You" ? [last.who + " played", last.word + " for " + last.score + ".", "Your turn!"]
        : ["Game " + number + ":", "you go first.", "Good luck!"];
    }
  }

  // A move of the script's history, [who, word, row, column, "across" or "down"]: its letters go
  // on the cells of the word that are still empty ("a".."z" a tile, "A".."Z" a blank), and it
  // scores what the page gives a move played there.
  function layMove([who, word, row, col, dir]) {
    const [dr, dc] = dir === "down" ? [1, 0] : [0, 1];
    [...word].forEach((ch, k) => {
      const i = idx(row + dr * k, col + dc * k);
      if (!G.board[i]) G.pending.set(i, { slot: -1, ch });
      else if (G.board[i] !== ch) throw new Error("history: " + word + " does not fit the board at " + [row + dr * k, col + dc * k]);
    });
    const move = evaluate();
    if (!move.ok) throw new Error("history: " + word + ": " + move.reason);
    for (const [i, p] of G.pending) { G.board[i] = p.ch; takeFromBag(isBlank(p.ch) ? "?" : p.ch); }
    G.pending.clear();
    return { who: who, word: shown([...word]), score: move.score };
  }

  function takeFromBag(ch) {
    const i = G.bag.indexOf(ch);
    if (i >= 0) G.bag.splice(i, 1);
  }

  function fillRack() {
    for (let k = 0; k < 7; ++k) if (!G.rack[k] && G.bag.length) G.rack[k] = G.bag.shift();
  }

  function fillOpponentRack() {
    while (G.oppRack.length < 7 && G.bag.length) G.oppRack.push(G.bag.shift());
  }

  const rackCount = () => G.rack.filter(Boolean).length;
  const slotOnBoard = (k) => { for (const p of G.pending.values()) if (p.slot === k) return true; return false; };

  // Whether the tiles placed this turn make a move: {ok, reason, word, score, tiles}.
  const evaluate = () => R.evaluate(G.board, G.pending, words);

  // ---- Turns ------------------------------------------------------------------------------

  // Events of one click, key or clock step all go into the title, in order; the next input or
  // step starts afresh.
  let events = [];
  let freshEvents = true;
  const newStep = () => { freshEvents = true; };
  const tally = { played: 0, passed: 0, refused: 0, recalled: 0, misplaced: 0, games: 0, last: null,
                  won: 0, lost: 0, spread: 0 };
  function title(event) {
    dirty = true;
    if (freshEvents) events = [];
    freshEvents = false;
    events.push(event);
    document.title = "Practice - " + events.join("; ") + " - you " + G.scores[0] + " : " + G.scores[1] + " opp" +
      (params.tally === "1" ? " - tally: played " + tally.played + ", passed " + tally.passed + ", refused " +
        tally.refused + ", recalled " + tally.recalled + ", misplaced " + tally.misplaced + ", games " + tally.games +
        (tally.last ? " (last " + tally.last + ")" : "") + ", won " + tally.won + ", lost " + tally.lost +
        ", spread " + tally.spread : "");
  }

  function commitPending() {
    for (const [i, p] of G.pending) {
      G.board[i] = p.ch;
      G.rack[p.slot] = null;
    }
    G.pending.clear();
  }

  function play() {
    if (G.turn !== "player") { ++tally.refused; title("refused: not your turn"); return; }
    const move = evaluate();
    if (!move.ok) {
      G.status = "Refused: " + move.reason;
      ++tally.refused;
      title("refused: " + move.reason);
      return;
    }
    commitPending();
    G.scores[0] += move.score;
    G.history.push({ who: "You", word: move.word, score: move.score });
    G.status = "";
    G.notice = null;
    G.scoreless = 0;
    fillRack();
    ++tally.played;
    title("played " + move.word + " for " + move.score);
    afterMove("opponent");
  }

  function recall() {
    const n = G.pending.size;
    if (!n) return;
    const move = evaluate();
    G.pending.clear();
    G.blankCell = -1;
    G.status = "";
    ++tally.recalled;
    title("recalled " + n + (n === 1 ? " tile" : " tiles") + (move.ok ? "" : " (" + move.reason + ")"));
  }

  function pass() {
    if (G.turn !== "player") return;
    G.pending.clear();
    G.blankCell = -1;
    G.history.push({ who: "You", word: "(pass)", score: 0 });
    G.notice = null;
    G.status = "";
    ++G.scoreless;
    ++tally.passed;
    title("you passed");
    afterMove("opponent");
  }

  // After a move: scripted screens and the end of the game, else the other side's turn.
  function afterMove(next) {
    ++G.moveCount;
    if (gameShouldEnd()) { endGame(); return; }
    G.turn = next;
    if (next === "opponent") G.oppDue = G.clock + thinkSeconds(currentOpponentEntry());
    for (const [n, event] of (S.screens || []).entries()) {
      if (event.afterMove === G.moveCount && !G.fired.has(n)) { G.fired.add(n); showScreen(event.kind); }
    }
  }

  function gameShouldEnd() {
    const end = S.end || {};
    if (end.afterMoves !== undefined && G.moveCount >= end.afterMoves) return true;
    if (!G.bag.length && (!rackCount() || !G.oppRack.length)) return true;
    return G.scoreless >= 6;
  }

  function endGame() {
    // Whoever went out gains what the other still holds; each loses what they hold.
    const mine = G.rack.reduce((s, ch) => s + valueOf(ch), 0);
    const theirs = G.oppRack.reduce((s, ch) => s + valueOf(ch), 0);
    if (!G.bag.length && (!rackCount() || !G.oppRack.length)) {
      G.scores[0] += (rackCount() ? -mine : theirs);
      G.scores[1] += (G.oppRack.length ? -theirs : mine);
    }
    G.turn = "over";
    G.notice = null;
    G.over = G.scores[0] > G.scores[1] ? "you won" : G.scores[0] < G.scores[1] ? "you lost" : "a draw";
    G.queue = [];
    G.screen = 5;
    ++tally.games;
    tally.last = G.scores[0] + " : " + G.scores[1];
    if (G.over === "you won") ++tally.won;
    if (G.over === "you lost") ++tally.lost;
    tally.spread += G.scores[0] - G.scores[1];
    title("game over: " + G.over);
  }

  function currentOpponentEntry() {
    if (fairLevel()) return null;
    const moves = (S.opponent && S.opponent.moves) || [];
    return G.oppIndex < moves.length ? moves[G.oppIndex] : null;
  }

  // All the places a word fits, as {cells, score}; upper-case letters in `word` are blanks.
  function placements(word, only) {
    const found = [];
    const boardEmpty = G.board.every((ch) => !ch);
    const dirs = only ? [only.dir === "down" ? [1, 0] : [0, 1]] : [[0, 1], [1, 0]];
    for (const [dr, dc] of dirs) {
      for (let r = 0; r < 15; ++r) {
        for (let c = 0; c < 15; ++c) {
          if (only && (r !== only.row || c !== only.col)) continue;
          const er = r + dr * (word.length - 1), ec = c + dc * (word.length - 1);
          if (!onBoard(er, ec)) continue;
          if (onBoard(r - dr, c - dc) && G.board[idx(r - dr, c - dc)]) continue;
          if (onBoard(er + dr, ec + dc) && G.board[idx(er + dr, ec + dc)]) continue;
          const cells = [];
          let fits = true, touches = boardEmpty;
          for (let k = 0; k < word.length && fits; ++k) {
            const rr = r + dr * k, cc = c + dc * k, i = idx(rr, cc), on = G.board[i];
            if (on) {
              touches = true;
              if (on.toLowerCase() !== word[k].toLowerCase()) fits = false;
            } else {
              cells.push([i, word[k]]);
              if (!touches) touches = (onBoard(rr + dc, cc + dr) && !!G.board[idx(rr + dc, cc + dr)]) ||
                (onBoard(rr - dc, cc - dr) && !!G.board[idx(rr - dc, cc - dr)]);
            }
          }
          // Cheap tests first: evaluate() below is the real judge.
          if (!fits || !touches || !cells.length || cells.length > 7) continue;
          for (const [i, ch] of cells) G.pending.set(i, { slot: -1, ch: ch });
          const move = evaluate();
          G.pending.clear();
          if (move.ok && move.word.toLowerCase() === word.toLowerCase()) found.push({ cells: cells, score: move.score, word: move.word });
        }
      }
    }
    return found;
  }

  function bestPlacement(word, only) {
    let best = null;
    for (const p of placements(word, only)) if (!best || p.score > best.score) best = p;
    return best;
  }

  // The scripted opponent's turn: the script's next move, else the best word of its pool that
  // fits, else a pass; the tiles it lays come off its rack where it holds them.
  function scriptedOpponentTurn() {
    const entry = currentOpponentEntry();
    const moves = (S.opponent && S.opponent.moves) || [];
    let move = null;
    if (entry !== null) {
      ++G.oppIndex;
      const word = typeof entry === "string" ? entry : entry.word;
      if (word && word !== "pass" && !(typeof entry === "object" && entry.pass)) {
        const w = word.replace(/[^a-zA-Z]/g, "");
        if (typeof entry === "object" && entry.row !== undefined) move = bestPlacement(w, entry);
        if (!move) move = bestPlacement(w, null);
      }
    } else if (S.opponent && S.opponent.pool && G.oppIndex >= moves.length) {
      for (const word of S.opponent.pool) {
        if (G.poolUsed.has(word)) continue;
        const p = bestPlacement(word.replace(/[^a-zA-Z]/g, ""), null);
        if (p && (!move || p.score > move.score)) { move = p; move.poolWord = word; }
      }
      if (move) G.poolUsed.add(move.poolWord);
    }
    if (!move) return { kind: "pass" };
    for (const [i, ch] of move.cells) {
      G.board[i] = ch;
      const want = isBlank(ch) ? "?" : ch;
      const k = G.oppRack.indexOf(want);
      G.oppRack.splice(k >= 0 ? k : G.oppRack.length - 1, 1);
    }
    fillOpponentRack();
    return { kind: "play", word: move.word, score: move.score };
  }

  // The opponent's turn, the fair one's (opponent.js: it plays from its rack, exchanges or
  // passes) or the script's, told in the title, the move list and the notice.
  function opponentMove() {
    const name = opponentName();
    let action;
    if (fairLevel()) {
      trie = trie || PracticeOpponent.wordTrie(words);
      action = PracticeOpponent.turn({ board: G.board, rack: G.oppRack, bag: G.bag, words, trie }, fairLevel(), G.oppRandom);
    } else {
      action = scriptedOpponentTurn();
    }
    if (action.kind === "play") {
      G.scores[1] += action.score;
      G.history.push({ who: name, word: action.word, score: action.score });
      G.scoreless = 0;
      title(name + " played " + action.word + " for " + action.score);
      if (S.notice !== false) G.notice = [name + " played", action.word + " for " + action.score + ".", "Your turn!"];
    } else if (action.kind === "exchange") {
      const tiles = action.tiles + (action.tiles === 1 ? " tile" : " tiles");
      G.history.push({ who: name, word: "(exchange)", score: 0 });
      ++G.scoreless;
      title(name + " exchanged " + tiles);
      if (S.notice !== false) G.notice = [name + " exchanged", tiles + ".", "Your turn!"];
    } else {
      G.history.push({ who: name, word: "(pass)", score: 0 });
      ++G.scoreless;
      title(name + " passed");
      if (S.notice !== false) G.notice = [name + " passed.", "Your turn!"];
    }
    afterMove("player");
  }

  // ---- Screens ----------------------------------------------------------------------------

  function showScreen(kind) {
    if (G.screen !== 7) { G.queue.push(kind); return; }
    G.screen = kind;
    title("screen " + kind + " shown");
  }

  // A screen's button was pressed: do what it says, then the next queued screen or the board.
  function leaveScreen(kind, button) {
    title("screen " + kind + ": " + button);
    if (kind === 6 && button !== "close") G.gems += S.gemReward || 3;
    if (kind === 5) {
      newGame(G.number + 1);
      G.queue = (S.lobby || []).slice();
      G.starting = true;
    }
    if (G.queue.length) { G.screen = G.queue.shift(); title("screen " + G.screen + " shown"); return; }
    G.screen = 7;
    if (G.starting) {
      G.starting = false;
      title("game " + G.number + " started, " + (G.turn === "player" ? "your turn" : opponentName() + "'s turn"));
    }
  }

  // ---- Timeline ---------------------------------------------------------------------------

  // The game clock runs only while the board shows, so scripted times and the opponent's
  // thinking count board time; other screens hold it.
  let lastTick = 0;
  function tick(now) {
    newStep();
    const dt = lastTick ? Math.min(2, (now - lastTick) / 1000) : 0;
    lastTick = now;
    if (G.frozen || G.screen !== 7 || G.turn === "over" || drag) { redrawIfNeeded(); return; }
    G.clock += dt;
    for (const [n, event] of (S.screens || []).entries()) {
      if (event.at !== undefined && G.clock >= event.at && !G.fired.has(n)) { G.fired.add(n); showScreen(event.kind); }
    }
    const end = S.end || {};
    if (end.at !== undefined && G.clock >= end.at && G.turn !== "over") { G.pending.clear(); endGame(); }
    else if (G.screen === 7 && G.turn === "opponent" && G.clock >= G.oppDue) opponentMove();
    redrawIfNeeded();
  }

  // ---- Pictures ---------------------------------------------------------------------------

  const pic = {};        // name -> Image
  const templates = {};  // id -> Image
  const TEMPLATE_IDS = [157, 167, 168, 169, 170, 171, 172, 173, 174, 215, 216, 217, 218, 219, 220, 221,
                        222, 223, 224, 225, 226, 227, 228, 981, 982, 983, 985, 986, 987, 988, 989, 990,
                        991, 992];

  function loadImage(src) {
    return new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => resolve(image);
      image.onerror = () => reject(new Error("cannot load " + src));
      image.src = src;
    });
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error("cannot load " + src));
      document.head.appendChild(script);
    });
  }

  function pictureNames() {
    const names = ["board-tiles", "rack-tiles", "plate-player", "plate-opponent", "lamp-on", "notice"];
    for (let k = 1; k <= 7; ++k) names.push("screen" + k);
    for (const name in L.buttons) {
      names.push(name + "-normal", name + "-hover");
      if (L.buttons[name].disabled) names.push(name + "-disabled");
    }
    for (const style in L.fonts) names.push(L.fonts[style].file.replace(/\.png$/, ""));
    return names;
  }

  // ---- Text -------------------------------------------------------------------------------

  const tinted = new Map();
  function fontSheet(style, colour) {
    const key = style + colour;
    if (!tinted.has(key)) {
      const source = pic[L.fonts[style].file.replace(/\.png$/, "")];
      const sheet = document.createElement("canvas");
      sheet.width = source.width;
      sheet.height = source.height;
      const g = sheet.getContext("2d");
      g.drawImage(source, 0, 0);
      g.globalCompositeOperation = "source-in";
      g.fillStyle = colour;
      g.fillRect(0, 0, sheet.width, sheet.height);
      tinted.set(key, sheet);
    }
    return tinted.get(key);
  }

  function glyph(style, ch) {
    let i = L.fontChars.indexOf(ch);
    if (i < 0) i = L.fontChars.indexOf("?");
    const cells = L.fonts[style].cells;
    return [cells[3 * i], cells[3 * i + 1], cells[3 * i + 2]];
  }

  function textWidth(style, text) {
    let w = 0;
    for (const ch of text) w += glyph(style, ch)[2];
    return w;
  }

  // Writes `text` with its baseline at y; align "left", "right" or "center" about x.
  function write(style, colour, text, x, y, align) {
    text = String(text);
    const f = L.fonts[style];
    const w = textWidth(style, text);
    if (align === "right") x -= w;
    else if (align === "center") x -= Math.floor(w / 2);
    const sheet = fontSheet(style, colour);
    for (const ch of text) {
      const [sx, cw, advance] = glyph(style, ch);
      ctx.drawImage(sheet, sx, 0, cw, f.height, x - f.pad, y - f.ascent, cw, f.height);
      x += advance;
    }
  }

  // Shortens `text` with an ellipsis until it fits `width`.
  function fit(style, text, width) {
    text = String(text);
    if (textWidth(style, text) <= width) return text;
    while (text.length > 1 && textWidth(style, text + "…") > width) text = text.slice(0, -1);
    return text + "…";
  }

  // ---- Drawing ----------------------------------------------------------------------------

  const at = (box) => [box[0], box[1]];
  function draw(name, x, y) { ctx.drawImage(pic[name], x, y); }
  function drawTemplate(id, xy) { ctx.drawImage(templates[id], xy[0], xy[1]); }

  // Board geometry, from the assistant's offsets (anchor X, Y).
  const [AX, AY] = L.anchor;
  function cellBox(r, c) {
    return [AX - 651 + 30 * c - Math.floor(c / 4), AY - 564 + 30 * r - Math.floor(r / 4), 29, 29];
  }
  function rackTileBox(k) {
    return [L.rackTiles.first[0] + L.rackTiles.pitch * k, L.rackTiles.first[1], L.rackTiles.size, L.rackTiles.size];
  }

  function boardSprite(ch, x, y) {
    const t = L.boardTiles, s = t.size;
    let col = t.faceColumn, row = t.letterRow;
    if (ch && ch !== "?") {
      col = ch.toLowerCase().charCodeAt(0) - 97;
      row = isBlank(ch) ? t.blankRow : t.letterRow;
    }
    ctx.drawImage(pic["board-tiles"], col * s, row * s, s, s, x, y, s, s);
  }

  function rackSprite(ch, x, y) {
    const t = L.rackTiles, s = t.size;
    const col = ch === "?" ? t.faceColumn : ch.charCodeAt(0) - 97;
    ctx.drawImage(pic["rack-tiles"], col * s, 0, s, s, x, y, s, s);
  }

  // Which look a button has now: "normal", "hover" or "disabled".
  function buttonLook(name) {
    if (G.screen === 7) {
      const mine = G.turn === "player";
      if (name === "play" && !(mine && evaluate().ok)) return "disabled";
      if ((name === "recall" || name === "list") && !mine) return "disabled";
    }
    return hover === name || forcedHover.has(name) ? "hover" : "normal";
  }

  function drawButton(name) {
    const b = L.buttons[name], look = buttonLook(name);
    draw(name + "-" + look, b.box[0], b.box[1]);
    const t = look === "hover" ? b.hoverTemplate : look === "normal" ? b.normalTemplate : null;
    if (t) drawTemplate(t.id, t.at);
  }

  const PANEL_INK = "rgb(52,58,74)", MUTED = "rgb(120,124,136)", LIGHT = "rgb(236,240,248)", DIM = "rgb(168,176,196)";

  function drawBoardScreen() {
    draw("screen7", 0, 0);
    for (const t of L.screenTemplates[7]) drawTemplate(t.id, t.at);
    const mine = G.turn === "player";
    // Logo line.
    write("small", DIM, "game " + G.number, 44, 66, "left");
    // Name plates; the lit one is the side to move.
    const plates = [[L.plates.player, "plate-player", "You", G.scores[0], mine ? "your turn" : ""],
                    [L.plates.opponent, "plate-opponent", opponentName(), G.scores[1],
                     G.turn === "opponent" ? "thinking…" : ""]];
    for (const [box, sprite, name, score, note] of plates) {
      const lit = note !== "";
      if (lit) draw(sprite, box[0], box[1]);
      write("bold", lit ? "rgb(255,255,255)" : LIGHT, fit("bold", name, 90), box[0] + 10, box[1] + 22, "left");
      write("big", lit ? "rgb(255,255,255)" : LIGHT, score, box[0] + box[2] - 10, box[1] + 47, "right");
      if (note) write("small", "rgb(255,255,255)", note, box[0] + 10, box[1] + 46, "left");
    }
    // The notice with its Close button.
    if (G.notice) {
      draw("notice", L.notice[0], L.notice[1]);
      G.notice.forEach((line, n) => write(n === G.notice.length - 1 ? "bold" : "body", PANEL_INK,
        fit("body", line, L.notice[2] - 20), L.notice[0] + 12, L.notice[1] + 26 + 20 * n, "left"));
      drawButton("close");
    }
    // Tiles on the board.
    for (let r = 0; r < 15; ++r) {
      for (let c = 0; c < 15; ++c) {
        const i = idx(r, c), [x, y] = cellBox(r, c);
        if (G.board[i]) boardSprite(G.board[i], x, y);
        const p = G.pending.get(i);
        if (p && !(drag && drag.cell === i)) {
          boardSprite(p.ch, x, y);
          // Tiles placed this turn carry a gold rim until they are played.
          ctx.fillStyle = "rgb(246,184,40)";
          ctx.fillRect(x, y, 29, 2); ctx.fillRect(x, y + 27, 29, 2);
          ctx.fillRect(x, y, 2, 29); ctx.fillRect(x + 27, y, 2, 29);
        }
      }
    }
    // The rack.
    for (let k = 0; k < 7; ++k) {
      if (!G.rack[k] || slotOnBoard(k) || (drag && drag.slot === k)) continue;
      const [x, y] = rackTileBox(k);
      rackSprite(G.rack[k], x, y);
    }
    for (const name of ["play", "recall", "list"]) drawButton(name);
    if (mine) draw("lamp-on", L.lamp[0], L.lamp[1]);
    // Right panel: bag, opponent, moves, status.
    const px = L.rightPanel[0] + 10, pr = L.rightPanel[0] + L.rightPanel[2] - 10;
    write("big", PANEL_INK, G.bag.length, px, 64, "left");
    write("small", MUTED, G.bag.length === 1 ? "tile left" : "tiles left", px + textWidth("big", String(G.bag.length)) + 6, 63, "left");
    write("bold", PANEL_INK, fit("bold", opponentName(), pr - L.plus[0] - 26), L.plus[0] + L.plus[2] + 8, L.plus[1] + 14, "left");
    write("small", MUTED, G.friend ? "friend request sent" : "add as a friend", L.plus[0] + L.plus[2] + 8, L.plus[1] + 30, "left");
    const top = L.plus[1] + 68, bottom = L.rightPanel[1] + L.rightPanel[3] - 40;
    const rows = Math.floor((bottom - top) / 16) + 1;
    G.history.slice(-rows).forEach((h, n) => {
      const y = top + 16 * n;
      write("small", MUTED, fit("small", h.who, 46), px, y, "left");
      write("smallbold", PANEL_INK, fit("smallbold", h.word, pr - px - 50 - 24), px + 50, y, "left");
      write("small", PANEL_INK, h.score, pr, y, "right");
    });
    const status = G.status || (G.blankCell >= 0 ? "Type the blank's letter." : mine ? "Your turn." :
      G.turn === "opponent" ? opponentName() + " is thinking…" : "");
    write("small", PANEL_INK, fit("small", status, pr - px), px, L.rightPanel[1] + L.rightPanel[3] - 13, "left");
    // Asking for a blank's letter.
    if (G.blankCell >= 0) {
      const [x, y, w] = [L.rightPanel[0] + 6, 36, L.rightPanel[2] - 12];
      ctx.fillStyle = "rgb(200,150,60)";
      ctx.fillRect(x, y, w, 62);
      ctx.fillStyle = "rgb(255,246,214)";
      ctx.fillRect(x + 1, y + 1, w - 2, 60);
      write("bold", PANEL_INK, "Blank tile", x + 10, y + 20, "left");
      write("body", PANEL_INK, "Type its letter, A to Z.", x + 10, y + 40, "left");
      write("small", MUTED, "Esc takes it back.", x + 10, y + 55, "left");
    }
    if (drag) rackSprite(drag.ch === "?" || isBlank(drag.ch) ? "?" : drag.ch, pointer.x - drag.dx, pointer.y - drag.dy);
  }

  function gemId() {
    const id = Number(params.gem || S.gem || 989);
    return [989, 990, 982, 983].includes(id) ? id : 989;
  }
  const wideCollect = () => params.wide === "1" || S.wideCollect === true;

  function drawOtherScreen(kind) {
    draw("screen" + kind, 0, 0);
    for (const t of L.screenTemplates[kind]) drawTemplate(t.hover && (hover === "closead" || forcedHover.has("closead")) ? t.hover : t.id, t.at);
    if (kind === 1) {
      drawButton("classic");
    } else if (kind === 2) {
      drawButton("continue");
    } else if (kind === 3) {
      const card = L.cards[3];
      write("label", "rgb(255,255,255)", opponentName(), card[0] + 36 + 120, card[1] + 150, "left");
      drawButton("next");
    } else if (kind === 4) {
      drawButton("here");
    } else if (kind === 5) {
      const card = L.cards[5], cx = card[0] + Math.floor(card[2] / 2);
      const result = G.over === "you won" ? "You won!" : G.over === "you lost" ? opponentName() + " won." : "A draw.";
      write("title", "rgb(60,52,44)", result, cx, card[1] + 130, "center");
      write("big", "rgb(60,52,44)", G.scores[0], cx - 14, card[1] + 190, "right");
      write("big", "rgb(60,52,44)", ":", cx, card[1] + 188, "center");
      write("big", "rgb(60,52,44)", G.scores[1], cx + 14, card[1] + 190, "left");
      write("body", "rgb(120,112,100)", "You", cx - 14, card[1] + 214, "right");
      write("body", "rgb(120,112,100)", fit("body", opponentName(), 110), cx + 14, card[1] + 214, "left");
      const mine = G.history.filter((h) => h.who === "You" && h.score > 0);
      const best = mine.reduce((b, h) => (!b || h.score > b.score ? h : b), null);
      write("body", "rgb(90,84,76)", "Moves played: " + G.history.length, card[0] + 40, card[1] + 270, "left");
      write("body", "rgb(90,84,76)", "Your best word: " + (best ? best.word + " (" + best.score + ")" : "none"), card[0] + 40, card[1] + 292, "left");
      const secs = Math.round(G.clock), stats = L.stats5;
      write("bold", "rgb(60,52,44)", Math.floor(secs / 60) + ":" + String(secs % 60).padStart(2, "0"), stats[0] + 40, stats[1] + 27, "left");
      drawButton("rematch");
    } else if (kind === 6) {
      const id = gemId();
      drawTemplate(id, L.gemAt);
      write("bold", "rgb(60,52,44)", G.gems, L.gemAt[0] - 6, L.gemAt[1] + 14, "right");
      const card = L.cards[6];
      write("label", "rgb(60,52,44)", "You earned " + (S.gemReward || 3) + " gems.", card[0] + 230, card[1] + 128, "left");
      write("body", "rgb(90,84,76)", "Come back tomorrow for more.", card[0] + 230, card[1] + 150, "left");
      drawButton(wideCollect() ? "collectAll" : "collect");
    }
  }

  let dirty = true;
  function redrawIfNeeded() { if (dirty) redraw(); }
  function redraw() {
    dirty = false;
    if (!G.screen) return;
    if (G.screen === 7) drawBoardScreen(); else drawOtherScreen(G.screen);
    if (params.debug === "1") drawDebug();
  }
  function changed() { dirty = true; redraw(); }

  // ---- Input ------------------------------------------------------------------------------

  const pointer = { x: -1, y: -1 };
  let hover = null;
  let drag = null;   // {slot, cell, ch, dx, dy}
  let press = null;  // {button, x, y}

  function buttonsHere() {
    const list = [];
    const add = (name, box) => list.push({ name: name, box: box });
    if (G.screen === 7) {
      for (const name of ["play", "recall", "list"]) add(name, L.buttons[name].box);
      if (G.notice) add("close", L.buttons.close.box);
      add("plus", L.plus);
    } else if (G.screen === 1) add("classic", L.buttons.classic.box);
    else if (G.screen === 2) {
      add("continue", L.buttons["continue"].box);
      add("closead", L.screenTemplates[2][0].at.concat([19, 19]));
    } else if (G.screen === 3) add("next", L.buttons.next.box);
    else if (G.screen === 4) add("here", L.buttons.here.box);
    else if (G.screen === 5) add("rematch", L.buttons.rematch.box);
    else if (G.screen === 6) add(wideCollect() ? "collectAll" : "collect", L.buttons[wideCollect() ? "collectAll" : "collect"].box);
    return list;
  }

  const inside = (box, x, y, grow) => x >= box[0] - grow && y >= box[1] - grow &&
    x < box[0] + box[2] + grow && y < box[1] + box[3] + grow;

  function buttonAt(x, y) {
    for (const b of buttonsHere()) if (inside(b.box, x, y, 0)) return b.name;
    return null;
  }

  function canvasPoint(e) {
    const r = canvas.getBoundingClientRect();
    return { x: Math.floor(e.clientX - r.left), y: Math.floor(e.clientY - r.top) };
  }

  function cellAt(x, y) {
    let best = -1, bestDistance = 21 * 21;
    for (let r = 0; r < 15; ++r) {
      for (let c = 0; c < 15; ++c) {
        const b = cellBox(r, c);
        if (inside(b, x, y, 0)) return idx(r, c);
        const dx = x - (b[0] + 14), dy = y - (b[1] + 14), d = dx * dx + dy * dy;
        if (d < bestDistance) { bestDistance = d; best = idx(r, c); }
      }
    }
    return best;
  }

  function rackSlotAt(x, y) {
    for (let k = 0; k < 7; ++k) if (inside(rackTileBox(k), x, y, 3)) return k;
    return -1;
  }

  function onDown(e) {
    if (e.button !== 0) return;
    newStep();
    const p = canvasPoint(e);
    pointer.x = p.x; pointer.y = p.y;
    if (G.frozen) G.frozen = false;
    press = { button: buttonAt(p.x, p.y), x: p.x, y: p.y };
    if (G.screen === 7 && G.turn === "player" && !press.button) {
      const k = rackSlotAt(p.x, p.y);
      if (k >= 0 && G.rack[k] && !slotOnBoard(k)) {
        const [x, y] = rackTileBox(k);
        drag = { slot: k, cell: -1, ch: G.rack[k], dx: p.x - x, dy: p.y - y };
      } else if (inside(L.frame, p.x, p.y, 0)) {
        const i = cellAt(p.x, p.y);
        const pend = i >= 0 && G.pending.get(i);
        if (pend && inside(cellBox(Math.floor(i / 15), i % 15), p.x, p.y, 0)) {
          drag = { slot: pend.slot, cell: i, ch: pend.ch, dx: 26, dy: 26 };
        }
      }
    }
    e.preventDefault();
    changed();
  }

  function onMove(e) {
    const p = canvasPoint(e);
    pointer.x = p.x; pointer.y = p.y;
    const h = buttonAt(p.x, p.y);
    if (h !== hover || drag) { hover = h; changed(); }
  }

  function onUp(e) {
    if (e.button !== 0) return;
    newStep();
    const p = canvasPoint(e);
    pointer.x = p.x; pointer.y = p.y;
    if (drag) {
      drop(drag, p.x, p.y);
      drag = null;
    } else if (press && press.button) {
      const b = buttonsHere().find((x) => x.name === press.button);
      if (b && inside(b.box, p.x, p.y, 24)) click(press.button);
    }
    press = null;
    changed();
  }

  function misplaced(event) {
    ++tally.misplaced;
    title(event);
  }

  function drop(d, x, y) {
    const fromBoard = d.cell >= 0;
    // Onto the rack: back to its slot, or into an empty slot. Anywhere else off the board: back
    // to its slot.
    const k = rackSlotAt(x, y);
    if (k >= 0 || !inside(L.frame, x, y, 0)) {
      if (fromBoard) { G.pending.delete(d.cell); if (G.blankCell === d.cell) G.blankCell = -1; }
      if (k >= 0 && k !== d.slot && !G.rack[k]) { G.rack[k] = G.rack[d.slot]; G.rack[d.slot] = null; }
      else if (k >= 0 && k !== d.slot && !slotOnBoard(k)) { [G.rack[k], G.rack[d.slot]] = [G.rack[d.slot], G.rack[k]]; }
      if (k < 0 && !inside(L.rack, x, y, 0)) misplaced("dropped off the board");
      nextBlank();
      return;
    }
    // On the board but on no free cell: it stays where it was (its rack slot or its cell).
    const i = cellAt(x, y);
    if (i < 0) {
      const first = cellBox(0, 0), last = cellBox(14, 14);
      const cells = [first[0], first[1], last[0] + last[2] - first[0], last[1] + last[3] - first[1]];
      misplaced(inside(cells, x, y, 0) ? "dropped between cells" : "dropped off the board");
      return;
    }
    if (G.board[i] || (G.pending.has(i) && i !== d.cell)) {
      misplaced("dropped on an occupied cell (" + Math.floor(i / 15) + ", " + (i % 15) + ")");
      return;
    }
    const ch = fromBoard ? d.ch : (G.rack[d.slot] === "?" ? "?" : G.rack[d.slot]);
    if (fromBoard) G.pending.delete(d.cell);
    G.pending.set(i, { slot: d.slot, ch: ch });
    if (fromBoard && G.blankCell === d.cell) G.blankCell = i;
    nextBlank();
  }

  // The first blank on the board still waiting for its letter, or -1.
  function nextBlank() {
    if (G.blankCell >= 0 && G.pending.has(G.blankCell) && G.pending.get(G.blankCell).ch === "?") return;
    G.blankCell = -1;
    for (const [i, p] of G.pending) if (p.ch === "?") { G.blankCell = i; return; }
  }

  function onKey(e) {
    newStep();
    if (G.frozen) G.frozen = false;
    if (G.screen !== 7) return;
    const key = e.key || "";
    if (G.blankCell >= 0 && /^[a-zA-Z]$/.test(key)) {
      G.pending.get(G.blankCell).ch = key.toUpperCase();
      title("blank is " + key.toUpperCase());
      G.blankCell = -1;
      nextBlank();
      e.preventDefault();
    } else if (G.blankCell >= 0 && key === "Escape") {
      G.pending.delete(G.blankCell);
      G.blankCell = -1;
      nextBlank();
    } else if (key === "Enter") {
      play();
    } else if (key === "Backspace") {
      recall();
    }
    changed();
  }

  function click(name) {
    switch (name) {
      case "play": play(); break;
      case "recall": if (G.turn === "player") recall(); break;
      case "list": if (G.turn === "player") pass(); break;
      case "close": G.notice = null; break;
      case "plus": if (!G.friend) { G.friend = true; title("friend request sent"); } break;
      case "classic": leaveScreen(1, "classic"); break;
      case "continue": leaveScreen(2, "continue"); break;
      case "closead": leaveScreen(2, "close"); break;
      case "next": leaveScreen(3, "next"); break;
      case "here": leaveScreen(4, "still here"); break;
      case "rematch": leaveScreen(5, "rematch"); break;
      case "collect": case "collectAll": leaveScreen(6, "collect"); break;
    }
  }

  // ---- Self-check (debug=1) -----------------------------------------------------------------

  // The assistant's own numbers, written out again here so that the layout drawn by the
  // picture generator is checked against them rather than against itself. Regions are
  // [left, top, right, bottom] offsets from the anchor, corners included.
  const ASSISTANT = {
    board: { templates: { 228: [-670, -582], 157: [-146, -397] },
             list: [-829, -64, -793, -31], recall: [-709, -67, -667, -26], play: [-195, -66, -137, -29],
             close: [-807, -292, -722, -260], green: [-843, -518, -682, -456], cyan: [-774, -78, -662, -16],
             rack: [-640, -86, -225, -23] },
    // kind: template, search step, button region(s) by button name, extra-test rectangle
    screens: {
      1: { template: 227, step: 1, buttons: { classic: [270, 152, 349, 191] }, grey: [64, 39, 147, 100] },
      2: { template: 223, step: 3, buttons: { "continue": [0, -116, 40, -75] } },
      3: { template: 220, step: 1, buttons: { next: [287, 436, 421, 483] } },
      4: { template: 985, step: 2, buttons: { here: [-339, 464, 26, 540] }, noBlue: [-29, -42, 29, 19] },
      5: { template: 215, step: 4, buttons: { rematch: [-301, 41, -190, 80] } },
      6: { template: 989, step: 2, buttons: { collect: [-501, 76, -106, 186], collectAll: [-560, 74, -68, 181] } },
    },
    // The search's quadrants for an 848 x 600 window: left, top, right, bottom.
    steps: { 1: [0, 0, 424, 300], 2: [424, 0, 848, 300], 3: [0, 300, 424, 600], 4: [424, 300, 848, 600] },
  };

  function selfCheck() {
    const rows = [];  // [what, ok, detail]
    const within = (outer, box) => box[0] >= outer[0] && box[1] >= outer[1] &&
      box[0] + box[2] - 1 <= outer[2] && box[1] + box[3] - 1 <= outer[3];
    const rel = (x, y, r) => [x + r[0], y + r[1], x + r[2], y + r[3]];
    const check = (what, ok, detail) => rows.push([what, !!ok, detail || ""]);
    const size = (id) => [templates[id].width, templates[id].height];
    const canvasBox = [0, 0, L.canvas[0] - 1, L.canvas[1] - 1];

    // Board screen: both templates centred on anchor + offset, inside their quadrants.
    const B = ASSISTANT.board;
    for (const t of L.screenTemplates[7]) {
      const [w, h] = size(t.id), off = B.templates[t.id];
      check("template " + t.id + " centre", t.at[0] + Math.floor(w / 2) === AX + off[0] && t.at[1] + Math.floor(h / 2) === AY + off[1],
        "at " + t.at + ", centre " + (t.at[0] + Math.floor(w / 2)) + "," + (t.at[1] + Math.floor(h / 2)));
      check("template " + t.id + " in step " + (t.id === 228 ? 1 : 2), within(ASSISTANT.steps[t.id === 228 ? 1 : 2], t.at.concat([w, h])));
    }
    for (const [name, region] of [["play", B.play], ["recall", B.recall], ["list", B.list], ["close", B.close]]) {
      const b = L.buttons[name];
      for (const t of [b.normalTemplate, b.hoverTemplate]) {
        const [w, h] = size(t.id);
        check(name + " template " + t.id + " in its region", within(rel(AX, AY, region), t.at.concat([w, h])), "at " + t.at);
      }
    }
    check("name plate in the green patch", within(rel(AX, AY, B.green), L.plates.player));
    check("lamp in the cyan patch", within(rel(AX, AY, B.cyan), L.lamp));
    check("rack box is the rack", String(rel(AX, AY, B.rack)) === String([L.rack[0], L.rack[1], L.rack[0] + L.rack[2] - 1, L.rack[1] + L.rack[3] - 1]));
    for (let k = 0; k < 7; ++k) {
      const slot = [AX - 631 + 59 * k, AY - 79, AX - 588 + 59 * k, AY - 39];
      const t = rackTileBox(k);
      check("rack tile " + k + " covers slot " + k, within([t[0], t[1], t[0] + t[2] - 1, t[1] + t[3] - 1], [slot[0], slot[1], slot[2] - slot[0] + 1, slot[3] - slot[1] + 1]));
    }
    check("cell (0,0) 19 right and 18 below 228's centre", cellBox(0, 0)[0] === AX - 670 + 19 && cellBox(0, 0)[1] === AY - 582 + 18);
    check("cell (0,4) starts at X - 651 + 119", cellBox(0, 4)[0] === AX - 651 + 119);
    check("board inside the frame", within([L.frame[0], L.frame[1], L.frame[0] + L.frame[2] - 1, L.frame[1] + L.frame[3] - 1], cellBox(0, 0)) &&
      within([L.frame[0], L.frame[1], L.frame[0] + L.frame[2] - 1, L.frame[1] + L.frame[3] - 1], cellBox(14, 14)));
    for (const name of ["list", "recall", "play", "close", "green", "cyan", "rack"]) {
      const r = rel(AX, AY, B[name]);
      check(name + " region inside the canvas", within(canvasBox, [r[0], r[1], r[2] - r[0] + 1, r[3] - r[1] + 1]));
    }
    check("cell (14,14) inside the canvas", within(canvasBox, cellBox(14, 14)));

    // Other screens: the template in its quadrant, each button's templates in its region.
    for (const kind in ASSISTANT.screens) {
      const A = ASSISTANT.screens[kind];
      const ids = kind === "6" ? [989, 990, 982, 983] : kind === "2" ? [223, 224] : [A.template];
      for (const id of ids) {
        const [w, h] = size(id);
        const atXY = kind === "6" ? L.gemAt : L.screenTemplates[kind][0].at;
        const ax = atXY[0] + Math.floor(w / 2), ay = atXY[1] + Math.floor(h / 2);
        check("screen " + kind + ": template " + id + " in step " + A.step, within(ASSISTANT.steps[A.step], atXY.concat([w, h])), "anchor " + ax + "," + ay);
        for (const name in A.buttons) {
          const b = L.buttons[name];
          for (const t of [b.normalTemplate, b.hoverTemplate]) {
            if (!t) continue;
            const [tw, th] = size(t.id);
            check("screen " + kind + " (" + id + "): " + name + " template " + t.id + " in its region",
              within(rel(ax, ay, A.buttons[name]), t.at.concat([tw, th])), "at " + t.at);
          }
        }
        if (A.grey) check("screen 1: grey check rectangle inside the white panel", within([L.cards[1][0] + 9, L.cards[1][1] + 9, L.cards[1][0] + L.cards[1][2] - 10, L.cards[1][1] + L.cards[1][3] - 10],
          [ax + A.grey[0], ay + A.grey[1], A.grey[2] - A.grey[0] + 1, A.grey[3] - A.grey[1] + 1]));
      }
    }

    // Pixels, where the browser lets the page read its own canvas back (file pages usually
    // may not; Chromium with --allow-file-access-from-files may).
    let pixels = "not readable";
    try {
      ctx.getImageData(0, 0, 1, 1);
      pixels = "readable";
    } catch (err) { /* a tainted canvas: the screenshot checker covers the pixels */ }
    const failed = rows.filter((r) => !r[1]);
    console.table(rows.map((r) => ({ check: r[0], ok: r[1], detail: r[2] })));
    console.log("self-check: " + rows.length + " checks, " + failed.length + " failed; canvas pixels " + pixels);
    return failed.length ? "self-check FAILED: " + failed.map((r) => r[0]).join("; ") : "self-check ok (" + rows.length + " checks)";
  }

  function drawDebug() {
    const box = (x0, y0, x1, y1, colour) => { ctx.strokeStyle = colour; ctx.lineWidth = 1; ctx.strokeRect(x0 + 0.5, y0 + 0.5, x1 - x0, y1 - y0); };
    const rel = (r) => [AX + r[0], AY + r[1], AX + r[2], AY + r[3]];
    if (G.screen === 7) {
      const B = ASSISTANT.board;
      for (const [name, colour] of [["list", "#ff0"], ["recall", "#ff0"], ["play", "#ff0"], ["close", "#ff0"], ["green", "#0f0"], ["cyan", "#0ff"], ["rack", "#f0f"]]) box(...rel(B[name]), colour);
      for (let k = 0; k < 7; ++k) box(AX - 631 + 59 * k, AY - 79, AX - 588 + 59 * k, AY - 39, "#f0f");
      box(AX - 2, AY - 2, AX + 2, AY + 2, "#f00");
    } else {
      const A = ASSISTANT.screens[G.screen];
      const id = G.screen === 6 ? gemId() : A.template;
      const xy = G.screen === 6 ? L.gemAt : L.screenTemplates[G.screen][0].at;
      const ax = xy[0] + Math.floor(templates[id].width / 2), ay = xy[1] + Math.floor(templates[id].height / 2);
      for (const name in A.buttons) { const r = A.buttons[name]; box(ax + r[0], ay + r[1], ax + r[2], ay + r[3], "#ff0"); }
      box(ax - 2, ay - 2, ax + 2, ay + 2, "#f00");
    }
  }

  // ---- Start ------------------------------------------------------------------------------

  function fail(err) {
    document.title = "Practice - error: " + err.message;
    ctx.fillStyle = "rgb(40,47,68)";
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.fillStyle = "rgb(236,240,248)";
    ctx.font = "16px sans-serif";
    ctx.fillText("The practice game could not start: " + err.message, 20, 40);
  }

  function start() {
    if (fairLevel() && !PracticeOpponent.LEVELS.includes(fairLevel())) {
      throw new Error("no opponent level " + fairLevel() + " (" + PracticeOpponent.LEVELS.join(", ") + ")");
    }
    words = scriptWords();
    newGame(1);
    G.queue = [];
    const screen = Number(params.screen);
    G.frozen = screen >= 1 && screen <= 7;
    G.screen = G.frozen ? screen : 7;
    if (G.screen === 7 && params.turn === "opponent") {
      G.turn = "opponent";
      G.notice = null;
      G.oppDue = G.clock + thinkSeconds(currentOpponentEntry());
    }
    if (params.notice === "1" && G.turn === "player") G.notice = G.notice || ["Your turn!"];
    if (params.notice === "0") G.notice = null;
    if (G.screen === 5) { G.turn = "over"; G.over = G.scores[0] >= G.scores[1] ? (G.scores[0] > G.scores[1] ? "you won" : "a draw") : "you lost"; }
    G.blankCell = -1;
    for (const event of S.screens || []) if (event.atStart) showScreen(event.kind);
    canvas.addEventListener("mousedown", onDown);
    window.addEventListener("mousemove", onMove);
    window.addEventListener("mouseup", onUp);
    window.addEventListener("keydown", onKey);
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());
    canvas.addEventListener("dragstart", (e) => e.preventDefault());
    redraw();
    if (G.screen === 7) title("game 1 started, " + (G.turn === "player" ? "your turn" : opponentName() + "'s turn"));
    else title("screen " + G.screen + " shown");
    if (params.debug === "1") title(selfCheck());
    const loop = (now) => { tick(now); requestAnimationFrame(loop); };
    requestAnimationFrame(loop);
    // Timers keep the game going where animation frames stop (a hidden or background window).
    setInterval(() => tick(performance.now()), 100);
  }

  window.PracticeScripts = window.PracticeScripts || {};
  const scriptName = (params.script || "default").replace(/[^A-Za-z0-9_-]/g, "");
  // The second look replaces every picture but the font strips; its templates are cut from its
  // own pictures, and the home button, outside the game, is the same in both.
  const secondLook = params.look === "2";
  const fontNames = new Set(Object.values(L.fonts).map((f) => f.file.replace(/\.png$/, "")));
  const pictureFolder = (name) => (secondLook && !fontNames.has(name) ? "pictures/look2/" : "pictures/");
  const templateFolder = (id) => (secondLook && id !== 988 ? "pictures/look2/templates/" : "../resources/templates/");
  const pictureLoads = Promise.all([
    ...pictureNames().map((name) => loadImage(pictureFolder(name) + name + ".png").then((image) => { pic[name] = image; })),
    ...TEMPLATE_IDS.map((id) => loadImage(templateFolder(id) + id + ".png").then((image) => { templates[id] = image; })),
  ]);
  const scriptLoad = (window.PracticeScripts[scriptName] ? Promise.resolve() : loadScript("scripts/" + scriptName + ".js"))
    .then(() => {
      S = window.PracticeScripts[scriptName];
      if (!S) throw new Error("scripts/" + scriptName + ".js does not define the script " + scriptName);
      const full = S.words === undefined || S.words === "full";
      return full && !window.PRACTICE_WORDS_FULL ? loadScript("words/full.js") : null;
    });
  Promise.all([pictureLoads, scriptLoad]).then(start).catch(fail);
})();
