#pragma once
// The game as the assistant sees it: which browser window shows it, where in that window the game
// is drawn (the anchor) and which of its screens it shows, the buttons around the board, whose
// turn it is, and the letters on the board and the rack.
//
// One GameScreen lives as long as the program. Its state is the search state of the game area:
// every FindGameArea takes one capture of the game window, and the detectors and readers that
// follow read that same capture, so all tests of one watch tick see one picture. Everything that
// reads the clock or waits goes through the Desktop, so a recorded desktop's fake clock runs the
// four-second turn rule and the three-second zoom delay at once. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/game_area.h"
#include "capture/game_buttons.h"
#include "capture/game_window.h"
#include "model/board.h"
#include "platform/desktop.h"
#include "recognition/glyph_table.h"
#include "recognition/matching.h"
#include "recognition/page_scale.h"
#include "recognition/template_library.h"
#include "recognition/text_recog.h"

namespace tw {

class GameScreen {
 public:
  explicit GameScreen(Desktop& desktop, const TemplateLibrary& templates,
                      const GlyphTable& glyphs = BuiltInGlyphTable());
  virtual ~GameScreen() = default;
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;

  Desktop& GameDesktop() const { return desktop_; }

  // -- Window part (game_window.cpp) --

  // The program's main window: never a candidate. The desktop's IsOwnWindow keeps out the rest.
  void SetOwnMainWindow(WindowId window) { ownMainWindow_ = window; }

  // Appends every window that may show the game to `out`, topmost first (visible, not minimised,
  // a title, not an excluded class, not a desktop part, larger than 450 x 400); returns out's
  // new size.
  size_t EnumerateCandidateWindows(std::vector<WindowId>& out);

  // Chooses the game window: the confirmed one while it lasts, else the topmost candidate, which
  // is confirmed only when the anchor's screen point belongs to it. False, with no game window,
  // when there is none or when another window covers the anchor point.
  bool FindGameWindow();
  WindowId GameWindow() const { return gameWindow_; }
  WindowId ConfirmedGameWindow() const { return confirmedWindow_; }
  void BringGameToFront();

  // Auto play holds the browser's zoom and size still: the window upkeep reads this flag.
  void SetAutoPlay(bool on) { autoPlay_ = on; }
  bool ZoomResetPending() const { return zoomResetPending_; }
  bool ResizePending() const { return resizePending_; }

  // -- Area part (game_area.cpp) --

  // One search for the game area: finds the game window, looks after its zoom and size, captures
  // it and searches one region (a cold search cycles through six regions, one per call; a found
  // area is re-checked around its last hit). Does nothing while the user holds the primary
  // button. True when the area is found; the anchor, the screen kind and the regions are then
  // set.
  bool FindGameArea();
  // Searches until the area is found, at most one whole cold cycle of searches without a pause:
  // what a watch finds in its first ticks on a screen that holds still. For tools and tests.
  bool FindGameAreaWithinCycle();
  // A game window and an anchor with both coordinates non-zero.
  bool HasGameArea() const { return gameWindow_ != 0 && anchor_.x != 0 && anchor_.y != 0; }
  bool IsGameForeground();
  int ScreenKind() const { return screenKind_; }
  Point Anchor() const { return anchor_; }
  bool AreaFound() const { return areaFound_; }
  int SearchStep() const { return searchStep_; }
  Point LastHit() const { return lastHit_; }
  const Rect& Region(RegionEntry entry) const { return regions_[entry - 1]; }
  const RegionTable& Regions() const { return regions_; }
  // The picture of the game window taken by the last search, in page pixels.
  const Image& AreaCapture() const { return matcher_.AreaCapture(); }
  // The scale the game is drawn at, worked out when its area was found: the anchor, the
  // regions, the cells and every reader are in page pixels; the points to press that this class
  // gives out are in window pixels.
  const PageScale& Scale() const { return scale_; }

  // Fills the 225 cells: " " for no tile, the letter read (see ReadBoardCell), "-" for a tile
  // whose letter was not recognised.
  void ReadBoard(BoardGrid& board);

  // -- Buttons and turn (game_buttons.cpp) --

  // Looks for the button in its region; the centre of the hit in window pixels, or none.
  // Finding never presses: the caller does (PressButton in autoplay).
  std::optional<Point> FindButton(GameButton button);

  // The player's turn: both turn colours seen without a break for 4 seconds (at once on the very
  // first test).
  bool TurnTest();
  // Keeps the anchor for the turn test; until the first call the turn test always says no.
  void SaveAnchor() { savedAnchor_ = anchor_; }
  Point SavedAnchor() const { return savedAnchor_; }

  // -- Readers, from the area capture (game_readers.cpp) --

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

  // -- What can be seen (game_readers.cpp) --

  // Why `region` of the game (page pixels) cannot be read whole from the last search's picture,
  // as the user is told: "The <what> is not fully visible: " and the reason (it reaches past an
  // edge of the window or of the screen, or another window lies over it). Empty when it can.
  std::string HiddenPart(const Rect& region, std::string_view what);
  // The same for what a scan reads, the board and the rack: the first reason, or empty.
  std::string ScanHiddenPart();

  const ImageMatcher& Matcher() const { return matcher_; }
  ImageMatcher& Matcher() { return matcher_; }

 private:
  void WindowUpkeep();
  bool ResetZoom();
  void ResizeWindow();
  // The page's screen rectangle inside the game window, if it can be told.
  std::optional<Rect> PageRect(const Rect& window);
  // One search of the game window's picture at `window` (screen pixels) for the current step,
  // at every scale or, around the last hit, at the scale found.
  bool SearchWindow(const Rect& window, bool aroundLastHit);
  // Where the page's pixel grid lies in the window, for a hit of `row` at a scale other than 1:
  // sets the scale with its grid offset and gives the hit on that grid.
  Point PlaceOnGrid(const AreaSearchRow& row, Point hit);
  std::optional<Point> Find(TemplateId templateId, const Rect& area, int tolerance, int allowancePercent) const;
  bool PrimaryButtonDown();

  Desktop& desktop_;
  ImageMatcher matcher_;
  TextRecog recog_;

  // Window part.
  WindowId ownMainWindow_ = 0;
  WindowId gameWindow_ = 0;
  WindowId confirmedWindow_ = 0;
  WindowId lastGameWindow_ = 0;
  Rect lastWindowRect_{0, 0, 0, 0};
  bool zoomResetPending_ = false;
  uint32_t zoomTime_ = 0;
  bool resizePending_ = false;
  bool autoPlay_ = false;

  // Area part.
  Point anchor_;
  bool areaFound_ = false;
  Point lastHit_;
  int searchStep_ = 0;
  int screenKind_ = kNoScreen;
  PageScale scale_;
  RegionTable regions_{};
  Point savedAnchor_{-1, -1};

  // Turn test.
  bool turnTested_ = false;
  uint32_t lastMiss_ = 0;
};

}  // namespace tw
