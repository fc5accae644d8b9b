#pragma once
// The readers of the last search's capture: the board's letters and the rack's, where a rack
// tile lies, and whether what a scan reads can be seen whole.

#include <optional>
#include <string>
#include <string_view>

#include "capture/game_area.h"
#include "capture/game_window.h"
#include "model/board.h"
#include "platform/desktop.h"
#include "recognition/glyph_table.h"
#include "recognition/matching.h"
#include "recognition/text_recog.h"

namespace tw {

class GameReaders {
 public:
  GameReaders(Desktop& desktop, const ImageMatcher& matcher, const GlyphTable& glyphs,
              const GameWindowTracker& window, const GameArea& area)
      : desktop_(desktop), matcher_(matcher), recog_(matcher, glyphs), window_(window), area_(area) {}

  // Fills the 225 cells: " " for no tile, the letter read (see ReadBoardCell), "-" for a tile
  // whose letter was not recognised.
  void ReadBoard(BoardGrid& board);
  // The letter on the tile in `cell`: a letter tile's in lower case, a blank's in upper case
  // (told by the ink its letter is drawn in); "." for no tile, "-" for a tile not read.
  char ReadBoardCell(const Rect& cell);
  // The rack: the letters left to right, then one "?" per blank tile.
  std::string ReadRackLetters();
  // The rack slot by slot, seven characters: the letter of a tile (a glyph whose centre lies in
  // the slot), "?" for a blank tile, "." for an empty slot or one whose letter was not read. For
  // reports and tests; the program's commands use ReadRackLetters.
  std::string ReadRackSlots();
  // The centre of the first rack tile showing `letter` (lower case), in window pixels, or none.
  std::optional<Point> FindRackLetter(char letter);
  // The centre of the first rack slot holding a blank tile, in window pixels, or none.
  std::optional<Point> FindRackBlank();

  // Why `region` of the game (page pixels) cannot be read whole from the last search's picture,
  // as the user is told: "The <what> is not fully visible: " and the reason (it reaches past an
  // edge of the window or of the screen, or another window lies over it). Empty when it can.
  std::string HiddenPart(const Rect& region, std::string_view what);
  // The same for what a scan reads, the board and the rack: the first reason, or empty.
  std::string ScanHiddenPart();

 private:
  Desktop& desktop_;
  const ImageMatcher& matcher_;
  TextRecog recog_;
  const GameWindowTracker& window_;
  const GameArea& area_;
};

}  // namespace tw
