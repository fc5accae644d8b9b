// The readers of the area capture: the board's letters and the rack's.

#include "capture/game_readers.h"

#include "base/ascii.h"
#include "recognition/game_layout.h"

namespace tw {
namespace {

// Every cell of the board.
Rect BoardRegion(Point anchor) {
  // The board's rectangle runs from the top-left corner of cell (0, 0) to the bottom-right corner
  // of the last cell.
  const Rect first = BoardCellRegion(anchor, 0, 0);
  const Rect last = BoardCellRegion(anchor, kBoardSize - 1, kBoardSize - 1);
  return {first.left, first.top, last.right, last.bottom};
}

}  // namespace

void GameReaders::ReadBoard(BoardGrid& board) {
  // Every cell is read several times: at a scale other than 1 the board is worked out once.
  matcher_.ShrinkAhead(BoardRegion(area_.Anchor()));
  for (int row = 0; row < kBoardSize; ++row) {
    for (int column = 0; column < kBoardSize; ++column) {
      const char ch = ReadBoardCell(BoardCellRegion(area_.Anchor(), row, column));
      // An unreadable but inked cell comes back as '-' and is stored as it is; only '.' becomes an
      // empty cell.
      board[CellIndex(row, column)] = ch == '.' ? kEmptyCell : ch;
    }
  }
}

char GameReaders::ReadBoardCell(const Rect& cell) {
  const std::optional<CellInk> ink = BoardCellInk(matcher_, window_.Id(), cell);
  // No ink in the cell means no tile.
  if (!ink) return '.';
  recog_.SetSource(window_.Id(), kBoardGlyphSection);
  std::string text = recog_.ReadText({cell, ink->ink, kWhite, ink->tolerance, 1, true});
  size_t first = text.find_first_not_of('.');
  // The looser tolerance is tried only when the strict read found nothing and the two tolerances
  // differ.
  if (first == std::string::npos && ink->looseTolerance != ink->tolerance) {
    text = recog_.ReadText({cell, ink->ink, kWhite, ink->looseTolerance, 1, true});
    first = text.find_first_not_of('.');
  }
  // Ink was seen but no glyph could be read.
  if (first == std::string::npos) return '-';
  // The table holds capitals; a letter drawn in the blank's ink is a blank tile, one drawn in
  // the dark ink a letter tile.
  return ink->ink == kBlankLetterInk ? AsciiUpper(text[first]) : AsciiLower(text[first]);
}

std::string GameReaders::ReadRackLetters() {
  matcher_.ShrinkAhead(RackRegion(area_.Anchor()));
  recog_.SetSource(window_.Id(), kRackGlyphSection);
  std::string text = recog_.ReadText({RackRegion(area_.Anchor()), kRackInk, kWhite, 30, 1, true});
  // Unreadable glyphs are dropped, and blanks are appended as '?' after the letters, so the text
  // is letters then blanks rather than slot order.
  std::erase(text, '.');
  for (int slot = 0; slot < 7; ++slot)
    if (RackSlotHoldsBlank(matcher_, window_.Id(), RackSlotRegion(area_.Anchor(), slot))) text += '?';
  return text;
}

std::string GameReaders::ReadRackSlots() {
  matcher_.ShrinkAhead(RackRegion(area_.Anchor()));
  std::string slots(7, '.');
  recog_.SetSource(window_.Id(), kRackGlyphSection);
  for (const TextRecog::Glyph& glyph : recog_.CutGlyphs({RackRegion(area_.Anchor()), kRackInk, kWhite, 30, 1, true})) {
    const int centre = glyph.box.Centre().x;
    for (int slot = 0; slot < 7; ++slot) {
      const Rect area = RackSlotRegion(area_.Anchor(), slot);
      // A glyph goes to every slot whose horizontal span holds its centre; slots without one stay
      // '.'.
      if (centre >= area.left && centre <= area.right) slots[slot] = recog_.ClassifyGlyph(glyph.picture, kWhite);
    }
  }
  // The blank check runs last, so it overrides any glyph read in that slot.
  for (int slot = 0; slot < 7; ++slot)
    if (RackSlotHoldsBlank(matcher_, window_.Id(), RackSlotRegion(area_.Anchor(), slot))) slots[slot] = '?';
  return slots;
}

std::optional<Point> GameReaders::FindRackLetter(char letter) {
  recog_.SetSource(window_.Id(), kRackGlyphSection);
  const std::optional<Point> found =
      recog_.FindLetter({RackRegion(area_.Anchor()), kRackInk, kWhite, 30, 1, true}, letter);
  if (!found) return std::nullopt;
  // The letter's position is in page pixels and is turned into window pixels for pressing.
  return area_.Scale().ToWindow(*found);
}

std::optional<Point> GameReaders::FindRackBlank() {
  // Slots are tried from 0 upward, so the first blank found is returned.
  for (int slot = 0; slot < 7; ++slot) {
    const Rect area = RackSlotRegion(area_.Anchor(), slot);
    if (RackSlotHoldsBlank(matcher_, window_.Id(), area)) return area_.Scale().ToWindow(area.Centre());
  }
  return std::nullopt;
}

// The checks run in order (window edges, then screen edges, then covering windows), and the first
// problem found is the one reported; an empty result means the region is fully visible.
std::string GameReaders::HiddenPart(const Rect& region, std::string_view what) {
  const std::string lead = "The " + std::string(what) + " is not fully visible: ";
  const Rect window = desktop_.WindowRect(window_.Id());
  const Rect inWindow = area_.Scale().ToWindow(region);
  if (inWindow.top < 0) return lead + "it reaches past the top of the window";
  // Bottom and right count as pixels of the region: a bottom of 600 in a window 600 high is
  // already past it.
  if (inWindow.bottom >= window.Height()) return lead + "it reaches past the bottom of the window";
  if (inWindow.left < 0) return lead + "it reaches past the left edge of the window";
  if (inWindow.right >= window.Width()) return lead + "it reaches past the right edge of the window";

  const Rect onScreen = inWindow.Translated(window.left, window.top);
  const Point origin = desktop_.ScreenOrigin();
  const Size size = desktop_.ScreenSize();
  // Both the top-left and the bottom-right corner must lie inside the screen's rectangle.
  if (!RectFromExtent(origin.x, origin.y, size.width, size.height).Contains({onScreen.left, onScreen.top}) ||
      !RectFromExtent(origin.x, origin.y, size.width, size.height).Contains({onScreen.right, onScreen.bottom}))
    return lead + "it reaches past the edge of the screen";

  // The windows above the game's, topmost first, that lie over any of it.
  for (const WindowId other : desktop_.Windows()) {
    // Reaching the game's own window ends the walk, so only windows above it are considered.
    if (other == window_.Id()) break;
    if (!desktop_.IsVisible(other) || desktop_.IsMinimised(other)) continue;
    const Rect r = desktop_.WindowRect(other);
    // Edges that merely touch count as overlapping.
    const bool overlaps = r.left <= onScreen.right && r.right >= onScreen.left && r.top <= onScreen.bottom &&
                          r.bottom >= onScreen.top;
    if (!overlaps) continue;
    const std::string title = desktop_.Title(other);
    return lead + (title.empty() ? std::string("another window lies over it")
                                 : "the window \"" + title + "\" lies over it");
  }
  return {};
}

std::string GameReaders::ScanHiddenPart() {
  // The rack is checked only when the board is fully visible.
  std::string problem = HiddenPart(BoardRegion(area_.Anchor()), "board");
  if (problem.empty()) problem = HiddenPart(RackRegion(area_.Anchor()), "rack");
  return problem;
}

}  // namespace tw
