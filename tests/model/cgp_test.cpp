/*
 * Checks ParseCgp, which reads a position as CGP text: fifteen slash-separated rows where a number
 * is a run of empty cells and a letter a tile, then an optional rack field. Case is swapped on
 * reading, so an upper-case letter in the text becomes a lowercase tile code and a lowercase one a
 * blank, while the rack comes out in lower case. Malformed rows make it fail with an error naming
 * the row, counted from 1, and what was wrong with it.
 */
#include "model/cgp.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Fifteen rows of 15 empty cells, with no fields after them.
constexpr const char* kEmptyRows = "15/15/15/15/15/15/15/15/15/15/15/15/15/15/15";

TEST(Cgp, ReadsTilesBlanksAndRack) {
  CgpPosition position;
  std::string error;
  // Row 8 holds a tile Q at column 7 and a blank u at column 8; upper case is a tile.
  const std::string text = "15/15/15/15/15/15/15/7Qu6/15/15/15/15/15/15/15 AEIN?ST/ 0/0 0 lex CSW21;";
  ASSERT_TRUE(ParseCgp(text, position, &error)) << error;
  EXPECT_EQ(position.board[CellIndex(7, 7)], 'q');
  EXPECT_EQ(position.board[CellIndex(7, 8)], 'U');
  int occupied = 0;
  // Counts every occupied cell, so the text set no tile besides the two checked.
  for (int32_t cell : position.board) occupied += !IsEmptyCell(cell);
  EXPECT_EQ(occupied, 2);
  ASSERT_TRUE(position.rack.has_value());
  EXPECT_EQ(*position.rack, "aein?st");
}

TEST(Cgp, RackIsOptionalAndMayBeEmpty) {
  CgpPosition position;
  // With nothing after the rows the rack stays unset; nullptr is accepted as the error pointer.
  ASSERT_TRUE(ParseCgp(kEmptyRows, position, nullptr));
  EXPECT_TRUE(BoardIsEmpty(position.board));
  EXPECT_FALSE(position.rack.has_value());
  // An empty field before the slash is an empty rack, which is not the same as no rack.
  ASSERT_TRUE(ParseCgp(std::string(kEmptyRows) + " /ABC 0/0 0", position, nullptr));
  EXPECT_EQ(position.rack, "");
}

TEST(Cgp, MultiDigitRunsAndFullRows) {
  CgpPosition position;
  // A full row of 15 letters needs no number, a run may take two digits as in 10abcde, and the
  // fields after the rack may be left out.
  ASSERT_TRUE(ParseCgp("ABCDEFGHIJKLMNO/15/15/15/15/15/15/15/15/15/15/15/15/10abcde/15 Z/", position, nullptr));
  EXPECT_EQ(position.board[CellIndex(0, 14)], 'o');
  EXPECT_EQ(position.board[CellIndex(13, 10)], 'A');
  // Column 9 is the last cell of the 10-cell run, so the tiles start right after it.
  EXPECT_EQ(position.board[CellIndex(13, 9)], kEmptyCell);
}

TEST(Cgp, MalformedPositionsSayWhereTheyFail) {
  struct Case {
    const char* name;
    const char* text;
    const char* mentions;
  };
  const Case cases[] = {
      {"too few rows", "15/15/15 A/", "row 4"},
      {"short row", "15/15/14/15/15/15/15/15/15/15/15/15/15/15/15 A/", "row 3 has 14"},
      {"long row", "15/15/15/7AB7/15/15/15/15/15/15/15/15/15/15/15 A/", "row 4 is longer"},
      {"sixteen rows", "15/15/15/15/15/15/15/15/15/15/15/15/15/15/15/15 A/", "more than 15 rows"},
      {"bad character", "15/15/15/15/15/1.13/15/15/15/15/15/15/15/15/15 A/", "unexpected \".\" in row 6"},
      {"zero run", "15/15/0/15/15/15/15/15/15/15/15/15/15/15/15 A/", "0 squares"},
      {"empty text", "", "row 1"},
  };
  // Each case must fail, and its error must contain the quoted text; a fresh position per case
  // keeps one case's board out of the next.
  for (const Case& c : cases) {
    CgpPosition position;
    std::string error;
    EXPECT_FALSE(ParseCgp(c.text, position, &error)) << c.name;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace tw
