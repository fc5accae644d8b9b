// The anchor search against the word-driven search, which tries every word against every segment
// and is the reference: on boards grown by legal plays, the empty board and nearly full boards,
// with racks of one to seven tiles and up to two blanks, on word lists tiny to full, both must
// hand on the same plays in the same order, with the progress steps between them at the same
// places, and leave the store the same, slot by slot.
//
// TW_DIFFERENTIAL_GAMES multiplies the number of games (the stress label runs more).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "model/text_file.h"
#include "solver_fixtures.h"

namespace tw::test {
namespace {

// Everything a play is; a progress step is an event with no play.
struct Event {
  bool step = false;
  Play play;

  friend bool operator==(const Event& a, const Event& b) {
    if (a.step || b.step) return a.step == b.step;
    const Play& x = a.play;
    const Play& y = b.play;
    return x.Word() == y.Word() && x.Pattern() == y.Pattern() && x.row == y.row && x.column == y.column &&
           x.direction == y.direction && x.tilesUsed == y.tilesUsed &&
           std::equal(x.cells.begin(), x.cells.begin() + x.tilesUsed, y.cells.begin()) &&
           std::equal(x.placed.begin(), x.placed.begin() + x.tilesUsed, y.placed.begin()) &&
           x.crossText == y.crossText && x.mainScore == y.mainScore && x.crossScore == y.crossScore;
  }
};

std::string Describe(const Event& event) {
  if (event.step) return "progress step";
  const Play& play = event.play;
  std::string text(play.Word());
  text += " on \"" + std::string(play.Pattern()) + "\" at " + std::to_string(play.row) + ',' +
          std::to_string(play.column) + (play.direction == Across ? " across," : " down,");
  for (int i = 0; i < play.tilesUsed; ++i) text += ' ' + std::to_string(play.cells[i]) + '=' + play.placed[i];
  text += ", \"" + play.crossText + "\", " + std::to_string(play.mainScore) + " + " + std::to_string(play.crossScore);
  return text;
}

// What a search shows its caller: every play accepted and every progress step, in order, and the
// store it leaves.
struct Outcome {
  std::vector<Event> events;
  std::vector<Event> slots;
  int found = 0;
  int worst = -1;
};

// With `everyPlay` the caller sees every play, as --all does; without it, only the store does, as
// in the program, and the anchor search scores only the plays the store keeps.
void RunSearch(PlayStore& store, const BoardGrid& board, const std::string& rack, SearchMethod method,
               Outcome& outcome, bool everyPlay = true) {
  outcome = {};
  SearchCallbacks callbacks;
  if (everyPlay)
    callbacks.accepted = [&outcome](const Play& play) { outcome.events.push_back({false, play}); };
  callbacks.progressStep = [&outcome] { outcome.events.push_back({true, {}}); };
  store.Search(board, rack, callbacks, method);
  for (int slot = 0; slot < store.StoredCount(); ++slot) outcome.slots.push_back({false, store[slot]});
  outcome.found = store.FoundCount();
  outcome.worst = store.WorstIndex();
}

// The first difference, or nothing.
::testing::AssertionResult SameOutcome(const Outcome& anchor, const Outcome& reference) {
  const auto firstDifference = [](const std::vector<Event>& a, const std::vector<Event>& b,
                                  const char* what) -> std::string {
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
      if (i < a.size() && i < b.size() && a[i] == b[i]) continue;
      const std::string got = i < a.size() ? Describe(a[i]) : "nothing";
      const std::string want = i < b.size() ? Describe(b[i]) : "nothing";
      return std::string(what) + " " + std::to_string(i) + ": anchor search " + got + "; reference " + want;
    }
    return {};
  };
  std::string difference = firstDifference(anchor.events, reference.events, "event");
  if (difference.empty()) difference = firstDifference(anchor.slots, reference.slots, "slot");
  if (difference.empty() && (anchor.found != reference.found || anchor.worst != reference.worst))
    difference = "found count or worst index differ";
  if (difference.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << difference;
}

// A bag of tiles in the usual numbers, blanks included.
std::string TileBag() {
  const char* counts = "a9b2c2d4e12f2g3h2i9j1k1l4m2n6o8p2q1r6s4t6u4v2w2x1y2z1?2";
  std::string bag;
  for (const char* p = counts; *p;) {
    const char tile = *p++;
    int count = 0;
    while (*p >= '0' && *p <= '9') count = count * 10 + (*p++ - '0');
    bag.append(count, tile);
  }
  return bag;
}

// A rack of 1 to 7 tiles, with exactly `blanks` blanks when that is 0..2, else as drawn.
std::string DrawRack(std::mt19937& random, int blanks) {
  static const std::string bag = TileBag();
  std::string letters;
  for (char tile : bag)
    if (tile != '?') letters += tile;
  const int size = std::uniform_int_distribution<int>(1, kRackSize)(random);
  std::string rack;
  if (blanks > 2) {
    for (int i = 0; i < size; ++i) rack += bag[std::uniform_int_distribution<std::size_t>(0, bag.size() - 1)(random)];
    return rack;
  }
  rack.assign(std::min(blanks, size), '?');
  while (static_cast<int>(rack.size()) < size)
    rack += letters[std::uniform_int_distribution<std::size_t>(0, letters.size() - 1)(random)];
  std::shuffle(rack.begin(), rack.end(), random);
  return rack;
}

struct Tally {
  int positions = 0;
  int plays = 0;

