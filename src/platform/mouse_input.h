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
//
// Input never leaves the game window. An operation sends nothing and returns false when the
// window does not exist, when a point it would press, move to or release at lies outside the
// window's WindowRect, or when neither the window nor one of its own windows is the foreground
// window. Before the press, before each move with the button down and before the release it
// looks again: the window must still exist and be in front, and the window under the cursor
// must belong to it (the same top-level window). When that fails the operation ends there and
// returns false; a button already down is released where it was pressed, which the game (that
// took the press) receives, rather than over whatever now lies under the cursor. The cursor goes
// back where the user left it in either case, if asked.
//
// The user may take the mouse in the middle of an operation: before each of these steps it also
// looks whether the cursor is still where the operation put it. When the user has moved it, the
// operation ends there and returns false, and UserTookMouse() says so: a button already down is
// released where the pointer now is, and the cursor is neither moved back nor put back: it is the
// user's now. Moved in the wait after the release, the cursor is not put back either.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>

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

  // One absolute Move to the screen pixel (x, y). False when the system refused it.
  bool MoveCursorTo(int32_t x, int32_t y);

  // Whether the system refused an event of the last operation (Windows does when the window
  // under the cursor belongs to a program with higher rights). An operation stops at a refused
  // press, move or release and returns false.
  bool InputRefused() const { return refused_; }
  // Whether the last operation ended because the user moved the cursor while it ran (above).
  bool UserTookMouse() const { return userTook_; }

  // Presses at a random point of `area`: moves there, waits, presses and holds the button; a
  // double click presses again 10 ms after the first release. False, sending nothing, when
  // `window` no longer exists (the random point is drawn all the same); false too when the
  // input may not go to it (above).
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
  // One press, its moves and its release, as far as it got.
  struct Gesture {
    WindowId window;
    MouseInput::Kind down;
    MouseInput::Kind up;
    RestoreCursor restore;
    Point saved;  // where the user left the cursor
    uint32_t restoreWait;
    std::optional<Point> pressedAt;  // while the button is down
    std::optional<Point> placed;     // where the operation last put the cursor
  };

  uint32_t Jitter();
  Point RandomPointIn(const Rect& area);
  Point ToScreen(WindowId window, Point p);
  // False when the system refused the event.
  bool Send(MouseInput::Kind kind);

  // The top-level window that `window` belongs to (itself if it is one); 0 for none.
  WindowId TopLevel(WindowId window);
  // Whether the foreground window belongs to the same top-level window as `window`.
  bool InFront(WindowId window);
  // Whether an operation may begin: `window` exists, every screen point lies in its WindowRect,
  // and it is in front.
  bool MayStart(WindowId window, std::initializer_list<Point> points);
  // Whether a button event or a move may go to `window` now: it exists, is in front, and the
  // window under the cursor belongs to it.
  bool Reaches(WindowId window);
  // Whether the cursor has left the point the gesture last put it on, by more than the system's
  // rounding; notes it in userTook_.
  bool UserMoved(const Gesture& g);
  // MoveCursorTo for a gesture, which notes where the cursor went.
  bool MoveFor(Gesture& g, Point to);

  // Notes where the cursor is if it is to go back there.
  Gesture Begin(WindowId window, MouseInput::Kind down, MouseInput::Kind up, RestoreCursor restore,
                uint32_t restoreWait);
  // Each sends its event only while the window is reached (above); false, sending nothing,
  // otherwise, and false when the system refused the event. `at` is the screen point the cursor
  // was moved to for the press.
  bool Press(Gesture& g, Point at);
  bool MoveHeld(Gesture& g, Point to);
  bool Release(Gesture& g);
  // The end of a press-and-slide or a drag: on the release point, a 100 ms rest and the hold,
  // then the release.
  bool ReleaseAt(Gesture& g, Point end, uint32_t holdBase);
  // Lets go of a button still down, at the point it went down, and puts the cursor back if asked.
  // Returns `completed`, or false when the button had to be let go here.
  bool End(Gesture& g, bool completed);
  // Back to where the user left the cursor, the restore wait after the release, unless the user
  // has taken the mouse meanwhile.
  void PutCursorBack(Gesture& g);

  Desktop& desktop_;
  RandomSource random_;
  bool refused_ = false;
  bool userTook_ = false;
};

}  // namespace tw
