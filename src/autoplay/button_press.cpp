#include "autoplay/button_press.h"

namespace tw {

std::optional<Point> PressButton(GameScreen& screen, SimulatedMouse& mouse, GameButton button) {
  const std::optional<Point> hit = screen.Controls().FindButton(button);
  if (!hit || !screen.IsGameForeground()) return hit;
  const WindowId window = screen.Window().Id();
  // Both corners of the click area must lie inside the window: 0 up to its width or height.
  const Rect frame = screen.GameDesktop().WindowRect(window);
  const Rect inside{0, 0, frame.Width(), frame.Height()};
  if (!inside.Contains({hit->x - 3, hit->y - 3}) || !inside.Contains({hit->x + 3, hit->y + 3})) return hit;
  if (DetectorFor(button).click == ClickStyle::Tap)
    mouse.Tap(window, *hit);
  else
    mouse.SlideOnButton(window, *hit);
  return hit;
}

}  // namespace tw