  ~Tally() { std::printf("compared the searches on %d positions, %d plays\n", positions, plays); }
};

// Plays games on `words`: each turn compares both searches on the board and a fresh rack, then
// lays one of the plays found (a good one mostly, so the board fills up as in a game) until
// nothing fits for a few turns. Fails at the first difference, naming the position.
void PlayGames(const WordList& words, int games, int turns, unsigned seed, Tally& tally) {
  std::mt19937 random(seed);
  PlayStore store(words);
  Outcome anchor;
  Outcome reference;
  Outcome storeOnly;
  for (int game = 0; game < games; ++game) {
    BoardGrid board = EmptyBoard();
    int idle = 0;
    for (int turn = 0; turn < turns && idle < 4; ++turn) {
      const std::string rack = DrawRack(random, turn % 5 == 4 ? 3 : turn % 3);
      RunSearch(store, board, rack, SearchMethod::Anchor, anchor);
      RunSearch(store, board, rack, SearchMethod::WordDriven, reference);
      ++tally.positions;
      tally.plays += reference.found;
      ASSERT_TRUE(SameOutcome(anchor, reference))
          << "seed " << seed << ", game " << game << ", turn " << turn << ", rack \"" << rack << "\"";
      RunSearch(store, board, rack, SearchMethod::Anchor, storeOnly, false);
      const auto steps = [](const Outcome& outcome) {
        return std::count_if(outcome.events.begin(), outcome.events.end(), [](const Event& e) { return e.step; });
      };
      ASSERT_EQ(steps(storeOnly), steps(reference));
      storeOnly.events = reference.events;  // what it hands on was compared above; here the store
      ASSERT_TRUE(SameOutcome(storeOnly, reference))
          << "store alone, seed " << seed << ", game " << game << ", turn " << turn << ", rack \"" << rack << "\"";

      // The next board: a play from a fuller rack, so that the board grows by several tiles.
      store.Search(board, DrawRack(random, 0) + "??", {}, SearchMethod::Anchor);
      if (store.StoredCount() == 0) {
        ++idle;
        continue;
      }
      idle = 0;
      const int pick = std::uniform_int_distribution<int>(0, std::min(store.StoredCount(), 20) - 1)(random);
      const Play& play = store[pick];
      for (int i = 0; i < play.tilesUsed; ++i) board[play.cells[i]] = play.placed[i];
    }
  }
}

int GamesScale() {
  const char* scale = std::getenv("TW_DIFFERENTIAL_GAMES");
  const int value = scale ? std::atoi(scale) : 1;
  return value > 0 ? value : 1;
}

// Every `step`th word of the shipped list, with some words in other cases and some twice: the
// list's own case decides whether a word fits, and each entry is a play of its own.
std::string SampledList(int step) {
  std::string text;
  EXPECT_TRUE(ReadWholeFile(WordList::DefaultPath(), text, kWordListReadLimit));
  std::string sample;
  std::istringstream lines(text);
  std::string word;
  for (int i = 0; std::getline(lines, word); ++i) {
    if (i % step != 0) continue;
    sample += word + "\n";
    if (i % (step * 7) == 0) sample += AsciiUpper(word[0]) + word.substr(1) + "\n";
    if (i % (step * 11) == 0) sample += word + "\n";
  }
  // Two-letter words make boards that fill up.
  for (const char* two : {"aa", "ab", "ad", "ae", "ag", "ah", "ai", "al", "am", "an", "ar", "as", "at", "aw", "ax",
                          "ay", "be", "bi", "bo", "by", "de", "do", "ed", "ef", "eh", "el", "em", "en", "er", "es",
                          "ex", "fa", "go", "ha", "he", "hi", "hm", "ho", "id", "if", "in", "is", "it", "jo", "ka",
                          "la", "li", "lo", "ma", "me", "mi", "mo", "mu", "my", "na", "ne", "no", "nu", "od", "oe",
                          "of", "oh", "om", "on", "op", "or", "os", "ow", "ox", "oy", "pa", "pe", "pi", "qi", "re",
                          "sh", "si", "so", "ta", "ti", "to", "uh", "um", "un", "up", "us", "ut", "we", "wo", "xi",
                          "xu", "ya", "ye", "yo", "za"})
    sample += std::string(two) + "\n";
  return sample;
}

TEST(Differential, SampledListWithCaseAndRepeats) {
  WordList words;
  words.LoadText(SampledList(100));
  Tally tally;
  PlayGames(words, 70 * GamesScale(), 30, 1, tally);
  EXPECT_GE(tally.positions, 1500);
  EXPECT_GT(tally.plays, tally.positions);  // most positions have plays to compare
}

TEST(Differential, TinyLists) {
  Tally tally;
  for (const char* list : {"", "aa\n", "at\nta\nAT\nat\n", "cat\nact\nat\nta\nCAT\ncAt\ntact\nattack\nza\nzzz\nqi\n"}) {
    WordList words;
    words.LoadText(list);
    PlayGames(words, 6 * GamesScale(), 12, 7, tally);
  }
  EXPECT_GE(tally.positions, 48);
}

// A cell code outside a byte, which no board the program makes holds, is matched as its char but
// does not count as a tile beside a square; the searches still agree.
TEST(Differential, CodesOutsideAByte) {
  WordList words;
  words.LoadText("aaa\nba\nxa\n");
  BoardGrid board = EmptyBoard();
  board[CellIndex(6, 5)] = 0x162;  // read as "b"
  board[CellIndex(6, 7)] = 'x';
  PlayStore store(words);
  Outcome anchor;
  Outcome reference;
  RunSearch(store, board, "aaa", SearchMethod::Anchor, anchor);
  RunSearch(store, board, "aaa", SearchMethod::WordDriven, reference);
  EXPECT_TRUE(SameOutcome(anchor, reference));
  EXPECT_EQ(reference.found, 8);
}

// Full boards need many words to grow; the full list is slow for the reference, so few games.
TEST(Differential, FullList) {
  WordList words;
  ASSERT_TRUE(words.LoadFrom(WordList::DefaultPath()));
  Tally tally;
  PlayGames(words, GamesScale(), 25, 3, tally);
  EXPECT_GE(tally.positions, 20);
}

}  // namespace
}  // namespace tw::test
