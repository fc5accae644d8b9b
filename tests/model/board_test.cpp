/*
 * Checks the board model against the standard game: each premium cell of the 15 x 15 layout and
 * the plain cells left over, the layout's symmetry, the letter and word multipliers each premium
 * code gives, the points of each lowercase letter, and how a grid tells blanks and empty cells
 * from tiles. kLayout is the expected table; the first test walks it cell by cell and then checks
 * every cell it does not list.
 */
#include "model/board.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace tw {
namespace {

// One premium code and the cells, as (row, column) pairs, that carry it.
struct PremiumGroup {
  PremiumCode code;
  std::vector<std::pair<int, int>> cells;
};

// The standard layout, cell by cell, as the rules of the game list it.
const std::vector<PremiumGroup> kLayout = {
    {TripleWord, {{0, 0}, {0, 7}, {0, 14}, {7, 0}, {7, 14}, {14, 0}, {14, 7}, {14, 14}}},
    {DoubleWord, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {13, 13}, {12, 12}, {11, 11}, {10, 10}, {7, 7}, {1, 13},
                  {2, 12}, {3, 11}, {4, 10}, {13, 1}, {12, 2}, {11, 3}, {10, 4}}},
    {TripleLetter, {{1, 5}, {1, 9}, {5, 1}, {5, 5}, {5, 9}, {5, 13}, {9, 1}, {9, 5}, {9, 9}, {9, 13}, {13, 5}, {13, 9}}},
    {DoubleLetter, {{0, 3}, {0, 11}, {2, 6}, {2, 8}, {3, 0}, {3, 7}, {3, 14}, {6, 2}, {6, 6}, {6, 8}, {6, 12}, {7, 3},
                    {7, 11}, {8, 2}, {8, 6}, {8, 8}, {8, 12}, {11, 0}, {11, 7}, {11, 14}, {12, 6}, {12, 8}, {14, 3},
                    {14, 11}}},
};

TEST(PremiumLayout, EveryCellHasItsStandardCode) {
  std::set<std::pair<int, int>> premiumCells;
  for (const PremiumGroup& group : kLayout) {
    for (auto [row, column] : group.cells) {
      EXPECT_EQ(PremiumAt(row, column), group.code) << row << "," << column;
      premiumCells.insert({row, column});
    }
  }
  // 61 distinct premium cells; a pair listed twice in kLayout would shrink the set and fail here,
  // before the plain cells are counted.
  ASSERT_EQ(premiumCells.size(), 8u + 17u + 12u + 24u);
  int plain = 0;
  for (int row = 0; row < kBoardSize; ++row)
    for (int column = 0; column < kBoardSize; ++column)
      if (!premiumCells.count({row, column})) {
        EXPECT_EQ(PremiumAt(row, column), Plain) << row << "," << column;
        ++plain;
      }
  // The 225 cells of the 15 x 15 board less the 61 premium ones.
  EXPECT_EQ(plain, 164);
}

TEST(PremiumLayout, IsSymmetricUnderMirrorsAndTransposition) {
  for (int r = 0; r < kBoardSize; ++r) {
    for (int c = 0; c < kBoardSize; ++c) {
      const int32_t code = PremiumAt(r, c);
      // The mirror image across the middle column, then across the middle row, then across the
      // main diagonal must each carry the same code.
      EXPECT_EQ(code, PremiumAt(r, 14 - c));
      EXPECT_EQ(code, PremiumAt(14 - r, c));
      EXPECT_EQ(code, PremiumAt(c, r));
    }
  }
}

TEST(PremiumLayout, MultipliersFollowTheCode) {
  struct Row {
    PremiumCode code;
    int letter;
    int word;
  };
  // A letter premium multiplies only the letter and a word premium only the word; a plain cell
  // multiplies both by 1.
  for (const Row& row : {Row{Plain, 1, 1}, Row{DoubleLetter, 2, 1}, Row{TripleLetter, 3, 1}, Row{DoubleWord, 1, 2},
                         Row{TripleWord, 1, 3}}) {
    EXPECT_EQ(LetterMultiplier(row.code), row.letter) << row.code;
    EXPECT_EQ(WordMultiplier(row.code), row.word) << row.code;
  }
}

TEST(LetterValue, StandardPointsForLettersAndNothingForTheRest) {
  const std::pair<const char*, int> groups[] = {
      {"aeilnorstu", 1}, {"dg", 2}, {"bcmp", 3}, {"fhvwy", 4}, {"k", 5}, {"jx", 8}, {"qz", 10}};
  int letters = 0;
  for (auto [group, points] : groups) {
    // letters counts every character checked, so the 26 below shows the groups hold 26 letters in
    // all.
    for (const char* c = group; *c; ++c, ++letters) EXPECT_EQ(LetterValue(*c), points) << *c;
  }
  EXPECT_EQ(letters, 26);
  // Upper case, which is how a blank is written, scores nothing, as do punctuation, a digit, NUL,
  // a negative code and one above 127.
  for (int32_t other : std::initializer_list<int32_t>{'A', 'Q', 'Z', ' ', '?', '-', '0', 0, -61, 200}) EXPECT_EQ(LetterValue(other), 0) << other;
}

TEST(BoardGrid, EmptinessBlanksAndLowercaseForm) {
  BoardGrid board = EmptyBoard();
  EXPECT_TRUE(BoardIsEmpty(board));
  board[CellIndex(3, 4)] = 'E';  // a board holding only a blank is not empty
  EXPECT_FALSE(BoardIsEmpty(board));
  EXPECT_TRUE(IsBlankCell(board[CellIndex(3, 4)]));
  EXPECT_EQ(LowerCell(board[CellIndex(3, 4)]), 'e');  // a blank E matches the word letter e
  // A code that is not a letter comes back unchanged.
  EXPECT_EQ(LowerCell('-'), '-');
  EXPECT_FALSE(IsBlankCell('e'));
  // Clears a used grid in place, back to one BoardIsEmpty accepts.
  ClearBoard(board);
  EXPECT_TRUE(BoardIsEmpty(board));
}

}  // namespace
}  // namespace tw
