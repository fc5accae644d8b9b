// One search for the game: the window first, then its upkeep, then the area in its picture.

#include "capture/game_screen.h"

namespace tw {

bool GameScreen::PrimaryButtonDown() {
  return desktop_.ButtonDown(desktop_.ButtonsSwapped() ? MouseButton::Right : MouseButton::Left);
}

bool GameScreen::IsGameForeground() { return HasGameArea() && desktop_.Foreground() == window_.Id(); }

std::optional<Point> GameScreen::AnchorInWindow() const {
  const Point anchor = area_.Anchor();
  if (anchor.x == 0 && anchor.y == 0) return std::nullopt;
  return area_.Scale().ToWindow(anchor);
}

bool GameScreen::FindGameArea() {
  if (PrimaryButtonDown()) return area_.Found();
  if (!FindGameWindow()) {
    area_.Clear();
    return false;
  }
  // The search reads the window where it was before the upkeep resized it: the picture shows
  // the page as it was drawn there.
  const Rect window = desktop_.WindowRect(window_.Id());
  if (window_.Upkeep(area_)) area_.ForgetHit();

  area_.NextStep();
  const bool wasFound = area_.Found();
  if (area_.Search(window_.Id(), window, wasFound)) return true;
  if (wasFound || window_.ConfirmedId() != 0) return false;

  // The topmost candidate shows no game: another browser window may lie on top of the one that
  // does without covering it. The first lower candidate that shows the game becomes the game
  // window; the anchor test confirms it from the next search on.
  for (const WindowId candidate : window_.OtherCandidates()) {
    if (!area_.Search(candidate, desktop_.WindowRect(candidate), false)) continue;
    window_.Adopt(candidate);
    return true;
  }
  return false;
}

bool GameScreen::FindGameAreaWithinCycle() {
  for (int step = 0; step < kColdSearchSteps; ++step)
    if (FindGameArea()) return true;
  return false;
}

}  // namespace tw
