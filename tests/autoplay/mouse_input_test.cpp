/*
 * Tests SimulatedMouse on a recorded desktop whose event times and tick count are expected to
 * advance only by the waits the mouse makes, so each event's time can be checked exactly. A
 * scripted random source hands out draws in order. The fixture fails if a test draws more values
 * than it scripted or leaves any unused. Trace turns the logged events back into screen pixels and
 * button names. The cases cover drags through waypoints, slides, taps, double clicks, degenerate
 * rects, swapped buttons, a closed window, and how cursor moves scale to the 0..65535 absolute
 * range.
 */
#include "autoplay/mouse_input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "platform/recorded/recorded_desktop.h"

namespace tw {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Id of the fixture's one window, 800 by 600 at (kLeft, kTop).
constexpr WindowId kGame = 10;
// The game window's top-left on the screen: every window point below is shifted by this.
constexpr int kLeft = 300;
constexpr int kTop = 200;
// Where the user left the cursor.
constexpr Point kUserCursor{7, 9};

// Expected trace line for a screen pixel: MoveInGame(100, 100, 1000) gives "move 400,300 @1000".
std::string Move(int x, int y, uint32_t time) {
  return "move " + std::to_string(x) + "," + std::to_string(y) + " @" + std::to_string(time);
}
// A move to a point of the game window.
std::string MoveInGame(int x, int y, uint32_t time) { return Move(kLeft + x, kTop + y, time); }
// Expected trace line for a button event, with kind as KindName writes it.
std::string Button(const std::string& kind, uint32_t time) { return kind + " @" + std::to_string(time); }

// "?" is returned for a kind outside the enum.
const char* KindName(MouseInput::Kind kind) {
  switch (kind) {
    case MouseInput::Move: return "move";
    case MouseInput::LeftDown: return "LeftDown";
    case MouseInput::LeftUp: return "LeftUp";
    case MouseInput::RightDown: return "RightDown";
    case MouseInput::RightUp: return "RightUp";
    case MouseInput::MiddleDown: return "MiddleDown";
    case MouseInput::MiddleUp: return "MiddleUp";
  }
  return "?";
}

class SimulatedMouseTest : public ::testing::Test {
 protected:
  // A 1920 by 1080 screen, which is why Trace scales by 1919 and 1079.
  SimulatedMouseTest() {
    desktop_.SetScreen(Image(1920, 1080));
    RecordedWindow game;
    game.id = kGame;
    game.rect = RectFromExtent(kLeft, kTop, 800, 600);
    desktop_.AddWindow(game);
    desktop_.SetCursor(kUserCursor);
  }
  // A leftover value means the operation drew fewer random numbers than the test assumed.
  ~SimulatedMouseTest() override { EXPECT_THAT(script_, IsEmpty()) << "random values left unused"; }

  // The random numbers the next operation draws, in order.
  void Script(std::initializer_list<uint32_t> values) { script_.assign(values); }

  // The mouse events sent, moves as the screen pixel they land on, each with its fake time.
  std::vector<std::string> Trace() const {
    std::vector<std::string> out;
    for (const RecordedEvent& e : desktop_.Events()) {
      if (e.kind != RecordedEvent::Mouse) continue;
      if (e.mouse.kind == MouseInput::Move) {
        // Undoes the absolute scaling to the nearest pixel: 65535 becomes 1919 across and 1079
        // down.
        out.push_back(Move(static_cast<int>(std::lround(e.mouse.dx * 1919.0 / 65535.0)),
                           static_cast<int>(std::lround(e.mouse.dy * 1079.0 / 65535.0)), e.time));
      } else {
        out.push_back(Button(KindName(e.mouse.kind), e.time));
      }
    }
    return out;
  }

