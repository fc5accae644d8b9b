#pragma once
// The shared game model: a 15 x 15 grid of cell codes, the fixed premium layout, letter points.
//
// Cell codes: " " is an empty cell, "a".."z" a letter tile, "A".."Z" a blank tile standing for
// that letter. Any other code is an occupied cell without a letter (a scan stores "-" for a tile
// it could not read): it matches no word letter and is worth nothing.

#include <array>
#include <cstdint>

namespace tw {

inline constexpr int kBoardSize = 15;
inline constexpr int kCellCount = kBoardSize * kBoardSize;
inline constexpr int kCentre = 7;
inline constexpr int kEmptyCell = ' ';

enum Direction : int { Across = 0, Down = 1 };

// The numeric order matters: the search fills empty cells in ascending code order.
enum PremiumCode : int32_t {
  Plain = 1,
  DoubleLetter = 2,
  TripleLetter = 3,
  DoubleWord = 4,
  TripleWord = 5,
};

// Row-major: the cell at (row, column) is at row * 15 + column.
using BoardGrid = std::array<int32_t, kCellCount>;
using PremiumGrid = std::array<int32_t, kCellCount>;

constexpr int CellIndex(int row, int column) { return row * kBoardSize + column; }

// A cell by its row and column, both 0..14.
struct BoardCell {
  int row = 0;
  int column = 0;
  friend bool operator==(const BoardCell&, const BoardCell&) = default;
};

constexpr bool OnBoard(int row, int column) {
  return row >= 0 && row < kBoardSize && column >= 0 && column < kBoardSize;
}

constexpr bool IsEmptyCell(int32_t code) { return code == kEmptyCell; }
constexpr bool IsBlankCell(int32_t code) { return code >= 'A' && code <= 'Z'; }
constexpr bool IsLetterTile(int32_t code) { return code >= 'a' && code <= 'z'; }
// A tile that shows a letter (a letter tile or a blank): what joins a play to the board.
constexpr bool HoldsLetter(int32_t code) { return IsLetterTile(code) || IsBlankCell(code); }

// The form in which a cell is compared with word letters: blanks become their lowercase letter,
// everything else is left as it is (no locale, so negative codes are safe).
constexpr int32_t LowerCell(int32_t code) { return IsBlankCell(code) ? code + ('a' - 'A') : code; }

// Points of one character: the standard English values for "a".."z", 0 for anything else,
// so a blank (uppercase) is worth nothing. Inline: the search asks it for every tile it scores.
constexpr int LetterValue(int32_t ch) {
  //                                a  b  c  d  e  f  g  h  i  j  k  l  m  n  o  p  q   r  s  t  u  v  w  x  y  z
  constexpr int kValues[] = {1, 3, 3, 2, 1, 4, 2, 4, 1, 8, 5, 1, 3, 1, 1, 3, 10, 1, 1, 1, 1, 4, 4, 8, 4, 10};
  return IsLetterTile(ch) ? kValues[ch - 'a'] : 0;
}

constexpr int LetterMultiplier(int32_t code) { return code < DoubleWord ? code : 1; }
constexpr int WordMultiplier(int32_t code) {
  return code == TripleWord ? 3 : code == DoubleWord ? 2 : 1;
}

// The standard layout, built once.
const PremiumGrid& StandardPremiums();
inline int32_t PremiumAt(int row, int column) { return StandardPremiums()[CellIndex(row, column)]; }

BoardGrid EmptyBoard();
void ClearBoard(BoardGrid& board);
bool BoardIsEmpty(const BoardGrid& board);

}  // namespace tw
