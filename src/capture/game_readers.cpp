// The readers of the area capture: the board's letters and the rack's.

#include "capture/game_screen.h"

#include "base/ascii.h"
#include "recognition/game_layout.h"

namespace tw {

void GameScreen::ReadBoard(BoardGrid& board) {
  // Every cell is read several times: shrink the picture once, whole.
  matcher_.AreaCapture();
  for (int row = 0; row < kBoardSize; ++row) {
    for (int column = 0; column < kBoardSize; ++column) {
      const char ch = ReadBoardCell(BoardCellRegion(anchor_, row, column));
      board[CellIndex(row, column)] = ch == '.' ? kEmptyCell : ch;
    }
  }
}

char GameScreen::ReadBoardCell(const Rect& cell) {
  const std::optional<CellInk> ink = BoardCellInk(matcher_, gameWindow_, cell);
  if (!ink) return '.';
  recog_.SetSource(gameWindow_, kBoardGlyphSection);
  const std::string text = recog_.ReadText({cell, ink->ink, kWhite, ink->tolerance, 1, true});
  const size_t first = text.find_first_not_of('.');
  if (first == std::string::npos) return '-';
  // The table holds capitals; a letter drawn in the blank's ink is a blank tile, one drawn in
  // the dark ink a letter tile.
  return ink->ink == kBlankLetterInk ? AsciiUpper(text[first]) : AsciiLower(text[first]);
}

std::string GameScreen::ReadRackLetters() {
  matcher_.AreaCapture();
  recog_.SetSource(gameWindow_, kRackGlyphSection);
  std::string text = recog_.ReadText({RackRegion(anchor_), kRackInk, kWhite, 30, 1, true});
  std::erase(text, '.');
  for (int slot = 0; slot < 7; ++slot)
    if (RackSlotHoldsBlank(matcher_, gameWindow_, RackSlotRegion(anchor_, slot))) text += '?';
  return text;
}

std::string GameScreen::ReadRackSlots() {
  matcher_.AreaCapture();
  std::string slots(7, '.');
  recog_.SetSource(gameWindow_, kRackGlyphSection);
  for (const TextRecog::Glyph& glyph : recog_.CutGlyphs({RackRegion(anchor_), kRackInk, kWhite, 30, 1, true})) {
    const int centre = glyph.box.Centre().x;
    for (int slot = 0; slot < 7; ++slot) {
      const Rect area = RackSlotRegion(anchor_, slot);
      if (centre >= area.left && centre <= area.right) slots[slot] = recog_.ClassifyGlyph(glyph.picture, kWhite);
    }
  }
  for (int slot = 0; slot < 7; ++slot)
    if (RackSlotHoldsBlank(matcher_, gameWindow_, RackSlotRegion(anchor_, slot))) slots[slot] = '?';
  return slots;
}

std::optional<Point> GameScreen::FindRackLetter(char letter) {
  recog_.SetSource(gameWindow_, kRackGlyphSection);
  const std::optional<Point> found = recog_.FindLetter({RackRegion(anchor_), kRackInk, kWhite, 30, 1, true}, letter);
  if (!found) return std::nullopt;
  return scale_.ToWindow(*found);
}

std::optional<Point> GameScreen::FindRackBlank() {
  for (int slot = 0; slot < 7; ++slot) {
    const Rect area = RackSlotRegion(anchor_, slot);
    if (RackSlotHoldsBlank(matcher_, gameWindow_, area)) return scale_.ToWindow(area.Centre());
  }
  return std::nullopt;
}

}  // namespace tw
