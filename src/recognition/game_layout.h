#pragma once
// Where the game draws its board cells and rack, relative to the anchor point that the game-area
// search finds, and the colours its tiles are drawn in. The game is drawn at a fixed pixel size,
// so every place is a constant offset from the anchor.

#include <optional>

#include "platform/desktop.h"
#include "platform/image.h"
#include "recognition/matching.h"

namespace tw {

inline constexpr Colour kWhite = Rgb(255, 255, 255);
inline constexpr Colour kRackInk = Rgb(36, 33, 32);
inline constexpr Colour kBoardLetterInk = Rgb(36, 34, 32);
inline constexpr Colour kBlankLetterInk = Rgb(155, 52, 0);
inline constexpr Colour kTileFace = Rgb(251, 207, 152);

// Cell (row, column), both 0..14, 29 x 29 pixels. The pitch is 30 pixels less one after every
// fourth cell.
constexpr Rect BoardCellRegion(Point anchor, int row, int column) {
  const int left = anchor.x - 651 + 30 * column - column / 4;
  const int top = anchor.y - 564 + 30 * row - row / 4;
  return {left, top, left + 28, top + 28};
}

constexpr Rect RackRegion(Point anchor) { return {anchor.x - 640, anchor.y - 86, anchor.x - 225, anchor.y - 23}; }

// Rack slot 0..6, left to right.
constexpr Rect RackSlotRegion(Point anchor, int slot) {
  return {anchor.x - 631 + 59 * slot, anchor.y - 79, anchor.x - 588 + 59 * slot, anchor.y - 39};
}

// The ink a board cell's tile letter is read in: the brown of a blank's letter when at least 10
// pixels are within 15 of it (30 in a picture worked back from another scale), else the dark
// ink when at least 5 pixels are within 35 of it (read then with tolerance 55). None when the
// cell shows neither: no tile.
struct CellInk {
  Colour ink;
  int tolerance;       // the letter is read within this of the ink,
  int looseTolerance;  // or, when that finds no letter, within this
};
std::optional<CellInk> BoardCellInk(const ImageMatcher& matcher, WindowId source, const Rect& cell);

// A rack slot holds a blank tile when it shows more than 49 pixels of tile face (within 30) and
// none of the dark ink (within 30).
bool RackSlotHoldsBlank(const ImageMatcher& matcher, WindowId source, const Rect& slot);

}  // namespace tw
