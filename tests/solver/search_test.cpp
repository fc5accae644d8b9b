// Whole searches on word lists of a few words.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "solver/play_store.h"
#include "solver_fixtures.h"

namespace tw {
namespace {

using test::BoardRows;
using test::SolverHarness;

struct ExpectedPlay {
  std::string word;
  int row;
  int column;
  Direction direction;
  int mainScore;
  int crossScore = 0;
  std::string crossText = {};
};

// The store holds exactly `expected`, in the order of discovery, and nothing was dropped.
void ExpectPlays(const PlayStore& store, const std::vector<ExpectedPlay>& expected) {
  EXPECT_EQ(store.FoundCount(), static_cast<int>(expected.size()));
  ASSERT_EQ(store.StoredCount(), static_cast<int>(expected.size()));
  for (int slot = 0; slot < store.StoredCount(); ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    const Play& got = store[slot];
    const ExpectedPlay& want = expected[slot];
    EXPECT_EQ(got.Word(), want.word);
    EXPECT_EQ(got.row, want.row);
    EXPECT_EQ(got.column, want.column);
    EXPECT_EQ(got.direction, want.direction);
    EXPECT_EQ(got.mainScore, want.mainScore);
    EXPECT_EQ(got.crossScore, want.crossScore);
    EXPECT_EQ(got.crossText, want.crossText);
  }
}

constexpr BoardRows kEmpty = {
    "...............", "...............", "...............", "...............", "...............",
    "...............", "...............", "...............", "...............", "...............",
    "...............", "...............", "...............", "...............", "...............",
};

TEST(Search, FirstMoveCoversTheCentreInDiscoveryOrder) {
  // Unsorted on purpose: the list sorts each length. dog, tat and aa cannot be made from c a t,
  // and tact is longer than the rack.
  SolverHarness solver("tact\ndog\ncat\nact\ntat\nta\nat\naa\n");
  int wordsTried = 0;
  SearchCallbacks callbacks;
  callbacks.checkpoint = [&wordsTried] { ++wordsTried; };
  solver.Solve(kEmpty, "cat", callbacks, SearchMethod::WordDriven);
  EXPECT_EQ(wordsTried, 7);  // the four words of length 3 and the three of length 2
  solver.Solve(kEmpty, "cat");

  // Only the centre is a premium among 7,5 .. 7,9 and 5,7 .. 9,7: (a1 c3 t1) * 2 and (a1 t1) * 2.
  std::vector<ExpectedPlay> expected;
  for (const char* word : {"act", "cat"}) {
    for (int start : {5, 6, 7}) expected.push_back({word, 7, start, Across, 10});
    for (int start : {5, 6, 7}) expected.push_back({word, start, 7, Down, 10});
  }
  for (const char* word : {"at", "ta"}) {
    for (int start : {6, 7}) expected.push_back({word, 7, start, Across, 4});
    for (int start : {6, 7}) expected.push_back({word, start, 7, Down, 4});
  }
  ExpectPlays(solver.store, expected);

  const Play& act = solver.store[0];
  ASSERT_EQ(act.tilesUsed, 3);
  EXPECT_EQ(act.cells[0], CellIndex(7, 5));
  EXPECT_EQ(act.cells[1], CellIndex(7, 6));
  EXPECT_EQ(act.cells[2], CellIndex(7, 7));
  EXPECT_EQ(std::string(act.placed.data(), 3), "act");
  EXPECT_EQ(act.Pattern(), "   ");

  // A second search starts from an empty store.
  solver.Solve(kEmpty, "cat");
  EXPECT_EQ(solver.store.FoundCount(), 20);
}

// An o on the DoubleLetter 6,6, and a t just right of the centre: an h on 7,6 makes "hat" across
// and "oh" down.
constexpr BoardRows kOh = {
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "......o........",
    ".......at......",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
};

constexpr BoardRows kBlankOh = {
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "......O........",
    ".......at......",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
};

// An unreadable tile right after the a, in the a's own row.
constexpr BoardRows kUnreadableInLine = {
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    ".......a-......",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
};

// An unreadable tile right of 6,7, the cell above the a.
constexpr BoardRows kUnreadableBeside = {
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "........-......",
    ".......a.......",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
};

// u c p r g t b e on the even columns of the centre row; n o y i h a l fill the odd ones.
constexpr BoardRows kFifteen = {
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "u.c.p.r.g.t.b.e",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
};

// "ca" and every word "ca" + one letter: whatever an unreadable tile were taken for, one of
// them would fit it.
std::string CaWords() {
  std::string words = "ca\n";
  for (char c = 'a'; c <= 'z'; ++c) words += std::string("ca") + c + "\n";
  return words;
}

struct SearchCase {
  const char* name;
  const BoardRows* board;
  const char* rack;
  std::string words;
  std::vector<ExpectedPlay> expected;
};
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class Searches : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Searches, FindExactlyTheLegalPlays) {
  const SearchCase& c = GetParam();
  SolverHarness solver(c.words);
  solver.Solve(*c.board, c.rack);
  ExpectPlays(solver.store, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Searches,
    ::testing::Values(
        // hat: h4 a1 t1 = 6, cross oh: o1 + h4 = 5 (the o's DoubleLetter is not new). And back.
        SearchCase{"TileFormingTwoWordsIsFoundOnceForEach",
                   &kOh,
                   "h",
                   "hat\noh",
                   {{"hat", 7, 6, Across, 6, 5, "oh"}, {"oh", 6, 6, Down, 5, 6, "hat"}}},
        // "oh" across from 6,6 would make "ha" down, which is never listed either.
        SearchCase{"NotStoredNorCountedWhenTheDownWordIsNotListed", &kOh, "h", "hat", {}},
        SearchCase{"NotStoredNorCountedWhenTheAcrossWordIsNotListed", &kOh, "h", "oh", {}},
        // The blank o is worth 0 in both words and is named in the cross-word text.
        SearchCase{"BlankOnTheBoardIsNamedInTheCrossWordText",
                   &kBlankOh,
                   "h",
                   "hat\noh",
                   {{"hat", 7, 6, Across, 6, 4, "Oh (O)"}, {"Oh", 6, 6, Down, 4, 6, "hat"}}},
        // A placed blank h beside the blank o: every letter is listed, in word order.
        SearchCase{"CrossWordWithTwoBlanksListsBoth",
                   &kBlankOh,
                   "?",
                   "hat\noh",
                   {{"Hat", 7, 6, Across, 2, 0, "OH (OH)"}, {"OH", 6, 6, Down, 0, 2, "Hat (H)"}}},
        // Not "ca" across ending next to it, nor any "ca?" through it; only c above the a.
        SearchCase{"UnreadableTileInTheLineMatchesNothing", &kUnreadableInLine, "c", CaWords(),
                   {{"ca", 6, 7, Down, 4}}},
        // c on 6,7 would make the cross word "c-", which is never listed.
        SearchCase{"CrossWordThroughAnUnreadableTileIsNeverListed", &kUnreadableBeside, "c", CaWords(),
                   {{"ca", 7, 6, Across, 4}}},
        // The h is the eighth rack character and is never read: (a1 b3) * 2.
        SearchCase{"RackIsCutToSevenCharacters",
                   &kEmpty,
                   "abcdefgh",
                   "ab\nah",
                   {{"ab", 7, 6, Across, 8}, {"ab", 7, 7, Across, 8}, {"ab", 6, 7, Down, 8}, {"ab", 7, 7, Down, 8}}},
        // More blanks than the word has letters still plays it, for nothing.
        SearchCase{"RackOfBlanksPlaysAnyWord",
                   &kEmpty,
                   "???",
                   "ab",
                   {{"AB", 7, 6, Across, 0}, {"AB", 7, 7, Across, 0}, {"AB", 6, 7, Down, 0}, {"AB", 7, 7, Down, 0}}},
        // Board tiles u1 c3 p3 r1 g2 t1 b3 e1 = 15 at face value; placed n1 o1*2 y4 i1 h4 a1*2 l1 = 15;
        // the i on the centre doubles: 30 * 2.
        SearchCase{"SevenTilesMakeAFifteenLetterWord", &kFifteen, "noyihal", "uncopyrightable",
                   {{"uncopyrightable", 7, 0, Across, 60}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Search, SevenTilesEarnTheBonusAndFillCellsByAscendingCode) {
  SolverHarness solver("uncopyrightable");
  solver.Solve(kFifteen, "noyihal");
  ASSERT_EQ(solver.store.StoredCount(), 1);
  const Play& play = solver.store[0];
  EXPECT_EQ(play.tilesUsed, 7);
  EXPECT_EQ(play.Value(), 60 + 50);
  // Plain cells 7,1 7,5 7,9 7,13 first, then the DoubleLetters 7,3 and 7,11, then the centre.
  EXPECT_EQ(std::string(play.placed.data(), 7), "nyhloai");
  EXPECT_EQ(play.cells[6], CellIndex(7, 7));
  EXPECT_EQ(play.Pattern(), "u c p r g t b e");
}

// Seven cross words of fifteen letters, fourteen of them blanks, make a cross-word text of 242
// characters; it must be kept whole, not cut at some fixed length.
TEST(Search, CrossWordTextIsKeptWholeHoweverLong) {
  SolverHarness solver("aaaaaaa\naaaaaaaaaaaaaaa");
  BoardRows rows;
  for (int row = 0; row < kBoardSize; ++row) rows[row] = row == 7 ? "..............." : "AAAAAAA........";
  solver.Solve(rows, "aaaaaaa");
  const Play* play = test::FindPlay(solver.store, "aaaaaaa", 7, 0, Direction::Across);
  ASSERT_NE(play, nullptr);
  std::string expected;
  for (int k = 0; k < 7; ++k) expected += std::string(k ? " + " : "") + "AAAAAAAaAAAAAAA (AAAAAAAAAAAAAA)";
  ASSERT_EQ(expected.size(), 242u);
  EXPECT_EQ(play->crossText, expected);
}

// Distinct words of `length` letters, as many as asked.
std::string MadeUpWords(int count, int length) {
  std::string words;
  for (int i = 0; i < count; ++i) {
    std::string word(length, 'a');
    for (int k = length - 1, n = i; k >= 0; --k, n /= 26) word[k] = static_cast<char>('a' + n % 26);
    words += word + "\n";
  }
  return words;
}

struct ProgressCase {
  const char* name;
  int twoLetterWords;
  int threeLetterWords;
  int steps;
};
void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }

class Progress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(Progress, StepsEveryFiftiethOfTheListAcrossAllLengths) {
  const ProgressCase& c = GetParam();
  SolverHarness solver(MadeUpWords(c.twoLetterWords, 2) + MadeUpWords(c.threeLetterWords, 3));
  int wordsTried = 0;
  int steps = 0;
  SearchCallbacks callbacks;
  callbacks.checkpoint = [&wordsTried] { ++wordsTried; };
  callbacks.progressStep = [&steps] { ++steps; };
  solver.Solve(kOh, "h", callbacks, SearchMethod::WordDriven);
  // On a board with tiles every length is searched, so every word is tried once.
  EXPECT_EQ(wordsTried, c.twoLetterWords + c.threeLetterWords);
  EXPECT_EQ(steps, c.steps);
  // The anchor search tries no word, but steps the bar as often.
  steps = 0;
  solver.Solve(kOh, "h", callbacks);
  EXPECT_EQ(steps, c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Progress,
    ::testing::Values(ProgressCase{"FewerThanFiftyWordsNeverStep", 49, 0, 0},
                      ProgressCase{"FiftyWordsStepOnEveryWord", 50, 0, 50},
                      // 175 / 50 = 3 words a step. The count runs on from the 86 three-letter words
                      // into the 89 two-letter ones: 175 / 3 = 58, where restarting at each length
                      // would give 86 / 3 + 89 / 3 = 57.
                      ProgressCase{"CountRunsOnAcrossLengths", 89, 86, 58}),
    [](const auto& info) { return std::string(info.param.name); });

// Closing the window asks a running search to stop: it must end at once, whatever is left.
TEST(Search, StopRequestEndsTheSearchAtOnce) {
  SolverHarness solver(MadeUpWords(60, 2) + "oh\nho\nhoh\n");
  for (SearchMethod method : {SearchMethod::Anchor, SearchMethod::WordDriven}) {
    int asked = 0;
    int steps = 0;
    SearchCallbacks callbacks;
    callbacks.stopRequested = [&asked] { return ++asked >= 1; };
    callbacks.progressStep = [&steps] { ++steps; };
    solver.Solve(kOh, "oh", callbacks, method);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(solver.store.FoundCount(), 0);
    EXPECT_EQ(steps, 0);
    // Without the request the same search finds plays.
    solver.Solve(kOh, "oh", {}, method);
    EXPECT_GT(solver.store.FoundCount(), 0);
  }
}

TEST(Search, StoreKeepsTheBestWhenMorePlaysAreFound) {
  // Every four-letter arrangement of distinct letters of the rack: 7*6*5*4 = 840 words, each
  // fitting all 8 first-move segments of length 4.
  std::string words;
  const std::string rack = "abcdefg";
  for (char a : rack)
    for (char b : rack)
      for (char c : rack)
        for (char d : rack)
          if (a != b && a != c && a != d && b != c && b != d && c != d) words += std::string{a, b, c, d, '\n'};
  SolverHarness solver(words);
  solver.Solve(kEmpty, rack);
  EXPECT_EQ(solver.store.FoundCount(), 840 * 8);
  EXPECT_EQ(solver.store.StoredCount(), PlayStore::kCapacity);

  // A play is worth twice its letters (the centre; 7,3 and 7,11 are out of reach). Letter sets
  // (f4 b3 c3 d2 g2 a1 e1) summing to 12: fbc + d or g (2 sets); to 11: fbc + a or e, f b|c d g
  // (4 sets); to 10: f b|c d|g a|e and bcdg (9 sets). A set makes 24 words * 8 segments = 192
  // plays, so the best 2000 are 384 worth 24, 768 worth 22 and 848 of the 1728 worth 20.
  std::map<int, int> byValue;
  for (int slot = 0; slot < solver.store.StoredCount(); ++slot) ++byValue[solver.store[slot].Value()];
  EXPECT_EQ(byValue, (std::map<int, int>{{20, 848}, {22, 768}, {24, 384}}));
}

}  // namespace
}  // namespace tw