  RecordedDesktop desktop_;
  std::deque<uint32_t> script_;
  // Pops the front of the script; past its end it fails the test and returns 0.
  SimulatedMouse mouse_{desktop_, [this]() -> uint32_t {
                          if (script_.empty()) {
                            ADD_FAILURE() << "more random values drawn than scripted";
                            return 0;
                          }
                          const uint32_t v = script_.front();
                          script_.pop_front();
                          return v;
                        }};
};

TEST_F(SimulatedMouseTest, PlaceTileDragsThroughTheWaypointAndPutsTheCursorBack) {
  // Starting the clock at 1000 offsets every expected time by it.
  desktop_.SetTickCount(1000);
  // Start x, start y, end x, end y, hold jitter. Values beyond the areas' sizes check that the
  // draws are taken modulo the width and height: (96 + 4 % 8, 98 + 10 % 8) = (100, 100) and
  // (150 + 30 % 20, 35 + 25 % 10) = (160, 40); the jitter is 13 % 8 = 5.
  Script({4, 10, 30, 25, 13});
  ASSERT_TRUE(mouse_.PlaceTile(kGame, {96, 98, 104, 106}, {150, 35, 170, 45}));
  // The waits read from the times: 150 before the press, 100 after it, 50 after each move, and 100
  // before the cursor returns. (130, 70) is the midpoint of (100, 100) and (160, 40), and (161,
  // 39) lies one pixel past the drop on each axis.
  EXPECT_THAT(Trace(), ElementsAre(MoveInGame(100, 100, 1000),
                                   Button("LeftDown", 1150),      // after the press wait
                                   MoveInGame(130, 70, 1250),     // halfway, after the wait after the press
                                   MoveInGame(161, 39, 1300),     // one pixel off the drop point
                                   MoveInGame(160, 40, 1350),     //
                                   Button("LeftUp", 1563),        // 100 + 5 + 8 + 100 later
                                   Move(kUserCursor.x, kUserCursor.y, 1663)));
  EXPECT_EQ(desktop_.CursorPos(), kUserCursor);
  EXPECT_EQ(desktop_.TickCount(), 1663u);  // 658 ms of waits plus the 5 ms jitter
}

TEST_F(SimulatedMouseTest, DragWithASecondWaypointGoesThroughThirds) {
  // Zero draws put start and end on the rects' corners, (100, 100) and (160, 40); the last value
  // is the hold jitter.
  Script({0, 0, 0, 0, 7});
  // From (100, 100) to (160, 40): thirds of 60 are 20. Right button, no restore.
  ASSERT_TRUE(mouse_.DragTile(kGame, {100, 100, 101, 101}, {160, 40, 161, 41}, ClickButton::Right, DragWaypoints::Two,
                              RestoreCursor::No, {.pressWait = 5, .waitAfterPress = 20, .holdBase = 30, .restoreWait = 999}));
  // 5 before the press and 20 after it, then 50 between moves (25, 75, 125, 175); the hold is 100
  // + 7 + 8 + holdBase 30. restoreWait goes unused, since nothing restores the cursor.
  EXPECT_THAT(Trace(), ElementsAre(MoveInGame(100, 100, 0), Button("RightDown", 5), MoveInGame(120, 80, 25),
                                   MoveInGame(140, 60, 75), MoveInGame(161, 39, 125), MoveInGame(160, 40, 175),
                                   Button("RightUp", 320)));  // 175 + 100 + 7 + 8 + 30
  // Without a restore the cursor stays on the drop point, in screen coordinates.
  EXPECT_EQ(desktop_.CursorPos(), (Point{kLeft + 160, kTop + 40}));
}

TEST_F(SimulatedMouseTest, SlideOnButtonPassesFiveAndTenPixelsRight) {
  Script({8, 15, 3});  // step jitters 0 and 7, hold jitter 3
  // Press at 100, then moves 5, 10 and 15 pixels right, the last two each waiting jitter + 8 + 25.
  ASSERT_TRUE(mouse_.SlideOnButton(kGame, {50, 60}));
  EXPECT_THAT(Trace(), ElementsAre(MoveInGame(50, 60, 0), Button("LeftDown", 100), MoveInGame(55, 60, 100),
                                   MoveInGame(60, 60, 133),  // 0 + 8 + 25
                                   MoveInGame(65, 60, 173),  // 7 + 8 + 25
                                   Button("LeftUp", 384),    // 100, then 3 + 8 + 100: held 211 ms at the end
                                   Move(kUserCursor.x, kUserCursor.y, 484)));
  EXPECT_EQ(desktop_.CursorPos(), kUserCursor);
}

TEST_F(SimulatedMouseTest, SlideStepsTruncateTowardsTheStart) {
  struct Case {
    const char* name;
    Point from, to;
    int steps;
    std::vector<Point> between;
  };
  // Each case expects steps - 1 points between, each from + (to - from) * k / steps truncated
  // towards zero; 0 or 1 step goes straight from the press to the target.
  const std::vector<Case> cases = {
      {"one step goes straight", {50, 60}, {80, 90}, 1, {}},
      {"no steps goes straight", {50, 60}, {80, 90}, 0, {}},
      {"halfway", {0, 0}, {7, -7}, 2, {{3, -3}}},
      // -10 / 3 truncates to -3, not down to -4.
      {"backwards in thirds", {50, 60}, {40, 50}, 3, {{47, 57}, {44, 54}}},
      {"quarters", {0, 0}, {100, 20}, 4, {{25, 5}, {50, 10}, {75, 15}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desktop_.ClearEvents();
    desktop_.SetTickCount(0);
    // One zero jitter per step, plus one for the hold: between.size() + 1 values.
    for (std::size_t i = 0; i <= c.between.size(); ++i) script_.push_back(0);  // all jitters 0
    ASSERT_TRUE(mouse_.PressAndSlide(kGame, c.from, c.to, c.steps, ClickButton::Left, RestoreCursor::No,
                                     {.pressWait = 4, .stepWaitBase = 2, .holdBase = 1, .restoreWait = 0}));
    std::vector<std::string> expected = {MoveInGame(c.from.x, c.from.y, 0), Button("LeftDown", 4)};
    // LeftDown comes at pressWait 4; each point after the first waits jitter 0 + 8 + stepWaitBase
    // 2, which is 10 ms.
    uint32_t t = 4;
    for (Point p : c.between) {
      expected.push_back(MoveInGame(p.x, p.y, t));
      t += 0 + 8 + 2;
    }
    expected.push_back(MoveInGame(c.to.x, c.to.y, t));
    // The hold is 100 + jitter 0 + 8 + holdBase 1.
    expected.push_back(Button("LeftUp", t + 100 + 0 + 8 + 1));
    EXPECT_THAT(Trace(), ElementsAreArray(expected));
  }
}

TEST_F(SimulatedMouseTest, TapClicksNearTheHitAndRestores) {
  Script({11, 0, 9});  // (47 + 11 % 6, 57 + 0) = (52, 57); hold jitter 1
  ASSERT_TRUE(mouse_.Tap(kGame, {50, 60}));
  // No wait lies between move and press; the hold is jitter 1 + 8 = 9 ms, and the cursor returns
  // 20 ms later.
  EXPECT_THAT(Trace(), ElementsAre(MoveInGame(52, 57, 0), Button("LeftDown", 0), Button("LeftUp", 9),
                                   Move(kUserCursor.x, kUserCursor.y, 29)));
  EXPECT_EQ(desktop_.CursorPos(), kUserCursor);
}

TEST_F(SimulatedMouseTest, DoubleClickPressesTwiceTenMillisecondsApart) {
  // Offsets 0 and 0 put the click on (10, 20); then come one hold jitter per press, 3 and 6.
  Script({0, 0, 3, 6});
  ASSERT_TRUE(mouse_.ClickInRect(kGame, {10, 20, 11, 21}, ClickButton::Left, ClickCount::Double, RestoreCursor::No,
                                 {.pressWait = 5, .holdBase = 30, .restoreWait = 500}));
  // Press wait 5; each hold is holdBase 30 plus its jitter (33, then 36), with 10 ms between the
  // first release and the second press.
  EXPECT_THAT(Trace(), ElementsAre(MoveInGame(10, 20, 0), Button("LeftDown", 5), Button("LeftUp", 38),
                                   Button("LeftDown", 48), Button("LeftUp", 84)));
}

TEST_F(SimulatedMouseTest, DegenerateAreaStandsForItsCorner) {
  // The right edge equals the left and the bottom lies above the top, yet the large draws still
  // land on the left-top corner (10, 20).
  Script({123, 456, 0});
  ASSERT_TRUE(mouse_.ClickInRect(kGame, {10, 20, 10, 15}, ClickButton::Left, ClickCount::Single, RestoreCursor::No,
                                 {.pressWait = 0, .holdBase = 0, .restoreWait = 0}));
  EXPECT_EQ(Trace().front(), MoveInGame(10, 20, 0));
}

TEST_F(SimulatedMouseTest, SwappedButtonsExchangeLeftAndRight) {
  struct Case {
    ClickButton button;
    bool swapped;
    const char* click;  // what ClickInRect presses
    const char* drag;   // what PressAndSlide and DragTile press
  };
  // A middle click stays middle either way, but a drag takes Right for Middle; swapping exchanges
  // Left and Right in clicks and drags alike.
  const Case cases[] = {
      {ClickButton::Left, false, "Left", "Left"},       {ClickButton::Right, false, "Right", "Right"},
      {ClickButton::Middle, false, "Middle", "Right"},  {ClickButton::Left, true, "Right", "Right"},
      {ClickButton::Right, true, "Left", "Left"},       {ClickButton::Middle, true, "Middle", "Right"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.button) << (c.swapped ? " swapped" : ""));
    // A fresh mouse whose draws are all 0, so the fixture's script stays empty.
    SimulatedMouse mouse(desktop_, [] { return 0u; });
    desktop_.SetButtonsSwapped(c.swapped);
    auto pressed = [&] {
      std::vector<std::string> kinds;
      for (const RecordedEvent& e : desktop_.Events()) {
        if (e.mouse.kind != MouseInput::Move) kinds.push_back(KindName(e.mouse.kind));
      }
      desktop_.ClearEvents();
      return kinds;
    };
    const std::string click = c.click;
    const std::string drag = c.drag;
    // RestoreCursor::Yes adds only moves, which pressed() leaves out.
    ASSERT_TRUE(mouse.ClickInRect(kGame, {0, 0, 1, 1}, c.button, ClickCount::Single, RestoreCursor::Yes));
    EXPECT_THAT(pressed(), ElementsAre(click + "Down", click + "Up"));
    ASSERT_TRUE(mouse.PressAndSlide(kGame, {0, 0}, {9, 0}, 3, c.button, RestoreCursor::Yes));
    EXPECT_THAT(pressed(), ElementsAre(drag + "Down", drag + "Up"));
    ASSERT_TRUE(mouse.DragTile(kGame, {0, 0, 1, 1}, {9, 9, 10, 10}, c.button, DragWaypoints::Two, RestoreCursor::Yes));
    EXPECT_THAT(pressed(), ElementsAre(drag + "Down", drag + "Up"));
  }
}

TEST_F(SimulatedMouseTest, AClosedWindowGetsNoInput) {
  // With the window gone, every operation returns false without sending input, waiting or moving
  // the cursor.
  desktop_.RemoveWindow(kGame);
  SimulatedMouse mouse(desktop_, [] { return 0u; });
  EXPECT_FALSE(mouse.Tap(kGame, {50, 60}));
  EXPECT_FALSE(mouse.ClickInRect(kGame, {0, 0, 5, 5}, ClickButton::Right, ClickCount::Double, RestoreCursor::No));
  EXPECT_FALSE(mouse.SlideOnButton(kGame, {50, 60}));
  EXPECT_FALSE(mouse.PlaceTile(kGame, {0, 0, 5, 5}, {9, 9, 20, 20}));
  EXPECT_THAT(desktop_.Events(), IsEmpty());
  EXPECT_EQ(desktop_.TickCount(), 0u);
  EXPECT_EQ(desktop_.CursorPos(), kUserCursor);
}

TEST_F(SimulatedMouseTest, MoveCursorToScalesToTheAbsoluteRange) {
  struct Case {
    Point pixel;
    int32_t dx, dy;
  };
  // A pixel scales by 65535 / (side - 1) and truncates: 1 * 65535 / 1919 is 34.15, giving 34, and
  // 960 across gives 32784.57, giving 32784.
  const Case cases[] = {
      {{0, 0}, 0, 0},
      {{1919, 1079}, 65535, 65535},  // the last pixel of each side is the end of the range
      {{1, 540}, 34, 32797},         // truncated: 34.15..., 32797.3...
      {{960, 1079}, 32784, 65535},
      {{-5, 5000}, 0, 65535},        // off the screen: held at its edge
  };
  for (const Case& c : cases) {
    desktop_.ClearEvents();
    // A plain move sends one event and draws no random values.
    mouse_.MoveCursorTo(c.pixel.x, c.pixel.y);
    ASSERT_EQ(desktop_.Events().size(), 1u);
    EXPECT_EQ(desktop_.Events()[0].mouse, (MouseInput{MouseInput::Move, c.dx, c.dy})) << c.pixel.x << "," << c.pixel.y;
  }
}

}  // namespace
}  // namespace tw
