#include "recognition/game_layout.h"

namespace tw {

std::optional<CellInk> BoardCellInk(const ImageMatcher& matcher, WindowId source, const Region& cell) {
  if (matcher.CountColourPixels(source, kBlankLetterInk, cell.x0, cell.y0, cell.x1, cell.y1, 15) >= 10) {
    return CellInk{kBlankLetterInk, 15};
  }
  if (matcher.CountColourPixels(source, kBoardLetterInk, cell.x0, cell.y0, cell.x1, cell.y1, 35) >= 5) {
    return CellInk{kBoardLetterInk, 55};
  }
  return std::nullopt;
}

bool RackSlotHoldsBlank(const ImageMatcher& matcher, WindowId source, const Region& slot) {
  return matcher.CountColourPixels(source, kTileFace, slot.x0, slot.y0, slot.x1, slot.y1, 30) > 49 &&
         matcher.CountColourPixels(source, kRackInk, slot.x0, slot.y0, slot.x1, slot.y1, 30) == 0;
}

}  // namespace tw
