/*
 * Maps a word's cells to view pixels and starts the board model empty.
 */
#include "model/board_model.h"

namespace tw {

BoardRect WordRect(int row, int column, Direction direction, int length) {
  BoardRect rect;
  // The rectangle starts one pixel inside the first cell and ends on the last cell's far edge: at
  // (2, 3) across, length 4, it gives left 49, top 33, right 112 and bottom 48.
  rect.left = column * kCellPixels + 1;
  rect.top = row * kCellPixels + 1;
  if (direction == Across) {
    rect.right = column * kCellPixels + length * kCellPixels;
    rect.bottom = row * kCellPixels + kCellPixels;
  } else {
    rect.right = column * kCellPixels + kCellPixels;
    rect.bottom = row * kCellPixels + length * kCellPixels;
  }
  return rect;
}

CBoardModel::CBoardModel() : grid_(EmptyBoard()) {}

}  // namespace tw
