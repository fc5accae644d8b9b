#pragma once
// Candidate segments for a word length and the cross words through their empty cells.
//
// Position code: premium code * 100 + position along the segment (0..14), so that sorting the
// codes orders cells by premium first and by position among equal premiums.

#include <array>
#include <optional>
#include <vector>

#include "model/board.h"

namespace tw {

inline constexpr int kEndOfList = -1;
constexpr int PositionOf(int code) { return code % 100; }
constexpr int PremiumOf(int code) { return code / 100; }

// A word formed across the segment's line through one of its empty cells.
struct CrossWord {
  std::array<char, 16> word{};  // cell codes in reading order; " " at the empty cell
  int length = 0;
  int patternPosition = 0;      // position in the segment of the empty cell it passes through
  int crossPosition = 0;        // position of that cell within this word
  int baseScore = 0;            // letter values of the word's existing tiles
  int wordMultiplier = 1;       // of the empty cell's premium
  int letterMultiplier = 1;
};

struct LinePattern {
  std::array<char, 16> text{};  // cell codes in reading order, " " for empty cells
  int length = 0;
  std::vector<CrossWord> crossWords;  // in the order of their cells along the segment
  int row = 0;
  int column = 0;
  Direction direction = Across;
  int emptyCount = 0;
  std::array<int, 16> filled{};  // position codes of the cells holding tiles, then kEndOfList
  std::array<int, 16> empty{};   // position codes of the empty cells, ascending, then kEndOfList

  // The board cell at a position of the segment.
  int CellAt(int position) const {
    return direction == Across ? CellIndex(row, column + position) : CellIndex(row + position, column);
  }
};

// The cross word through the empty cell (row, column) along `crossDirection`; none when that
// cell has no tile on either side along it.
std::optional<CrossWord> BuildCrossWord(const BoardGrid& board, int row, int column, Direction crossDirection);

// The segment of `length` cells from (row, column); none when it is not a candidate: a tile just
// before or after it, no letter in or beside it across the line, or no empty cell.
std::optional<LinePattern> BuildPattern(const BoardGrid& board, int row, int column, int length,
                                        Direction direction);

// On an empty board: every segment of `length` (at most 7) through the centre, across then down.
std::vector<LinePattern> BuildFirstMovePatterns(int length);

// On a board with tiles: every candidate segment of `length` with at most `rackLength` empty
// cells, by row, then column, then across before down.
std::vector<LinePattern> BuildGeneralPatterns(const BoardGrid& board, int length, int rackLength);

}  // namespace tw
