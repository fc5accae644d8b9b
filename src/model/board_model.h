#pragma once
// The live board that the board view shows and edits: its cells, the premium layout, the selected
// cell and the highlight of a previewed play. Found plays refer to cells of this model by index,
// so a preview writes into the very board the user sees.

#include <array>

#include "model/board.h"

namespace tw {

// A rectangle in board view pixels (16-pixel cells), for repainting exactly what changed.
struct BoardRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const BoardRect&, const BoardRect&) = default;
};

inline constexpr int kCellPixels = 16;

// The pixels of a word of `length` cells starting at (row, column).
BoardRect WordRect(int row, int column, Direction direction, int length);

struct PreviewHighlight {
  std::array<int, 7> cells{};  // cell indices of the previewed tiles; the first `count` are valid
  int count = 0;
  int phase = 0;  // blink phase 0, 1 or 2
};

// Column and row counted from 1, as the board view holds its selection.
struct SelectedCell {
  int column = kCentre + 1;
  int row = kCentre + 1;
  friend bool operator==(const SelectedCell&, const SelectedCell&) = default;
};

class CBoardModel {
 public:
  CBoardModel();

  const BoardGrid& Grid() const { return grid_; }
  // The solver's snapshot: an independent copy, unaffected by later edits.
  BoardGrid Snapshot() const { return grid_; }

  int32_t Cell(int index) const { return grid_[index]; }
  int32_t Cell(int row, int column) const { return grid_[CellIndex(row, column)]; }
  void SetCell(int index, int32_t code) { grid_[index] = code; }
  void SetCell(int row, int column, int32_t code) { grid_[CellIndex(row, column)] = code; }
  void SetGrid(const BoardGrid& grid) { grid_ = grid; }
  void Clear() { ClearBoard(grid_); }
  bool IsEmpty() const { return BoardIsEmpty(grid_); }

  // The layout is fixed; it never depends on which cells hold tiles.
  const PremiumGrid& Premiums() const { return StandardPremiums(); }
  int32_t Premium(int index) const { return StandardPremiums()[index]; }

  SelectedCell Selected() const { return selected_; }
  void SetSelected(SelectedCell cell) { selected_ = cell; }

  // While set, a typed letter is stored in uppercase, as a blank.
  bool ShiftDown() const { return shiftDown_; }
  void SetShiftDown(bool down) { shiftDown_ = down; }

  const PreviewHighlight& Highlight() const { return highlight_; }
  PreviewHighlight& Highlight() { return highlight_; }

 private:
  BoardGrid grid_;
  SelectedCell selected_;
  bool shiftDown_ = false;
  PreviewHighlight highlight_;
};

}  // namespace tw
