#include "solver/line_pattern.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "solver_fixtures.h"

namespace tw {
namespace {

using test::BoardFromRows;
using test::BoardRows;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The codes of a -1 terminated list, without the terminator.
std::vector<int> Codes(const std::array<int, 16>& list) {
  std::vector<int> codes;
  for (int code : list) {
    if (code == kEndOfList) return codes;
    codes.push_back(code);
  }
  ADD_FAILURE() << "list has no terminator";
  return codes;
}

std::string_view Text(const LinePattern& pattern) { return {pattern.text.data(), std::size_t(pattern.length)}; }
std::string_view Text(const CrossWord& sub) { return {sub.word.data(), std::size_t(sub.length)}; }

using Place = std::tuple<int, int, Direction>;
std::vector<Place> Places(const std::vector<LinePattern>& patterns) {
  std::vector<Place> places;
  for (const LinePattern& p : patterns) places.emplace_back(p.row, p.column, p.direction);
  return places;
}

// "cat" on the centre row, an h above column 5 and an e below column 3.
constexpr BoardRows kCatRow = {
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    ".....h.........",
    "......cat......",
    "...e...........",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
};

// The same position read across and, transposed, read down must give the same pattern: the
// layout is symmetric under the transpose.
class PatternBothWays : public ::testing::TestWithParam<Direction> {};

TEST_P(PatternBothWays, ListsCellsByCodeAndCrossWordsInLineOrder) {
  const Direction direction = GetParam();
  const BoardGrid across = BoardFromRows(kCatRow);
  const BoardGrid board = direction == Across ? across : test::Transposed(across);
  const int row = direction == Across ? 7 : 3;
  const int column = direction == Across ? 3 : 7;

  const auto pattern = BuildPattern(board, row, column, 6, direction);
  ASSERT_TRUE(pattern.has_value());
  EXPECT_EQ(pattern->row, row);
  EXPECT_EQ(pattern->column, column);
  EXPECT_EQ(pattern->direction, direction);
  EXPECT_EQ(Text(*pattern), "   cat");
  // Filled cells stay in reading order: c plain 100+3, a on the centre DoubleWord 400+4, t 100+5.
  EXPECT_THAT(Codes(pattern->filled), ElementsAre(103, 404, 105));
  // Empty cells sorted by code: the two plain cells (101, 102) before the DoubleLetter one (200).
  EXPECT_THAT(Codes(pattern->empty), ElementsAre(101, 102, 200));
  EXPECT_EQ(pattern->emptyCount, 3);

  // Position 0 (under nothing, above the e) comes before position 2 (below the h), although the
  // empty list puts position 0 last; position 1 has no neighbour and no cross word.
  ASSERT_EQ(pattern->crossWords.size(), 2u);
  const CrossWord& first = pattern->crossWords[0];
  EXPECT_EQ(first.patternPosition, 0);
  EXPECT_EQ(Text(first), " e");
  EXPECT_EQ(first.crossPosition, 0);
  EXPECT_EQ(first.baseScore, 1);
  EXPECT_EQ(first.letterMultiplier, 2);  // the empty cell is a DoubleLetter
  EXPECT_EQ(first.wordMultiplier, 1);
  const CrossWord& second = pattern->crossWords[1];
  EXPECT_EQ(second.patternPosition, 2);
  EXPECT_EQ(Text(second), "h ");
  EXPECT_EQ(second.crossPosition, 1);
  EXPECT_EQ(second.baseScore, 4);
  EXPECT_EQ(second.letterMultiplier, 1);
  EXPECT_EQ(second.wordMultiplier, 1);
}

INSTANTIATE_TEST_SUITE_P(Directions, PatternBothWays, ::testing::Values(Across, Down),
                         [](const auto& info) { return info.param == Across ? "Across" : "Down"; });

// "cat" on the centre row, an unreadable tile above and before its c, and one below and after
// its t.
constexpr BoardRows kNotAPatternBoard = {
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    ".....-.........",
    "......cat......",
    ".........-.....",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
    "...............",
};

struct SegmentCase {
  const char* name;
  int row;
  int column;
  int length;
  Direction direction;
};

TEST(BuildPattern, RejectsSegmentsThatCannotHoldAPlay) {
  const BoardGrid board = BoardFromRows(kNotAPatternBoard);
  const SegmentCase cases[] = {
      {"tile just before the start", 7, 9, 2, Across},
      {"tile just after the end", 7, 3, 3, Across},
      {"tile just above a down segment", 8, 6, 2, Down},
      {"tile just below a down segment", 5, 7, 2, Down},
      {"tile only diagonally next to it", 6, 9, 2, Across},
      {"no tile anywhere near", 0, 0, 5, Across},
      {"no empty cell", 7, 6, 3, Across},
      {"unreadable tile just before the start", 6, 6, 2, Across},
      {"unreadable tile just after the end", 8, 7, 2, Across},
      {"only an unreadable tile beside it", 9, 9, 2, Across},
  };
  for (const SegmentCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(BuildPattern(board, c.row, c.column, c.length, c.direction).has_value());
  }
}

// Tiles touching the edges, a blank, an unreadable tile and tiles around the TripleLetter 5,5.
constexpr BoardRows kCrossWordBoard = {
    "ab.............",
    "...............",
    "...............",
    "...............",
    "..hA.s.........",
    "...............",
    ".....o.........",
    "...............",
    "...............",
    "...............",
    ".....-.........",
    "...............",
    "...............",
    "...............",
    "..............z",
};

struct CrossWordCase {
  const char* name;
  int row;
  int column;
  Direction crossDirection;
  const char* word;
  int crossPosition;
  int baseScore;
  int wordMultiplier;
  int letterMultiplier;
};

TEST(BuildCrossWord, ReadsTheTilesAroundAnEmptyCell) {
  const BoardGrid board = BoardFromRows(kCrossWordBoard);
  const CrossWordCase cases[] = {
      // h 4 + blank 0 + s 1; 4,4 is a DoubleWord.
      {"tiles on both sides, blank worth nothing", 4, 4, Across, "hA s", 2, 5, 2, 1},
      {"through a triple-letter cell", 5, 5, Down, "s o", 1, 2, 1, 3},
      {"tile only after the cell", 3, 5, Down, " s", 0, 1, 1, 1},
      {"walk back stops at the board edge", 0, 2, Across, "ab ", 2, 4, 1, 1},
      {"walk forward stops at the board edge", 14, 13, Across, " z", 0, 10, 1, 1},
      {"unreadable tile after the cell is part of the word", 10, 4, Across, " -", 0, 0, 2, 1},
      {"unreadable tile before the cell is part of the word", 10, 6, Across, "- ", 1, 0, 1, 1},
  };
  for (const CrossWordCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto sub = BuildCrossWord(board, c.row, c.column, c.crossDirection);
    ASSERT_TRUE(sub.has_value());
    EXPECT_EQ(Text(*sub), c.word);
    EXPECT_EQ(sub->crossPosition, c.crossPosition);
    EXPECT_EQ(sub->baseScore, c.baseScore);
    EXPECT_EQ(sub->wordMultiplier, c.wordMultiplier);
    EXPECT_EQ(sub->letterMultiplier, c.letterMultiplier);
  }
}

TEST(BuildCrossWord, NoneWithoutATileAlongTheCrossLine) {
  const BoardGrid board = BoardFromRows(kCrossWordBoard);
  // 4,4 has tiles left and right of it, but none above or below.
  EXPECT_FALSE(BuildCrossWord(board, 4, 4, Down).has_value());
}

TEST(BuildFirstMovePatterns, EverySegmentThroughTheCentreAcrossThenDown) {
  EXPECT_THAT(Places(BuildFirstMovePatterns(3)),
              ElementsAre(Place{7, 5, Across}, Place{7, 6, Across}, Place{7, 7, Across}, Place{5, 7, Down},
                          Place{6, 7, Down}, Place{7, 7, Down}));

  const std::vector<LinePattern> sevens = BuildFirstMovePatterns(7);
  ASSERT_EQ(sevens.size(), 14u);
  for (const LinePattern& p : sevens) {
    EXPECT_EQ(Text(p), "       ");
    EXPECT_EQ(p.emptyCount, 7);
    EXPECT_TRUE(Codes(p.filled).empty());
    EXPECT_TRUE(p.crossWords.empty());
  }
  // From 7,1: the DoubleLetter 7,3 is position 2 and the centre position 6.
  EXPECT_THAT(Codes(sevens.front().empty), ElementsAre(100, 101, 103, 104, 105, 202, 406));
  // From 7,7 down to 13,7: the centre is position 0 and the DoubleLetter 11,7 position 4.
  EXPECT_EQ(sevens.back().row, 7);
  EXPECT_EQ(sevens.back().direction, Down);
  EXPECT_THAT(Codes(sevens.back().empty), ElementsAre(101, 102, 103, 105, 106, 204, 400));
}

struct GeneralCase {
  const char* name;
  BoardRows board;
  int length;
  int rackLength;
  std::vector<Place> expected;
};
void PrintTo(const GeneralCase& c, std::ostream* os) { *os << c.name; }

class GeneralPatterns : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(GeneralPatterns, ByRowThenColumnAcrossBeforeDown) {
  const GeneralCase& c = GetParam();
  EXPECT_THAT(Places(BuildGeneralPatterns(BoardFromRows(c.board), c.length, c.rackLength)),
              ElementsAreArray(c.expected));
}

constexpr BoardRows kCentreTile = {
    "...............", "...............", "...............", "...............", "...............",
    "...............", "...............", ".......a.......", "...............", "...............",
    "...............", "...............", "...............", "...............", "...............",
};
constexpr BoardRows kCornerTile = {
    "..............a", "...............", "...............", "...............", "...............",
    "...............", "...............", "...............", "...............", "...............",
    "...............", "...............", "...............", "...............", "...............",
};

INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralPatterns,
    ::testing::Values(
        // A rack of one tile can only fill the cell beside the a.
        GeneralCase{"OneTileRackNeedsTheTileInTheSegment",
                    kCentreTile,
                    2,
                    1,
                    {{6, 7, Down}, {7, 6, Across}, {7, 7, Across}, {7, 7, Down}}},
        GeneralCase{"TwoTileRackAlsoPlaysAlongside",
                    kCentreTile,
                    2,
                    2,
                    {{6, 6, Across},
                     {6, 6, Down},
                     {6, 7, Across},
                     {6, 7, Down},
                     {6, 8, Down},
                     {7, 6, Across},
                     {7, 6, Down},
                     {7, 7, Across},
                     {7, 7, Down},
                     {7, 8, Down},
                     {8, 6, Across},
                     {8, 7, Across}}},
        // Nothing starts at column 14 across: it would leave the board.
        GeneralCase{"SegmentsStayOnTheBoard",
                    kCornerTile,
                    2,
                    2,
                    {{0, 13, Across}, {0, 13, Down}, {0, 14, Down}, {1, 13, Across}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw
