/*
 * Turns a board into the candidate segments a word of one length may fill, each with its text, the
 * position codes of its filled and empty cells, and the cross words through its empty cells.
 * BuildGeneralPatterns calls BuildPattern for each start cell and direction, and BuildPattern
 * calls BuildCrossWord for each empty cell it meets. BuildFirstMovePatterns builds the segments
 * through the centre directly from the standard premiums, as it is given no board.
 */
#include "solver/line_pattern.h"

#include <algorithm>

namespace tw {
namespace {

// Terminates a list of `count` position codes.
void EndList(std::array<int, 16>& list, int count) { list[count] = kEndOfList; }

}  // namespace

std::optional<CrossWord> BuildCrossWord(const BoardGrid& board, int row, int column, Direction crossDirection) {
  const int dr = crossDirection == Down ? 1 : 0;
  const int dc = crossDirection == Across ? 1 : 0;
  int r = row;
  int c = column;
  // Steps back over the tiles before the cell, so that reading starts at the cross word's first
  // letter.
  while (OnBoard(r - dr, c - dc) && !IsEmptyCell(board[CellIndex(r - dr, c - dc)])) {
    r -= dr;
    c -= dc;
  }

  CrossWord sub;
  for (; OnBoard(r, c); r += dr, c += dc) {
    const int32_t code = board[CellIndex(r, c)];
    // The empty cell itself: its premium applies only to the tile placed there, so it sets the
    // multipliers and adds nothing to baseScore.
    if (r == row && c == column) {
      const int32_t premium = PremiumAt(row, column);
      sub.crossPosition = sub.length;
      sub.wordMultiplier = WordMultiplier(premium);
      sub.letterMultiplier = LetterMultiplier(premium);
      sub.word[sub.length++] = ' ';
    } else if (IsEmptyCell(code)) {
      break;
    } else {
      sub.word[sub.length++] = static_cast<char>(code);
      sub.baseScore += LetterValue(code);
    }
  }
  // A length of 1 means only the empty cell was read, with no tile on either side, so there is no
  // cross word.
  if (sub.length < 2) return std::nullopt;
  return sub;
}

std::optional<LinePattern> BuildPattern(const BoardGrid& board, int row, int column, int length,
                                        Direction direction) {
  const bool across = direction == Across;
  const int dr = across ? 0 : 1;
  const int dc = across ? 1 : 0;
  const int lastRow = row + dr * (length - 1);
  const int lastColumn = column + dc * (length - 1);
  // A tile just before or after the segment would lengthen the word, so the segment is no
  // candidate for this length.
  if (OnBoard(row - dr, column - dc) && !IsEmptyCell(board[CellIndex(row - dr, column - dc)])) return std::nullopt;
  if (OnBoard(lastRow + dr, lastColumn + dc) && !IsEmptyCell(board[CellIndex(lastRow + dr, lastColumn + dc)]))
    return std::nullopt;

  LinePattern pattern;
  pattern.row = row;
  pattern.column = column;
  pattern.direction = direction;
  pattern.length = length;
  int filled = 0;
  int empty = 0;
  bool connected = false;

  // A band one cell wide on either side of the segment, scanned row by row, left to right; the
  // segment's own cells come up in reading order.
  const int top = std::max(0, row - dc);
  const int bottom = std::min(kBoardSize - 1, lastRow + dc);
  const int left = std::max(0, column - dr);
  const int right = std::min(kBoardSize - 1, lastColumn + dr);
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      const int32_t code = board[CellIndex(r, c)];
      // The band covers only the segment's own extent along the line; the cells just past its ends
      // were already found empty above.
      connected = connected || HoldsLetter(code);
      const bool inSegment = across ? r == row : c == column;
      if (!inSegment) continue;
      const int k = across ? c - column : r - row;
      // For example, premium code 3 at position 4 gives 304, from which PremiumOf and PositionOf
      // recover 3 and 4.
      const int positionCode = PremiumAt(r, c) * 100 + k;
      pattern.text[k] = static_cast<char>(code);
      if (IsEmptyCell(code)) {
        pattern.empty[empty++] = positionCode;
        if (auto sub = BuildCrossWord(board, r, c, across ? Down : Across)) {
          sub->patternPosition = k;
          pattern.crossWords.push_back(*sub);
        }
      } else {
        pattern.filled[filled++] = positionCode;
      }
    }
  }
  // Dropped when no letter touches it, or when every cell is filled, since the play would then
  // place no tile.
  if (!connected || empty == 0) return std::nullopt;

  EndList(pattern.filled, filled);
  EndList(pattern.empty, empty);
  // Only the first `empty` entries are sorted, so the terminator stays at the end; filled keeps
  // reading order.
  std::sort(pattern.empty.begin(), pattern.empty.begin() + empty);
  pattern.emptyCount = empty;
  return pattern;
}

std::vector<LinePattern> BuildFirstMovePatterns(int length) {
  std::vector<LinePattern> patterns;
  for (Direction direction : {Across, Down}) {
    // Starting at kCentre + 1 - length keeps the centre inside every segment: were the centre 7,
    // length 3 would give starts 5, 6 and 7.
    for (int start = kCentre + 1 - length; start <= kCentre; ++start) {
      LinePattern pattern;
      pattern.direction = direction;
      pattern.row = direction == Across ? kCentre : start;
      pattern.column = direction == Across ? start : kCentre;
      pattern.length = length;
      pattern.emptyCount = length;
      for (int k = 0; k < length; ++k) {
        pattern.text[k] = ' ';
        pattern.empty[k] = StandardPremiums()[pattern.CellAt(k)] * 100 + k;
      }
      std::sort(pattern.empty.begin(), pattern.empty.begin() + length);
      EndList(pattern.empty, length);
      // No filled cells, so that list holds only the terminator.
      EndList(pattern.filled, 0);
      patterns.push_back(std::move(pattern));
    }
  }
  return patterns;
}

std::vector<LinePattern> BuildGeneralPatterns(const BoardGrid& board, int length, int rackLength) {
  std::vector<LinePattern> patterns;
  for (int row = 0; row < kBoardSize; ++row) {
    for (int column = 0; column < kBoardSize; ++column) {
      for (Direction direction : {Across, Down}) {
        // Skips segments that would run past the board's far edge.
        if ((direction == Across ? column : row) + length > kBoardSize) continue;
        auto pattern = BuildPattern(board, row, column, length, direction);
        // A segment with more empty cells than the rack has tiles cannot be filled.
        if (pattern && pattern->emptyCount <= rackLength) patterns.push_back(std::move(*pattern));
      }
    }
  }
  return patterns;
}

}  // namespace tw
