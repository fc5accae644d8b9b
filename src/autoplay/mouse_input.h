#pragma once
// Every click and drag the program makes in the game window. Each operation moves the real
// cursor with absolute mouse events, presses and releases a button, and can put the cursor back
// where the user left it. The press point is drawn at random inside a small area and every hold
// carries a 0 to 7 ms jitter, so repeated clicks vary in place and timing.
//
// Points and areas are given in window pixels, relative to the left and top of the game
// window's WindowRect; the window's position on the screen is added before anything is sent.
// All waiting is plain Desktop::Sleep: the user interface is not pumped while the mouse works.

#include <cstdint>
#include <functional>

#include "platform/desktop.h"

namespace tw {

// A source of non-negative random numbers, in the manner of rand().
using RandomSource = std::function<uint32_t()>;

// The program's source: a std::mt19937 seeded from std::random_device.
RandomSource DefaultRandomSource();

// An area to press in, in window pixels. Unlike Rect, the random point drawn in it lies in
// [x0, x1) x [y0, y1): x1 and y1 are never hit. An area with x1 <= x0 (or y1 <= y0) stands for
// the single column x0 (row y0).
struct Area {
  int32_t x0 = 0;
  int32_t y0 = 0;
  int32_t x1 = 0;
  int32_t y1 = 0;
};

// Button numbers as the settings store them. With the buttons swapped in the system settings,
// Left and Right are exchanged before anything is sent, so Left is always the user's primary
// button; Middle stays Middle.
enum class ClickButton : int { Left = 0, Right = 1, Middle = 2 };

class SimulatedMouse {
 public:
  SimulatedMouse(Desktop& desktop, RandomSource random);

  // One absolute Move to the screen pixel (x, y).
  void MoveCursorTo(int32_t x, int32_t y);

  // Presses at a random point of `area`: moves there, waits `pressWait`, holds the button for
  // holdBase + 0..7 ms; with `doubleClick` a second press follows 10 ms later. With `restore`
  // the cursor goes back to where it was, `restoreWait` ms after the release. False, sending
  // nothing, when `window` no longer exists (the random point is drawn all the same).
  bool ClickInRect(WindowId window, const Area& area, ClickButton button, bool restore, bool doubleClick,
                   uint32_t restoreWait, uint32_t pressWait, uint32_t holdBase);

  // Presses at `from` and slides to `to` through steps - 1 evenly spaced points, waiting
  // stepWaitBase + 8..15 ms at each; then rests 100 ms and holdBase + 8..15 ms at `to` before the
  // release. Middle is sent as Right here.
  bool PressAndSlide(WindowId window, Point from, Point to, int steps, ClickButton button, bool restore,
                     uint32_t stepWaitBase, uint32_t restoreWait, uint32_t holdBase, uint32_t pressWait);

  // Picks a tile up at a random point of `from` and drops it at a random point of `to`, moving
  // through one or two waypoints on the straight line and a point one pixel off the drop point,
  // so the game sees a drag rather than a jump. Middle is sent as Right here.
  bool DragTile(WindowId window, const Area& from, const Area& to, ClickButton button, bool restore,
                uint32_t restoreWait, uint32_t holdBase, uint32_t pressWait, bool secondWaypoint,
                uint32_t waitAfterPress);

  // The settings the program uses.
  // A short left click within 3 px of `hit`, held 8..15 ms.
  bool Tap(WindowId window, Point hit);
  // A press on `hit` that slides 15 px right in 3 steps, for buttons that want a press and a
  // motion before they take a click.
  bool SlideOnButton(WindowId window, Point hit);
  // A left-button tile drag, at least 658 ms of waiting in all.
  bool PlaceTile(WindowId window, const Area& pick, const Area& drop);

 private:
  uint32_t Jitter();
  Point RandomPointIn(const Area& area);
  Point ToScreen(WindowId window, Point p);
  void Send(MouseInput::Kind kind);
  // The end of a press-and-slide or a drag: on the release point, a 100 ms rest and the hold,
  // then the release.
  void ReleaseAt(Point end, MouseInput::Kind up, uint32_t holdBase);
  // Back to where the user left the cursor, `wait` ms after the release.
  void PutCursorBack(Point saved, uint32_t wait);

  Desktop& desktop_;
  RandomSource random_;
};

}  // namespace tw
