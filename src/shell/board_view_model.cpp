/*
 * Holds the board view's cells and preview highlight: Preview writes a play's tiles into the grid
 * and records their cells, Withdraw empties those cells again, and Blink steps the phase at which
 * the view draws the tiles inverted.
 */
#include "shell/board_view_model.h"

#include <algorithm>

namespace tw {

QRect WordRect(const Play& play) {
  const BoardCell start = play.Start();
  const BoardCell end = play.End();
  // From the first cell's interior to the last cell's right and bottom grid lines.
  return QRect(QPoint(start.column * kCellPixels + 1, start.row * kCellPixels + 1),
               QPoint((end.column + 1) * kCellPixels - 1, (end.row + 1) * kCellPixels - 1));
}

BoardViewModel::BoardViewModel() : grid_(EmptyBoard()) {}

bool BoardViewModel::IsPreviewed(int index) const {
  // Only the first count entries are searched, because entries past count can still hold cells
  // from an earlier, longer preview.
  const auto end = highlight_.cells.begin() + highlight_.count;
  return std::find(highlight_.cells.begin(), end, index) != end;
}

QRect BoardViewModel::Preview(const Play& play) {
  for (int i = 0; i < play.tilesUsed; ++i) {
    grid_[play.cells[i]] = play.placed[i];
    highlight_.cells[i] = play.cells[i];
  }
  highlight_.count = play.tilesUsed;
  highlight_.phase = 2;
  return WordRect(play);
}

QRect BoardViewModel::Withdraw(const Play& play) {
  for (int i = 0; i < play.tilesUsed; ++i) grid_[play.cells[i]] = kEmptyCell;
  EndHighlight();
  return WordRect(play);
}

bool BoardViewModel::Blink() {
  // The look changes only on stepping into 0 and on leaving 0 for 2; the step from 2 to 1 returns
  // false.
  highlight_.phase = highlight_.phase == 0 ? 2 : highlight_.phase - 1;
  return highlight_.phase == 0 || highlight_.phase == 2;
}

}  // namespace tw
