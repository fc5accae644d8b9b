#pragma once
// Every click and drag the program makes in the game window. Each operation moves the real
// cursor with absolute mouse events, presses and releases a button, and can put the cursor back
// where the user left it. The press point is drawn at random inside a small area and every hold
// carries a 0 to 7 ms jitter, so repeated clicks vary in place and timing. The point is drawn
// as (left + r % (right - left), top + r' % (bottom - top)): it never lands on the area's right
// column or bottom row, and where right - left is 1 or less it is always on the left column
// (likewise for the rows).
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

// Button numbers as the settings store them. With the buttons swapped in the system settings,
// Left and Right are exchanged before anything is sent, so Left is always the user's primary
// button; Middle stays Middle.
enum class ClickButton : int { Left = 0, Right = 1, Middle = 2 };

// Whether the cursor goes back to where the user left it once the operation is done.
enum class RestoreCursor : bool { No, Yes };
enum class ClickCount { Single, Double };
// The points a tile drag passes through on the straight line before the drop: half way, or at
// one and two thirds.
enum class DragWaypoints { One, Two };

// The waits of each operation in milliseconds, in the order they happen. The defaults are the
// program's own: Tap, SlideOnButton and PlaceTile use them as they are.
struct ClickTimings {
  uint32_t pressWait = 0;     // on the press point, before the press
  uint32_t holdBase = 8;      // the button is held holdBase + 0..7 ms
  uint32_t restoreWait = 20;  // after the release, before the cursor goes back
};
struct SlideTimings {
  uint32_t pressWait = 100;
  uint32_t stepWaitBase = 25;  // at each point between, stepWaitBase + 8..15 ms
  uint32_t holdBase = 100;     // at the end, 100 ms and then holdBase + 8..15 ms before the release
  uint32_t restoreWait = 100;
};
struct DragTimings {
  uint32_t pressWait = 150;
  uint32_t waitAfterPress = 100;  // before leaving the pick point
  uint32_t holdBase = 100;        // at the drop point, 100 ms and then holdBase + 8..15 ms
  uint32_t restoreWait = 100;
};

class SimulatedMouse {
 public:
  SimulatedMouse(Desktop& desktop, RandomSource random);

  // One absolute Move to the screen pixel (x, y).
  void MoveCursorTo(int32_t x, int32_t y);

  // Presses at a random point of `area`: moves there, waits, presses and holds the button; a
  // double click presses again 10 ms after the first release. False, sending nothing, when
  // `window` no longer exists (the random point is drawn all the same).
  bool ClickInRect(WindowId window, const Rect& area, ClickButton button, ClickCount count, RestoreCursor restore,
                   const ClickTimings& timings = {});

  // Presses at `from` and slides to `to` through steps - 1 evenly spaced points, then releases
  // at `to`. Middle is sent as Right here.
  bool PressAndSlide(WindowId window, Point from, Point to, int steps, ClickButton button, RestoreCursor restore,
                     const SlideTimings& timings = {});

  // Picks a tile up at a random point of `from` and drops it at a random point of `to`, moving
  // through the waypoints and a point one pixel off the drop point, so the game sees a drag
  // rather than a jump. Middle is sent as Right here.
  bool DragTile(WindowId window, const Rect& from, const Rect& to, ClickButton button, DragWaypoints waypoints,
                RestoreCursor restore, const DragTimings& timings = {});

  // The settings the program uses.
  // A short left click within 3 px of `hit`, held 8..15 ms.
  bool Tap(WindowId window, Point hit);
  // A press on `hit` that slides 15 px right in 3 steps, for buttons that want a press and a
  // motion before they take a click.
  bool SlideOnButton(WindowId window, Point hit);
  // A left-button tile drag, at least 658 ms of waiting in all.
  bool PlaceTile(WindowId window, const Rect& pick, const Rect& drop);

 private:
  uint32_t Jitter();
  Point RandomPointIn(const Rect& area);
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
