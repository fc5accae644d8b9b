#pragma once
// The game's buttons, how each is found and how it wants to be pressed, and the turn test.

#include <array>
#include <cstdint>
#include <optional>

#include "capture/game_area.h"
#include "capture/game_window.h"
#include "platform/desktop.h"
#include "platform/geometry.h"
#include "recognition/matching.h"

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

// What the player acts on and when: the buttons in their regions around the anchor, and whose
// turn it is. Reads the last search's capture; the turn rule runs on the desktop's clock.
class GameControls {
 public:
  GameControls(Desktop& desktop, const ImageMatcher& matcher, const GameWindowTracker& window, GameArea& area)
      : desktop_(desktop), matcher_(matcher), window_(window), area_(area) {}

  // Looks for the button in its region; the centre of the hit in window pixels, or none.
  // Finding never presses: the caller does (PressButton in autoplay).
  std::optional<Point> FindButton(GameButton button);

  // The player's turn: both turn colours seen without a break for 4 seconds (at once on the very
  // first test).
  bool TurnTest();
  // Keeps the anchor for the turn test; until the first call the turn test always says no.
  void SaveAnchor() { savedAnchor_ = area_.Anchor(); }
  Point SavedAnchor() const { return savedAnchor_; }

 private:
  std::optional<Point> Find(TemplateId templateId, const Rect& area, int tolerance, int allowancePercent) const;

  Desktop& desktop_;
  const ImageMatcher& matcher_;
  const GameWindowTracker& window_;
  GameArea& area_;
  Point savedAnchor_{-1, -1};
  bool turnTested_ = false;
  uint32_t lastMiss_ = 0;
};

}  // namespace tw
