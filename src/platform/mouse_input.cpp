#include "platform/mouse_input.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <utility>

namespace tw {

namespace {

// The button actually pressed: the system's swap applies to Left and Right only.
ClickButton Physical(Desktop& desktop, ClickButton button) {
  if (!desktop.ButtonsSwapped()) return button;
  switch (button) {
    case ClickButton::Left: return ClickButton::Right;
    case ClickButton::Right: return ClickButton::Left;
    case ClickButton::Middle: return ClickButton::Middle;
  }
  return button;
}

struct ButtonPair {
  MouseInput::Kind down;
  MouseInput::Kind up;
};

ButtonPair PairOf(ClickButton physical) {
  switch (physical) {
    case ClickButton::Left: return {MouseInput::LeftDown, MouseInput::LeftUp};
    case ClickButton::Right: return {MouseInput::RightDown, MouseInput::RightUp};
    case ClickButton::Middle: return {MouseInput::MiddleDown, MouseInput::MiddleUp};
  }
  return {MouseInput::LeftDown, MouseInput::LeftUp};
}

// Slides and drags only know two buttons: anything but the primary one goes as Right.
ButtonPair DragPairOf(ClickButton physical) {
  return physical == ClickButton::Left ? PairOf(ClickButton::Left) : PairOf(ClickButton::Right);
}

// Scales a screen pixel to the 0..65535 absolute range. Truncation, not rounding, is what the
// receiving side's inverse (round(a * (size - 1) / 65535)) undoes exactly.
int32_t Absolute(int64_t pixel, int32_t size) {
  if (size <= 1) return 0;  // a one-pixel screen has only coordinate 0, and no divisor
  const double scaled = 65535.0 / (size - 1) * static_cast<double>(pixel);
  // Off-screen pixels clamp to the edge, which is where the system would put the cursor anyway;
  // it also keeps the conversion to int defined.
  return static_cast<int32_t>(std::clamp(scaled, 0.0, 65535.0));
}

}  // namespace

RandomSource DefaultRandomSource() {
  // Shared so copies of the std::function draw from one sequence instead of repeating it.
  auto engine = std::make_shared<std::mt19937>(std::random_device{}());
  return [engine] { return static_cast<uint32_t>((*engine)()); };
}

SimulatedMouse::SimulatedMouse(Desktop& desktop, RandomSource random) : desktop_(desktop), random_(std::move(random)) {}

uint32_t SimulatedMouse::Jitter() { return random_() % 8; }

Point SimulatedMouse::RandomPointIn(const Rect& area) {
  // The draw is half-open, [left, right) x [top, bottom): the right column and the bottom row
  // of the (inclusive) area are never hit. A side with no span would divide by zero: it stands
  // for its starting coordinate, but the draw is still made so the random sequence does not
  // shift with the area's shape.
  const uint32_t rx = random_();
  const uint32_t ry = random_();
  const int64_t spanX = int64_t{area.right} - area.left;
  const int64_t spanY = int64_t{area.bottom} - area.top;
  const int64_t x = area.left + (spanX > 0 ? static_cast<int64_t>(rx % static_cast<uint64_t>(spanX)) : 0);
  const int64_t y = area.top + (spanY > 0 ? static_cast<int64_t>(ry % static_cast<uint64_t>(spanY)) : 0);
  return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

Point SimulatedMouse::ToScreen(WindowId window, Point p) {
  const Rect r = desktop_.WindowRect(window);
  return {p.x + r.left, p.y + r.top};
}

bool SimulatedMouse::Send(MouseInput::Kind kind) {
  const bool sent = desktop_.SendMouse({kind, 0, 0});
  refused_ = refused_ || !sent;
  return sent;
}

bool SimulatedMouse::MoveCursorTo(int32_t x, int32_t y) {
  // Absolute moves span every monitor, whose top-left corner may lie above or left of (0, 0).
  const Point origin = desktop_.ScreenOrigin();
  const Size screen = desktop_.ScreenSize();
  const bool sent = desktop_.SendMouse({MouseInput::Move, Absolute(int64_t{x} - origin.x, screen.width),
                                        Absolute(int64_t{y} - origin.y, screen.height)});
  refused_ = refused_ || !sent;
  return sent;
}

// ---- Keeping the input in the game ------------------------------------------------------------

WindowId SimulatedMouse::TopLevel(WindowId window) {
  // No real window tree is this deep; a backend that reports a circle of parents gives no
  // top-level window, and so no input.
  constexpr int kMaxDepth = 1000;
  const WindowId desktop = desktop_.DesktopWindow();
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    if (window == 0 || window == desktop) return 0;
    const WindowId parent = desktop_.Parent(window);
    if (parent == 0 || parent == desktop) return window;
    window = parent;
  }
  return 0;
}

bool SimulatedMouse::InFront(WindowId window) {
  const WindowId top = TopLevel(window);
  return top != 0 && TopLevel(desktop_.Foreground()) == top;
}

bool SimulatedMouse::MayStart(WindowId window, std::initializer_list<Point> points) {
  if (!desktop_.IsWindow(window)) return false;
  const Rect inside = desktop_.WindowRect(window);
  for (const Point p : points) {
    if (!inside.Contains(p)) return false;
  }
  return InFront(window);
}

bool SimulatedMouse::Reaches(WindowId window) {
  if (!desktop_.IsWindow(window) || !InFront(window)) return false;
  return TopLevel(desktop_.WindowFromPoint(desktop_.CursorPos())) == TopLevel(window);
}

bool SimulatedMouse::UserMoved(const Gesture& g) {
  // An absolute move lands on its pixel; a pixel of slack covers a system that rounds otherwise.
  constexpr int kSlack = 1;
  if (!g.placed || refused_) return false;
  const Point now = desktop_.CursorPos();
  userTook_ = userTook_ || std::abs(now.x - g.placed->x) > kSlack || std::abs(now.y - g.placed->y) > kSlack;
  return userTook_;
}

bool SimulatedMouse::MoveFor(Gesture& g, Point to) {
  if (!MoveCursorTo(to.x, to.y)) return false;
  g.placed = to;
  return true;
}

SimulatedMouse::Gesture SimulatedMouse::Begin(WindowId window, MouseInput::Kind down, MouseInput::Kind up,
                                              RestoreCursor restore, uint32_t restoreWait) {
  // Each operation asks the system afresh.
  refused_ = false;
  userTook_ = false;
  Gesture g{window, down, up, restore, {}, restoreWait, std::nullopt, std::nullopt};
  if (restore == RestoreCursor::Yes) g.saved = desktop_.CursorPos();
  return g;
}

bool SimulatedMouse::Press(Gesture& g, Point at) {
  if (refused_ || UserMoved(g) || !Reaches(g.window) || !Send(g.down)) return false;
  g.pressedAt = at;
  return true;
}

bool SimulatedMouse::MoveHeld(Gesture& g, Point to) {
  return !refused_ && !UserMoved(g) && Reaches(g.window) && MoveFor(g, to);
}

bool SimulatedMouse::Release(Gesture& g) {
  if (refused_ || UserMoved(g) || !Reaches(g.window) || !Send(g.up)) return false;
  g.pressedAt.reset();
  return true;
}

bool SimulatedMouse::End(Gesture& g, bool completed) {
  if (userTook_) {
    // The pointer is the user's: let go where it is, and leave it there.
    if (g.pressedAt) Send(g.up);
    g.pressedAt.reset();
    return false;
  }
  if (g.pressedAt) {
    // Let go where the press was, where the game took it, rather than over whatever now lies
    // under the cursor.
    MoveFor(g, *g.pressedAt);
    Send(g.up);
    g.pressedAt.reset();
    completed = false;
  }
  if (g.restore == RestoreCursor::Yes) PutCursorBack(g);
  return completed;
}

// ---- The operations --------------------------------------------------------------------------

bool SimulatedMouse::ClickInRect(WindowId window, const Rect& area, ClickButton button, ClickCount count,
                                 RestoreCursor restore, const ClickTimings& timings) {
  const ButtonPair pair = PairOf(Physical(desktop_, button));
  const Point hit = RandomPointIn(area);
  if (!desktop_.IsWindow(window)) return false;
  const Point at = ToScreen(window, hit);
  if (!MayStart(window, {at})) return false;
  Gesture g = Begin(window, pair.down, pair.up, restore, timings.restoreWait);

  MoveFor(g, at);
  desktop_.Sleep(timings.pressWait);
  const int presses = count == ClickCount::Double ? 2 : 1;
  for (int i = 0; i < presses; ++i) {
    if (i > 0) desktop_.Sleep(10);
    if (!Press(g, at)) return End(g, false);
    desktop_.Sleep(timings.holdBase + Jitter());
    if (!Release(g)) return End(g, false);
  }
  return End(g, true);
}

bool SimulatedMouse::PressAndSlide(WindowId window, Point from, Point to, int steps, ClickButton button,
                                   RestoreCursor restore, const SlideTimings& timings) {
  const ButtonPair pair = DragPairOf(Physical(desktop_, button));
  if (!desktop_.IsWindow(window)) return false;
  const Point start = ToScreen(window, from);
  const Point end = ToScreen(window, to);
  // The points between lie on the line from start to end, inside the window with them.
  if (!MayStart(window, {start, end})) return false;
  Gesture g = Begin(window, pair.down, pair.up, restore, timings.restoreWait);

  MoveFor(g, start);
  desktop_.Sleep(timings.pressWait);
  if (!Press(g, start)) return End(g, false);
  if (steps > 1) {
    // Single precision, with the fraction 1 / steps formed first. For screen-sized distances
    // (checked for up to 2000 px and 10 steps) this truncates to the same pixel as the exact
    // d * i / steps, so a 15 px three-step slide passes through +5 and +10.
    const float f = 1.0f / static_cast<float>(steps);
    for (int i = 1; i < steps; ++i) {
      const float t = static_cast<float>(i) * f;
      const auto x = static_cast<int32_t>(static_cast<float>(end.x - start.x) * t);
      const auto y = static_cast<int32_t>(static_cast<float>(end.y - start.y) * t);
      if (!MoveHeld(g, {start.x + x, start.y + y})) return End(g, false);
      desktop_.Sleep(Jitter() + 8 + timings.stepWaitBase);
    }
  }
  if (!ReleaseAt(g, end, timings.holdBase)) return End(g, false);
  return End(g, true);
}

bool SimulatedMouse::DragTile(WindowId window, const Rect& from, const Rect& to, ClickButton button,
                              DragWaypoints waypoints, RestoreCursor restore, const DragTimings& timings) {
  const ButtonPair pair = DragPairOf(Physical(desktop_, button));
  if (!desktop_.IsWindow(window)) return false;

  const Point pick = RandomPointIn(from);
  const Point drop = RandomPointIn(to);
  const Point start = ToScreen(window, pick);
  const Point end = ToScreen(window, drop);
  // One pixel off the drop point, so the last move before the release is a real motion even
  // when the waypoints already reached the target.
  const Point beside{end.x + 1, end.y - 1};
  // The waypoints lie between start and end.
  if (!MayStart(window, {start, end, beside})) return false;
  Gesture g = Begin(window, pair.down, pair.up, restore, timings.restoreWait);

  MoveFor(g, start);
  desktop_.Sleep(timings.pressWait);
  if (!Press(g, start)) return End(g, false);
  desktop_.Sleep(timings.waitAfterPress);

  const bool secondWaypoint = waypoints == DragWaypoints::Two;
  const int32_t parts = secondWaypoint ? 3 : 2;
  const int32_t dx = std::abs(end.x - start.x) / parts;
  const int32_t dy = std::abs(end.y - start.y) / parts;
  const int32_t sx = end.x > start.x ? 1 : -1;
  const int32_t sy = end.y > start.y ? 1 : -1;
  if (!MoveHeld(g, {start.x + sx * dx, start.y + sy * dy})) return End(g, false);
  desktop_.Sleep(50);
  if (secondWaypoint) {
    if (!MoveHeld(g, {start.x + sx * 2 * dx, start.y + sy * 2 * dy})) return End(g, false);
    desktop_.Sleep(50);
  }
  if (!MoveHeld(g, beside)) return End(g, false);
  desktop_.Sleep(50);
  if (!ReleaseAt(g, end, timings.holdBase)) return End(g, false);
  return End(g, true);
}

bool SimulatedMouse::ReleaseAt(Gesture& g, Point end, uint32_t holdBase) {
  if (!MoveHeld(g, end)) return false;
  desktop_.Sleep(100);
  desktop_.Sleep(Jitter() + 8 + holdBase);
  return Release(g);
}

void SimulatedMouse::PutCursorBack(Gesture& g) {
  desktop_.Sleep(g.restoreWait);
  // A user who took the mouse meanwhile keeps it where they put it.
  if (!UserMoved(g)) MoveCursorTo(g.saved.x, g.saved.y);
}

bool SimulatedMouse::Tap(WindowId window, Point hit) {
  return ClickInRect(window, {hit.x - 3, hit.y - 3, hit.x + 3, hit.y + 3}, ClickButton::Left, ClickCount::Single,
                     RestoreCursor::Yes);
}

bool SimulatedMouse::SlideOnButton(WindowId window, Point hit) {
  return PressAndSlide(window, hit, {hit.x + 15, hit.y}, 3, ClickButton::Left, RestoreCursor::Yes);
}

bool SimulatedMouse::PlaceTile(WindowId window, const Rect& pick, const Rect& drop) {
  return DragTile(window, pick, drop, ClickButton::Left, DragWaypoints::One, RestoreCursor::Yes);
}

}  // namespace tw
