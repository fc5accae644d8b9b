#include "recognition/game_layout.h"

namespace tw {

std::optional<CellInk> BoardCellInk(const ImageMatcher& matcher, WindowId source, const Rect& cell) {
  if (matcher.CountColourPixels(source, kBlankLetterInk, cell, 15) >= 10) {
    return CellInk{kBlankLetterInk, 15};
  }
  if (matcher.CountColourPixels(source, kBoardLetterInk, cell, 35) >= 5) {
    return CellInk{kBoardLetterInk, 55};
  }
  return std::nullopt;
}

bool RackSlotHoldsBlank(const ImageMatcher& matcher, WindowId source, const Rect& slot) {
  return matcher.CountColourPixels(source, kTileFace, slot, 30) > 49 &&
         matcher.CountColourPixels(source, kRackInk, slot, 30) == 0;
}

}  // namespace tw
