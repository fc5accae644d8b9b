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

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/mouse_input.h"
#include "model/board.h"
#include "platform/desktop.h"
#include "recognition/glyph_table.h"
#include "recognition/matching.h"
#include "recognition/template_library.h"
#include "recognition/text_recog.h"

namespace tw {

// ---- Window discovery ------------------------------------------------------------------------

// Whether a window of this class can never show the game: one of the 41 class fragments of
// desktop shells, system windows and known tool windows is part of its name (case-sensitive).
bool IsExcludedWindowClass(std::string_view className);

// The browsers whose zoom and size the assistant looks after. On Windows the class names are
// the browsers' frame classes; on X11 the WM_CLASS of Chromium and Chrome maps to Chrome and that
// of Firefox to Firefox.
enum class BrowserKind { None, InternetExplorer, Chrome, Firefox };
BrowserKind BrowserKindOf(std::string_view className);

// The first child of `parent` (in the desktop's order) whose class name contains every include
// fragment and none of the exclude fragments, or 0.
WindowId FindChildWindowByClass(Desktop& desktop, WindowId parent, const std::vector<std::string>& include,
                                const std::vector<std::string>& exclude, bool caseSensitive);

// ---- The game area ----------------------------------------------------------------------------

// The screens the game shows, as the game-area search tells them apart. 0 before the first hit.
enum ScreenKindId : int {
  kNoScreen = 0,
  kTableChoiceScreen = 1,
  kAdvertScreen = 2,
  kLobbyScreen = 3,
  kStillThereScreen = 4,
  kGameOverScreen = 5,
  kRewardScreen = 6,
  kBoardScreen = 7,
};

// A colour that tells a screen from a look-alike near the hit: the pixels of `colour` within
// `tolerance` in `area` (offsets from the hit) must number at least one when `present`, none
// otherwise.
struct ColourCheck {
  Colour colour;
  int tolerance;
  Rect area;
  bool present;
};

// One row of the game-area search: the template, the search step whose region it is tried in
// (every row is tried around the last hit), the matching tolerance set before it (-1: unchanged),
// the allowance of bad pixels, the screen kind a hit means, the anchor's offset from the hit and
// the colour check a hit must pass.
struct AreaSearchRow {
  int templateId;
  int step;
  int tolerance;
  int allowancePercent;
  int kind;
  Point anchorOffset;
  std::optional<ColourCheck> check;
};
extern const std::array<AreaSearchRow, 12> kAreaSearchRows;

// The rectangle a search step looks in, window pixels: steps 1 to 4 the quadrants, 5 the middle
// column strip, 6 the middle row strip, 7 the 51 x 51 pixels around the last hit.
Rect SearchStepRect(int step, Size window, Point lastHit);

// Where the home icon (template 988) is looked for: the window's right edge.
Rect HomeIconRect(Size window);

// The RegionTable entries the detectors and the turn test read (numbers as the table keeps them).
enum RegionEntry : int {
  kListButtonRegion = 1,
  kKind3ButtonRegion = 2,
  kCloseButtonRegion = 3,
  kKind4ButtonRegion = 4,
  kKind5ButtonRegion = 5,
  kKind6ButtonRegion = 7,
  kRecallButtonRegion = 12,
  kPlayButtonRegion = 13,
  kKind1ButtonRegion = 14,
  kKind2ButtonRegion = 15,
  kTurnRegion = 18,
};
inline constexpr int kRegionCount = 26;
using RegionTable = std::array<Rect, kRegionCount>;  // entry n at index n - 1

// The regions for the anchor: every entry reset to (0, 10, 0, 10), then the used ones filled. With
// the home icon at the window's edge (resizePending) the reward screen's button lies at the bottom
// middle of the window instead.
RegionTable ComputeRegions(Point anchor, bool resizePending, Size window);

// Cell (row, column) of the board and the rack, relative to the anchor: see game_layout.h.

// Where the practice game (and the game it stands for) puts the anchor of each screen, measured
// from the top-left corner of its 848 x 600 page; none for the reward screen, whose anchor is
// the gem's and moves with it. Used to find the page inside a browser window that has no child
// window for it.
std::optional<Point> PageAnchor(int kind);
inline constexpr Size kGamePageSize{848, 600};

// ---- Buttons ----------------------------------------------------------------------------------

enum class GameButton { Kind1, Kind2, Kind3, Kind4, Kind5, Kind6, Close, Play, Recall, List };

enum class ClickStyle { Tap, PressAndSlide };

// How a button is found and pressed: its region, the tolerance, the templates tried in order (0
// ends the list), the allowance (-1: the strict search), an optional narrowing of the region
// around the hit (offsets from the hit, written back into the region), and the click.
struct ButtonDetector {
  GameButton button;
  RegionEntry region;
  int tolerance;
  std::array<int, 2> templates;
  int allowancePercent;
  std::optional<Rect> narrowing;
  ClickStyle click;
};
const ButtonDetector& DetectorFor(GameButton button);
// The kind-6 button's third template, a wide bar, has its own rectangle (offsets from the anchor).
inline constexpr int kWideBarTemplate = 981;
inline constexpr Rect kWideBarOffsets{-560, 74, -68, 181};

// ---- GameScreen ------------------------------------------------------------------------------

class GameScreen {
 public:
  GameScreen(Desktop& desktop, const TemplateLibrary& templates, const GlyphTable& glyphs = BuiltInGlyphTable(),
             RandomSource random = DefaultRandomSource());
  virtual ~GameScreen() = default;
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;

