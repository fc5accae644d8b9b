#pragma once
// The game's buttons and how each is found and pressed.

#include <array>
#include <optional>

#include "capture/game_area.h"
#include "platform/geometry.h"

namespace tw {

// The buttons of the other screens, one each: Classic (table choice), Continue (advert), Next
// (lobby), I'm still here, Rematch (game over) and Collect (reward); then the board screen's.
enum class GameButton { Classic, Continue, Next, StillHere, Rematch, Collect, Close, Play, Recall, List };

enum class ClickStyle { Tap, PressAndSlide };

// How a button is found and how it wants to be pressed: its region, the tolerance, the templates
// tried in order, the allowance (-1: the strict search), an optional narrowing
// of the region around the hit (offsets from the hit, written back into the region), and the
// click.
struct ButtonDetector {
  GameButton button;
  RegionEntry region;
  int tolerance;
  std::array<TemplateId, 2> templates;
  int allowancePercent;
  std::optional<Rect> narrowing;
  ClickStyle click;
};
const ButtonDetector& DetectorFor(GameButton button);
// The Collect button's third template, a wide bar, has its own rectangle (offsets from the anchor).
inline constexpr TemplateId kWideBarTemplate = TemplateId::CollectAllButton;
inline constexpr Rect kWideBarOffsets{-560, 74, -68, 181};

}  // namespace tw
