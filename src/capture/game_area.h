#pragma once
// The game area: the screens the game shows, the rows of the search that tells them apart, the
// rectangles it searches, and the regions of the buttons and the turn test around the anchor.

#include <array>
#include <optional>

#include "platform/geometry.h"
#include "platform/image.h"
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

}  // namespace tw