  Desktop& GameDesktop() const { return desktop_; }

  // -- Window part --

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

  // -- Area part --

  // One search for the game area: finds the game window, looks after its zoom and size, captures
  // it and searches one region (a cold search cycles through six regions, one per call; a found
  // area is re-checked around its last hit). Does nothing while the user holds the primary
  // button. True when the area is found; the anchor, the screen kind and the regions are then
  // set.
  bool FindGameArea();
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
  // The picture of the game window taken by the last search.
  const Image& AreaCapture() const { return matcher_.AreaCapture(); }

  // Fills the 225 cells: " " for no tile, the letter read (see ReadBoardCell), "-" for a tile
  // whose letter was not recognised.
  void ReadBoard(BoardGrid& board);

  // -- Buttons and turn --

  // Looks for the button in its region; the centre of the hit, or none. With `press`, a found
  // button is clicked when the game window is in front and the click stays inside it.
  std::optional<Point> DetectButton(GameButton button, bool press);

  // The player's turn: both turn colours seen without a break for 4 seconds (at once on the very
  // first test).
  bool TurnTest();
  // Keeps the anchor for the turn test; until the first call the turn test always says no.
  void SaveAnchor() { savedAnchor_ = anchor_; }
  Point SavedAnchor() const { return savedAnchor_; }

  // -- Readers (from the area capture) --

  // The letter on the tile in `cell`: a letter tile's in lower case, a blank's in upper case
  // (told by the ink its letter is drawn in); "." for no tile, "-" for a tile not read.
  char ReadBoardCell(const Rect& cell);
  // The rack: the letters left to right, then one "?" per blank tile.
  std::string ReadRackLetters();
  // The rack slot by slot, seven characters: the letter of a tile (a glyph whose centre lies in
  // the slot), "?" for a blank tile, "." for an empty slot or one whose letter was not read. For
  // reports and tests; the program's commands use ReadRackLetters.
  std::string ReadRackSlots();
  // The centre of the first rack tile showing `letter` (lower case), or none.
  std::optional<Point> FindRackLetter(char letter);
  // The centre of the first rack slot holding a blank tile, or none.
  std::optional<Point> FindRackBlank();

  const ImageMatcher& Matcher() const { return matcher_; }
  ImageMatcher& Matcher() { return matcher_; }

 private:
  void WindowUpkeep();
  bool ResetZoom();
  void ResizeWindow();
  // The page's screen rectangle inside the game window, if it can be told.
  std::optional<Rect> PageRect(const Rect& window);
  std::optional<Point> Find(int templateId, const Rect& area, int allowancePercent) const;
  std::optional<Point> SearchArea(const Rect& area, Size window);
  void Press(const ButtonDetector& detector, Point hit);
  bool PrimaryButtonDown();

  Desktop& desktop_;
  ImageMatcher matcher_;
  TextRecog recog_;
  SimulatedMouse mouse_;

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
  RegionTable regions_{};
  Point savedAnchor_{-1, -1};

  // Turn test.
  bool turnTested_ = false;
  uint32_t lastMiss_ = 0;
};

}  // namespace tw
