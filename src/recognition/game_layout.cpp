#include "recognition/game_layout.h"

namespace tw {

std::optional<CellInk> BoardCellInk(const ImageMatcher& matcher, WindowId source, const Rect& cell) {
  // Worked back from a scaled picture, a blank's thin strokes (the I's two columns) can land
  // just outside 15 of the ink; nothing else on the board comes within 30 of it. Read at 30,
  // though, the Q's tail runs into its bowl: 30 only finds the tile, and reads what 15 misses.
  const int findTolerance = matcher.Scale().IsOne() ? 15 : 30;
  if (matcher.CountColourPixels(source, kBlankLetterInk, cell, findTolerance) >= 10) {
    return CellInk{kBlankLetterInk, 15, findTolerance};
  }
  if (matcher.CountColourPixels(source, kBoardLetterInk, cell, 35) >= 5) {
    return CellInk{kBoardLetterInk, 55, 55};
  }
  return std::nullopt;
}

bool RackSlotHoldsBlank(const ImageMatcher& matcher, WindowId source, const Rect& slot) {
  return matcher.CountColourPixels(source, kTileFace, slot, 30) > 49 &&
         matcher.CountColourPixels(source, kRackInk, slot, 30) == 0;
}

}  // namespace tw
