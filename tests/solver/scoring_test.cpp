// Scores as the search computes them for one chosen play, and the texts the result list shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "solver/play_store.h"
#include "solver/result_text.h"
#include "solver_fixtures.h"

namespace tw {
namespace {

using test::BoardRows;

// e a d i n between the DoubleWord cells 4,4 and 4,10.
constexpr BoardRows kReading = {
    "...............",
    "...............",
    "...............",
    "...............",
    ".....eadin.....",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
};

// b s o l u t between the TripleWord cells 0,0 and 0,7; the o lies on the DoubleLetter 0,3.
constexpr BoardRows kAbsolute = {
    ".bsolut........",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
};

// u m b between the TripleLetter cells 5,5 and 5,9, and an o below 5,5.
constexpr BoardRows kJumbo = {
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "......umb......",
    ".....o.........",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
};

// a t just right of the DoubleWord 4,4.
constexpr BoardRows kHat = {
    "...............",
    "...............",
    "...............",
    "...............",
    ".....at........",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
};

// t h under the plain cells 7,5 and 7,6.
constexpr BoardRows kTh = {
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    ".....th........",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
};

struct ScoreCase {
  const char* name;
  const BoardRows* board;
  const char* rack;
  const char* words;
  // The play whose score is checked.
  const char* word;
  int row;
  int column;
  Direction direction;
  int mainScore;
  int crossScore;
  const char* crossText;
};
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

class Scoring : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(Scoring, ScoresThePlay) {
  const ScoreCase& c = GetParam();
  test::SolverHarness solver(c.words);
  solver.Solve(*c.board, c.rack);
  const Play* play = test::FindPlay(solver.store, c.word, c.row, c.column, c.direction);
  ASSERT_NE(play, nullptr) << c.word << " at " << c.row << "," << c.column;
  EXPECT_EQ(play->mainScore, c.mainScore);
  EXPECT_EQ(play->crossScore, c.crossScore);
  EXPECT_EQ(play->crossText, c.crossText);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Scoring,
    ::testing::Values(
        // (e1 a1 d2 i1 n1 + r1 g2) * 2 * 2 = 9 * 4
        ScoreCase{"TwoDoubleWordCellsMultiplyByFour", &kReading, "rg", "reading", "reading", 4, 4, Across, 36, 0,
                  ""},
        // (6 + r1 + blank 0) * 4
        ScoreCase{"BlankOnDoubleWordStillMultiplies", &kReading, "r?", "reading", "readinG", 4, 4, Across, 28, 0,
                  ""},
        // (b3 s1 o1 l1 u1 t1 + a1 e1) * 3 * 3 = 10 * 9; the o on 0,3 keeps its face value.
        ScoreCase{"TwoTripleWordCellsMultiplyByNineBoardTilesAtFaceValue", &kAbsolute, "ae", "absolute", "absolute",
                  0, 0, Across, 90, 0, ""},
        // Main: j8*3 + u1 m3 b3 + o1*3 = 34. Cross jo: (j8*3 + o1) = 25.
        ScoreCase{"LetterPremiumsApplyToPlacedTilesInBothWords", &kJumbo, "jo", "jumbo\njo", "jumbo", 5, 5, Across,
                  34, 25, "jo"},
        // Main: blank*3 + 7 + o1*3 = 10. Cross Jo: 0 + o1 = 1.
        ScoreCase{"BlankOnTripleLetterAddsNothing", &kJumbo, "?o", "jumbo\njo", "Jumbo", 5, 5, Across, 10, 1,
                  "Jo (J)"},
        // Main: (a1 + h4) * 2 = 10. Cross hat: (h4 + a1 t1) * 2 = 12.
        ScoreCase{"DoubleWordCellDoublesTheCrossWord", &kHat, "ah", "ah\nhat", "ah", 3, 4, Down, 10, 12, "hat"},
        // Main: a1 + blank 0 = 1. Cross words at (1 + 1) and Eh (0 + 4).
        ScoreCase{"CrossWordsJoinedAndBlanksListed", &kTh, "a?", "ae\nat\neh", "aE", 7, 5, Across, 1, 6,
                  "at + Eh (E)"}),
    [](const auto& info) { return std::string(info.param.name); });

// l on 5,7; "eel" from 5,5 needs e on the TripleLetter 5,5 and e on the plain 5,6.
constexpr BoardRows kEel = {
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    ".......l.......",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
};

TEST(Scoring, RealTileGoesToTheCheaperCellAndTheBlankToTheDearerOne) {
  // Whatever the order of the rack, the plain cell is filled first and takes the real e.
  for (const char* rack : {"e?", "?e"}) {
    SCOPED_TRACE(rack);
    test::SolverHarness solver("eel");
    solver.Solve(kEel, rack);
    const Play* play = test::FindPlay(solver.store, "Eel", 5, 5, Across);
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->tilesUsed, 2);
    EXPECT_EQ(play->cells[0], CellIndex(5, 6));
    EXPECT_EQ(play->placed[0], 'e');
    EXPECT_EQ(play->cells[1], CellIndex(5, 5));
    EXPECT_EQ(play->placed[1], 'E');
    EXPECT_EQ(play->Pattern(), "  l");
    // blank 0 * 3 + e1 + l1
    EXPECT_EQ(play->mainScore, 2);
    EXPECT_EQ(test::FindPlay(solver.store, "eEl", 5, 5, Across), nullptr);
  }
}

Play Record(int tilesUsed, int mainScore, int crossScore) {
  Play record;
  record.tilesUsed = static_cast<uint16_t>(tilesUsed);
  record.mainScore = mainScore;
  record.crossScore = crossScore;
  return record;
}

TEST(Value, AddsFiftyOnlyWhenAllSevenTilesArePlaced) {
  EXPECT_EQ(Record(7, 20, 5).Value(), 75);
  EXPECT_EQ(Record(6, 20, 5).Value(), 25);
  EXPECT_EQ(Record(1, 0, 0).Value(), 0);
}

Play WithWord(std::string_view word, std::string crossText = {}) {
  Play record;
  record.length = static_cast<int>(word.size());
  std::copy(word.begin(), word.end(), record.word.begin());
  record.crossText = std::move(crossText);
  return record;
}

TEST(ResultText, WordColumnNamesTheBlanksInWordOrder) {
  EXPECT_EQ(WordColumnText(WithWord("quIz")), "quiz (i)");
  EXPECT_EQ(WordColumnText(WithWord("QuIz")), "quiz (qi)");
  EXPECT_EQ(WordColumnText(WithWord("quiz")), "quiz");
}

TEST(ResultText, SubwordColumnIsTheCrossTextInLowerCase) {
  EXPECT_EQ(SubwordColumnText(WithWord("ae", "at + Eh (E)")), "at + eh (e)");
  EXPECT_EQ(SubwordColumnText(WithWord("ae")), "");
}

}  // namespace
}  // namespace tw
