#pragma once
// The live board that the board view shows and edits: its cells, the selected cell, the Shift
// key and the highlight of a previewed play. A preview writes the play's tiles into these very
// cells, so the user sees them (and a saved position holds them) until they are withdrawn.

#include <QRect>

#include <array>

#include "model/board.h"
#include "solver/play_store.h"

namespace tw {

// The board view's cell pitch: a 15-pixel cell and one grid line.
inline constexpr int kCellPixels = 16;

// The board view pixels of a play's main word, from its first cell through its last.
QRect WordRect(const Play& play);

struct PreviewHighlight {
  std::array<int, 7> cells{};  // cell indices of the previewed tiles; the first `count` are valid
  int count = 0;
  int phase = 0;  // blink phase 0, 1 or 2; the tiles are drawn inverted at 0
};

// Column and row counted from 1, as the board view holds its selection.
struct SelectedCell {
  int column = kCentre + 1;
  int row = kCentre + 1;
  BoardCell Cell() const { return {row - 1, column - 1}; }
  friend bool operator==(const SelectedCell&, const SelectedCell&) = default;
};

class BoardViewModel {
 public:
  BoardViewModel();

  const BoardGrid& Grid() const { return grid_; }
  int32_t Cell(int index) const { return grid_[index]; }
  int32_t Cell(int row, int column) const { return grid_[CellIndex(row, column)]; }
  void SetCell(int row, int column, int32_t code) { grid_[CellIndex(row, column)] = code; }
  void SetGrid(const BoardGrid& grid) { grid_ = grid; }
  void Clear() { ClearBoard(grid_); }

  SelectedCell Selected() const { return selected_; }
  void SetSelected(SelectedCell cell) { selected_ = cell; }

  // While set, a typed letter is stored in uppercase, as a blank.
  bool ShiftDown() const { return shiftDown_; }
  void SetShiftDown(bool down) { shiftDown_ = down; }

  const PreviewHighlight& Highlight() const { return highlight_; }
  bool IsPreviewed(int index) const;

  // Writes the play's tiles into their cells and makes them the blinking highlight, starting at
  // phase 2; returns the rectangle to repaint.
  QRect Preview(const Play& play);
  // Empties only the cells the play filled and ends the highlight; returns the rectangle to
  // repaint.
  QRect Withdraw(const Play& play);
  // Ends the highlight and leaves the tiles on the board as ordinary tiles.
  void EndHighlight() { highlight_ = {}; }
  // Moves the blink on by one phase (2, 1, 0, 2, ...); true when the tiles' look changed and the
  // word must be repainted.
  bool Blink();

 private:
  BoardGrid grid_;
  SelectedCell selected_;
  bool shiftDown_ = false;
  PreviewHighlight highlight_;
};

}  // namespace tw
