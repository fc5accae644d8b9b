/*
 * Decides whether a play passes the result list's cell filter and its word-length filter.
 */
#include "solver/result_filter.h"

namespace tw {

bool PassesCellFilter(const Play& play, int filter, BoardCell selected) {
  const BoardCell start = play.Start();
  const BoardCell end = play.End();
  switch (filter) {
    case StartInCell: return selected == start;
    case EndInCell: return selected == end;
    case UseCell:
      // One of row or column is the same at start and end, so this box is exactly the word's
      // cells.
      return selected.row >= start.row && selected.row <= end.row && selected.column >= start.column &&
             selected.column <= end.column;
    case AllCells: return true;
    default: return false;
  }
}

bool PassesWordFilter(const Play& play, int filter) {
  // Choices 0..6 map to lengths 2..8; for example, filter 3 keeps five-letter words.
  if (filter >= 0 && filter <= 6) return play.length == filter + 2;
  if (filter == 7) return play.length >= 9;
  return filter == kAllLengths;
}

}  // namespace tw
