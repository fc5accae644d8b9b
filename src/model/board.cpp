/*
 * Builds the standard premium grid from a text picture and gives helpers for empty boards.
 * StandardPremiums keeps that grid in a function-local static, so the first call builds it and
 * later calls share the same grid.
 */
#include "model/board.h"

#include <algorithm>

namespace tw {

namespace {

// T triple word, D double word, t triple letter, d double letter, . plain.
constexpr const char* kLayout[kBoardSize] = {
    "T..d...T...d..T",
    ".D...t...t...D.",
    "..D...d.d...D..",
    "d..D...d...D..d",
    "....D.....D....",
    ".t...t...t...t.",
    "..d...d.d...d..",
    "T..d...D...d..T",
    "..d...d.d...d..",
    ".t...t...t...t.",
    "....D.....D....",
    "d..D...d...D..d",
    "..D...d.d...D..",
    ".D...t...t...D.",
    "T..d...T...d..T",
};

PremiumGrid BuildStandardPremiums() {
  PremiumGrid grid{};
  for (int row = 0; row < kBoardSize; ++row) {
    for (int column = 0; column < kBoardSize; ++column) {
      // Any character other than d, t, D or T stays Plain, so '.' needs no case of its own.
      int32_t code = Plain;
      switch (kLayout[row][column]) {
        case 'd': code = DoubleLetter; break;
        case 't': code = TripleLetter; break;
        case 'D': code = DoubleWord; break;
        case 'T': code = TripleWord; break;
        default: break;
      }
      grid[CellIndex(row, column)] = code;
    }
  }
  return grid;
}

}  // namespace

const PremiumGrid& StandardPremiums() {
  // Built on first use; since C++11 the initialisation of a local static runs once even under
  // concurrent calls.
  static const PremiumGrid grid = BuildStandardPremiums();
  return grid;
}

BoardGrid EmptyBoard() {
  BoardGrid board;
  ClearBoard(board);
  return board;
}

void ClearBoard(BoardGrid& board) { board.fill(kEmptyCell); }

bool BoardIsEmpty(const BoardGrid& board) {
  // Only the space code counts as empty, so a '-' tile makes the board non-empty.
  return std::all_of(board.begin(), board.end(), IsEmptyCell);
}

}  // namespace tw
