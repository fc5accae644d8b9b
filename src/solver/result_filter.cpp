#include "solver/result_filter.h"

namespace tw {

bool PassesCellFilter(const CBoardCombination& play, int filter, SelectedCell selected) {
  // The selection is held 1-based, plays 0-based.
  const int row = selected.row - 1;
  const int column = selected.column - 1;
  const int end_row = play.direction == Down ? play.row + play.length - 1 : play.row;
  const int end_column = play.direction == Across ? play.column + play.length - 1 : play.column;
  switch (filter) {
    case StartInCell: return row == play.row && column == play.column;
    case EndInCell: return row == end_row && column == end_column;
    case UseCell: return row >= play.row && row <= end_row && column >= play.column && column <= end_column;
    case AllCells: return true;
    default: return false;
  }
}

bool PassesWordFilter(const CBoardCombination& play, int filter) {
  if (filter >= 0 && filter <= 6) return play.length == filter + 2;
  if (filter == 7) return play.length >= 9;
  return filter == kAllLengths;
}

}  // namespace tw
