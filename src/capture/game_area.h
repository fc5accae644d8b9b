#pragma once
// The game area: the screens the game shows, the rows of the search that tells them apart, the
// rectangles it searches, the regions of the buttons and the turn test around the anchor, and
// the search itself with what it found.

#include <array>
#include <optional>

#include "platform/desktop.h"
#include "platform/geometry.h"
#include "platform/image.h"
#include "recognition/matching.h"
#include "recognition/page_scale.h"
#include "recognition/template_library.h"

namespace tw {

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
// (every row is tried around the last hit), its matching tolerance (-1: the row before's),
// the allowance of bad pixels, the screen kind a hit means, the anchor's offset from the hit and
// the colour check a hit must pass.
struct AreaSearchRow {
  TemplateId templateId;
  int step;
  int tolerance;
  int allowancePercent;
  int kind;
  Point anchorOffset;
  std::optional<ColourCheck> check;
};
extern const std::array<AreaSearchRow, 12> kAreaSearchRows;

// The rectangle a search step looks in, window pixels: steps 1 to 4 the quadrants, 5 the middle
// column strip, 6 the middle row strip, 7 the 51 x 51 pixels around the last hit. A cold search
// cycles through the first six.
inline constexpr int kColdSearchSteps = 6;
Rect SearchStepRect(int step, Size window, Point lastHit);

// Where the home icon is looked for: the window's right edge.
Rect HomeIconRect(Size window);

// The RegionTable entries the detectors and the turn test read (numbers as the table keeps them).
enum RegionEntry : int {
  kListButtonRegion = 1,
  kNextButtonRegion = 2,
  kCloseButtonRegion = 3,
  kStillHereButtonRegion = 4,
  kRematchButtonRegion = 5,
  kCollectButtonRegion = 7,
  kRecallButtonRegion = 12,
  kPlayButtonRegion = 13,
  kClassicButtonRegion = 14,
  kContinueButtonRegion = 15,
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

// The search for the game in its window's picture and what the last search found: the anchor,
// the screen kind, the scale the game is drawn at and the regions around the anchor. Every
// search takes one capture of the window into the matcher, and the readers that follow read
// that same capture. The anchor, the regions and the hits are in page pixels.
class GameArea {
 public:
  GameArea(Desktop& desktop, ImageMatcher& matcher) : desktop_(desktop), matcher_(matcher) {
    regions_.fill(Rect{0, 10, 0, 10});
  }

  // Moves to the next search step: around the last hit while the area is found, else the next
  // of the cold cycle.
  void NextStep();
  // One search of `window`'s picture (its screen rectangle `rect`) for the current step, at every
  // scale or, around the last hit, at the scale found. True when the area is found; the anchor,
  // the screen kind and the regions are then set.
  bool Search(WindowId window, const Rect& rect, bool aroundLastHit);
  // The area no longer holds (another window, another size); the anchor stays for the window
  // test until the next search.
  void ForgetHit() { found_ = false; }
  void Clear() {
    found_ = false;
    anchor_ = {0, 0};
  }

  bool Found() const { return found_; }
  Point Anchor() const { return anchor_; }
  // Both coordinates non-zero.
  bool HasAnchor() const { return anchor_.x != 0 && anchor_.y != 0; }
  int ScreenKind() const { return screenKind_; }
  int SearchStep() const { return searchStep_; }
  Point LastHit() const { return lastHit_; }
  const Rect& Region(RegionEntry entry) const { return regions_[entry - 1]; }
  // A detector narrows its region around its hit, and the turn test places its own.
  void SetRegion(RegionEntry entry, const Rect& region) { regions_[entry - 1] = region; }
  // The home icon at the window's edge: the browser wants sizing to the page.
  bool ResizePending() const { return resizePending_; }
  // The scale the game is drawn at, worked out when its area was found: the anchor, the regions,
  // the cells and every reader are in page pixels; the points to press are in window pixels.
  const PageScale& Scale() const { return scale_; }
  // The picture of the game window taken by the last search, in page pixels.
  const Image& Capture() const { return matcher_.AreaCapture(); }

 private:
  // Where the page's pixel grid lies in the window, for a hit of `row` at a scale other than 1:
  // sets the scale with its grid offset and gives the hit on that grid.
  Point PlaceOnGrid(WindowId window, const AreaSearchRow& row, Point hit);

  Desktop& desktop_;
  ImageMatcher& matcher_;
  Point anchor_;
  bool found_ = false;
  Point lastHit_;
  int searchStep_ = 0;
  int screenKind_ = kNoScreen;
  PageScale scale_;
  RegionTable regions_{};
  bool resizePending_ = false;
};

}  // namespace tw
