#include "platform/mouse_input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/recorded/recorded_desktop.h"

namespace tw {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr WindowId kGame = 10;
// A child of the game window, as a browser has for its page, covering all of it.
constexpr WindowId kPage = 11;
// Another program's window, above the game but hidden until a test shows it.
constexpr WindowId kOther = 20;
// The game window's top-left on the screen: every window point below is shifted by this.
constexpr int kLeft = 300;
constexpr int kTop = 200;
// Where the user left the cursor.
constexpr Point kUserCursor{7, 9};

std::string Move(int x, int y, uint32_t time) {
  return "move " + std::to_string(x) + "," + std::to_string(y) + " @" + std::to_string(time);
}
// A move to a point of the game window.
std::string MoveInGame(int x, int y, uint32_t time) { return Move(kLeft + x, kTop + y, time); }
std::string Button(const std::string& kind, uint32_t time) { return kind + " @" + std::to_string(time); }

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
  SimulatedMouseTest() {
    desktop_.SetScreen(Image(1920, 1080));
    ResetDesktop();
  }
  ~SimulatedMouseTest() override { EXPECT_THAT(script_, IsEmpty()) << "random values left unused"; }

  // The game window, its page and the hidden window of another program, the game in front, the
  // cursor where the user left it, the clock at 0, the log empty and no sleep hook.
  void ResetDesktop() {
    desktop_.RemoveWindow(kOther);
    desktop_.RemoveWindow(kGame);
    RecordedWindow other;
    other.id = kOther;
    other.rect = RectFromExtent(0, 0, 1920, 1080);
    other.visible = false;
    desktop_.AddWindow(other);
    RecordedWindow game;
    game.id = kGame;
    game.rect = RectFromExtent(kLeft, kTop, 800, 600);
    game.children = {kPage};
    desktop_.AddWindow(game);
    RecordedWindow page;
    page.id = kPage;
    page.rect = game.rect;
    page.parent = kGame;
    desktop_.AddWindow(page);
    desktop_.SetForegroundWindow(kGame);
    desktop_.SetCursor(kUserCursor);
    desktop_.SetTickCount(0);
    desktop_.ClearEvents();
    desktop_.SetSleepHook(nullptr);
  }

  // The random numbers the next operation draws, in order.
  void Script(std::initializer_list<uint32_t> values) { script_.assign(values); }

  // The mouse events sent, moves as the screen pixel they land on, each with its fake time.
  std::vector<std::string> Trace() const {
    std::vector<std::string> out;
    for (const RecordedEvent& e : desktop_.Events()) {
      if (e.kind != RecordedEvent::Mouse) continue;
      if (e.mouse.kind == MouseInput::Move) {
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
  desktop_.SetTickCount(1000);
  // Start x, start y, end x, end y, hold jitter. Values beyond the areas' sizes check that the
  // draws are taken modulo the width and height: (96 + 4 % 8, 98 + 10 % 8) = (100, 100) and
  // (150 + 30 % 20, 35 + 25 % 10) = (160, 40); the jitter is 13 % 8 = 5.
  Script({4, 10, 30, 25, 13});
  ASSERT_TRUE(mouse_.PlaceTile(kGame, {96, 98, 104, 106}, {150, 35, 170, 45}));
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
  Script({0, 0, 0, 0, 7});
  // From (100, 100) to (160, 40): thirds of 60 are 20. Right button, no restore.
  ASSERT_TRUE(mouse_.DragTile(kGame, {100, 100, 101, 101}, {160, 40, 161, 41}, ClickButton::Right, DragWaypoints::Two,
                              RestoreCursor::No, {.pressWait = 5, .waitAfterPress = 20, .holdBase = 30, .restoreWait = 999}));
  EXPECT_THAT(Trace(), ElementsAre(MoveInGame(100, 100, 0), Button("RightDown", 5), MoveInGame(120, 80, 25),
                                   MoveInGame(140, 60, 75), MoveInGame(161, 39, 125), MoveInGame(160, 40, 175),
                                   Button("RightUp", 320)));  // 175 + 100 + 7 + 8 + 30
  EXPECT_EQ(desktop_.CursorPos(), (Point{kLeft + 160, kTop + 40}));
}

TEST_F(SimulatedMouseTest, SlideOnButtonPassesFiveAndTenPixelsRight) {
  Script({8, 15, 3});  // step jitters 0 and 7, hold jitter 3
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
  const std::vector<Case> cases = {
      {"one step goes straight", {50, 60}, {80, 90}, 1, {}},
      {"no steps goes straight", {50, 60}, {80, 90}, 0, {}},
      {"halfway", {0, 7}, {7, 0}, 2, {{3, 4}}},  // -7 / 2 truncates to -3
      // -10 / 3 truncates to -3, not down to -4.
      {"backwards in thirds", {50, 60}, {40, 50}, 3, {{47, 57}, {44, 54}}},
      {"quarters", {0, 0}, {100, 20}, 4, {{25, 5}, {50, 10}, {75, 15}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desktop_.ClearEvents();
    desktop_.SetTickCount(0);
    for (std::size_t i = 0; i <= c.between.size(); ++i) script_.push_back(0);  // all jitters 0
    ASSERT_TRUE(mouse_.PressAndSlide(kGame, c.from, c.to, c.steps, ClickButton::Left, RestoreCursor::No,
                                     {.pressWait = 4, .stepWaitBase = 2, .holdBase = 1, .restoreWait = 0}));
    std::vector<std::string> expected = {MoveInGame(c.from.x, c.from.y, 0), Button("LeftDown", 4)};
    uint32_t t = 4;
    for (Point p : c.between) {
      expected.push_back(MoveInGame(p.x, p.y, t));
      t += 0 + 8 + 2;
    }
    expected.push_back(MoveInGame(c.to.x, c.to.y, t));
    expected.push_back(Button("LeftUp", t + 100 + 0 + 8 + 1));
    EXPECT_THAT(Trace(), ElementsAreArray(expected));
  }
}

TEST_F(SimulatedMouseTest, TapClicksNearTheHitAndRestores) {
  Script({11, 0, 9});  // (47 + 11 % 6, 57 + 0) = (52, 57); hold jitter 1
  ASSERT_TRUE(mouse_.Tap(kGame, {50, 60}));
  EXPECT_THAT(Trace(), ElementsAre(MoveInGame(52, 57, 0), Button("LeftDown", 0), Button("LeftUp", 9),
                                   Move(kUserCursor.x, kUserCursor.y, 29)));
  EXPECT_EQ(desktop_.CursorPos(), kUserCursor);
}

TEST_F(SimulatedMouseTest, DoubleClickPressesTwiceTenMillisecondsApart) {
  Script({0, 0, 3, 6});
  ASSERT_TRUE(mouse_.ClickInRect(kGame, {10, 20, 11, 21}, ClickButton::Left, ClickCount::Double, RestoreCursor::No,
                                 {.pressWait = 5, .holdBase = 30, .restoreWait = 500}));
  EXPECT_THAT(Trace(), ElementsAre(MoveInGame(10, 20, 0), Button("LeftDown", 5), Button("LeftUp", 38),
                                   Button("LeftDown", 48), Button("LeftUp", 84)));
}

TEST_F(SimulatedMouseTest, DegenerateAreaStandsForItsCorner) {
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
  const Case cases[] = {
      {ClickButton::Left, false, "Left", "Left"},       {ClickButton::Right, false, "Right", "Right"},
      {ClickButton::Middle, false, "Middle", "Right"},  {ClickButton::Left, true, "Right", "Right"},
      {ClickButton::Right, true, "Left", "Left"},       {ClickButton::Middle, true, "Middle", "Right"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.button) << (c.swapped ? " swapped" : ""));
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
    ASSERT_TRUE(mouse.ClickInRect(kGame, {0, 0, 1, 1}, c.button, ClickCount::Single, RestoreCursor::Yes));
    EXPECT_THAT(pressed(), ElementsAre(click + "Down", click + "Up"));
    ASSERT_TRUE(mouse.PressAndSlide(kGame, {0, 0}, {9, 0}, 3, c.button, RestoreCursor::Yes));
    EXPECT_THAT(pressed(), ElementsAre(drag + "Down", drag + "Up"));
    ASSERT_TRUE(mouse.DragTile(kGame, {0, 0, 1, 1}, {9, 9, 10, 10}, c.button, DragWaypoints::Two, RestoreCursor::Yes));
    EXPECT_THAT(pressed(), ElementsAre(drag + "Down", drag + "Up"));
  }
}

TEST_F(SimulatedMouseTest, AClosedWindowGetsNoInput) {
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

// The operations below with every random draw 0 and the program's own timings, for the tests of
// where input may go. `press` is the screen point the button goes down at.
struct Gesture {
  const char* name;
  std::function<bool(SimulatedMouse&)> run;
  Point press;
  uint32_t pressTime;    // when the button goes down
  uint32_t releaseTime;  // when it comes up, in a gesture that runs to its end
};
std::vector<Gesture> Gestures() {
  return {
      {"tap", [](SimulatedMouse& m) { return m.Tap(kGame, {50, 60}); }, {kLeft + 47, kTop + 57}, 0, 8},
      // 100 press wait, two steps of 33 ms, 100 ms and the 108 ms hold at the end.
      {"slide", [](SimulatedMouse& m) { return m.SlideOnButton(kGame, {50, 60}); }, {kLeft + 50, kTop + 60}, 100, 374},
      // 150 press wait, 100 after the press, 50 at each of two points, 100 and the 108 ms hold.
      {"drag", [](SimulatedMouse& m) { return m.PlaceTile(kGame, {100, 100, 106, 106}, {200, 150, 210, 160}); },
       {kLeft + 100, kTop + 100}, 150, 558},
  };
}

// The mouse events sent, without their times.
std::vector<std::string> Untimed(const std::vector<RecordedEvent>& events) {
  std::vector<std::string> out;
  for (const RecordedEvent& e : events) {
    if (e.kind != RecordedEvent::Mouse) continue;
    if (e.mouse.kind != MouseInput::Move) {
      out.push_back(KindName(e.mouse.kind));
      continue;
    }
    out.push_back("move " + std::to_string(std::lround(e.mouse.dx * 1919.0 / 65535.0)) + "," +
                  std::to_string(std::lround(e.mouse.dy * 1079.0 / 65535.0)));
  }
  return out;
}
std::string UntimedMove(Point p) { return "move " + std::to_string(p.x) + "," + std::to_string(p.y); }

std::vector<std::string> Buttons(const std::vector<RecordedEvent>& events) {
  std::vector<std::string> out;
  for (const std::string& e : Untimed(events)) {
    if (e.rfind("move", 0) != 0) out.push_back(e);
  }
  return out;
}

TEST_F(SimulatedMouseTest, PointsOutsideTheGameWindowSendNothing) {
  // The window covers window points (0, 0) to (799, 599). Every draw is 0: an area gives its
  // top-left corner.
  SimulatedMouse mouse(desktop_, [] { return 0u; });
  const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
      {"tap left of the window", [&] { return mouse.Tap(kGame, {-1, 60}); }},
      {"click right of the window",
       [&] {
         return mouse.ClickInRect(kGame, {800, 10, 805, 15}, ClickButton::Left, ClickCount::Single,
                                  RestoreCursor::No);
       }},
      {"slide ending below the window",
       [&] { return mouse.PressAndSlide(kGame, {10, 10}, {10, 600}, 3, ClickButton::Left, RestoreCursor::Yes); }},
      {"slide on a button at the right edge", [&] { return mouse.SlideOnButton(kGame, {790, 10}); }},
      {"slide starting above the window",
       [&] { return mouse.PressAndSlide(kGame, {10, -1}, {10, 10}, 1, ClickButton::Left, RestoreCursor::Yes); }},
      {"drag picking above the window",
       [&] { return mouse.PlaceTile(kGame, {100, -20, 106, -14}, {200, 150, 210, 160}); }},
      {"drag dropping off the window",
       [&] { return mouse.PlaceTile(kGame, {100, 100, 106, 106}, {-10, 100, -5, 105}); }},
      // The drop itself is the window's top-right pixel, but the point one pixel right of and
      // above it, which the drag passes through, is not in the window.
      {"drag through a point off the window",
       [&] { return mouse.PlaceTile(kGame, {100, 100, 106, 106}, {799, 0, 800, 1}); }},
  };
  for (const auto& [name, run] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(run());
    EXPECT_THAT(desktop_.Events(), IsEmpty());
    EXPECT_EQ(desktop_.CursorPos(), kUserCursor);
    EXPECT_EQ(desktop_.TickCount(), 0u);
  }

  // The window's own last pixel is in it.
  ASSERT_TRUE(mouse.ClickInRect(kGame, {799, 599, 800, 600}, ClickButton::Left, ClickCount::Single, RestoreCursor::No));
  EXPECT_THAT(Untimed(desktop_.Events()), ElementsAre(UntimedMove({kLeft + 799, kTop + 599}), "LeftDown", "LeftUp"));
}

TEST_F(SimulatedMouseTest, AGameWindowNotInFrontOrNotUnderTheCursorGetsNoPress) {
  struct Case {
    const char* name;
    std::function<void(RecordedDesktop&)> arrange;
    bool pressed;
  };
  const Case cases[] = {
      {"another program in front",
       [](RecordedDesktop& d) {
         d.FindWindow(kOther)->visible = true;
         d.FindWindow(kOther)->rect = RectFromExtent(1200, 900, 100, 100);  // beside the game
         d.SetForegroundWindow(kOther);
       },
       false},
      {"nothing in front", [](RecordedDesktop& d) { d.SetForegroundWindow(0); }, false},
      {"covered by a window that is not in front", [](RecordedDesktop& d) { d.FindWindow(kOther)->visible = true; },
       false},
      {"hidden, with the desktop under the cursor", [](RecordedDesktop& d) { d.FindWindow(kGame)->visible = false; },
       false},
      {"in front through its page", [](RecordedDesktop& d) { d.SetForegroundWindow(kPage); }, true},
      {"in front itself", [](RecordedDesktop&) {}, true},
  };
  for (const Gesture& gesture : Gestures()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(gesture.name) + ", " + c.name);
      ResetDesktop();
      c.arrange(desktop_);
      SimulatedMouse mouse(desktop_, [] { return 0u; });
      EXPECT_EQ(gesture.run(mouse), c.pressed);
      if (c.pressed) {
        EXPECT_THAT(Buttons(desktop_.Events()), ElementsAre("LeftDown", "LeftUp"));
      } else {
        EXPECT_THAT(Buttons(desktop_.Events()), IsEmpty());
      }
      EXPECT_EQ(desktop_.CursorPos(), kUserCursor);
    }
  }
}

TEST_F(SimulatedMouseTest, AGameWindowLostWhileTheButtonIsDownGetsTheReleaseWhereThePressWas) {
  struct Change {
    const char* name;
    std::function<void(RecordedDesktop&)> apply;
  };
  const Change changes[] = {
      {"closed", [](RecordedDesktop& d) { d.RemoveWindow(kGame); }},
      {"covered", [](RecordedDesktop& d) { d.FindWindow(kOther)->visible = true; }},
      {"another program in front",
       [](RecordedDesktop& d) {
         d.FindWindow(kOther)->visible = true;
         d.FindWindow(kOther)->rect = RectFromExtent(1200, 900, 100, 100);
         d.SetForegroundWindow(kOther);
       }},
      {"moved from under the cursor",
       [](RecordedDesktop& d) { d.FindWindow(kGame)->rect = RectFromExtent(1000, 400, 800, 600); }},
  };
  for (const Gesture& gesture : Gestures()) {
    // Right after the press, and on the drop point just before the release.
    for (const uint32_t when : {gesture.pressTime + 1, gesture.releaseTime}) {
      for (const Change& change : changes) {
        SCOPED_TRACE(std::string(gesture.name) + ", " + change.name + " at " + std::to_string(when));
        ResetDesktop();
        std::size_t eventsBefore = 0;
        bool changed = false;
        desktop_.SetSleepHook([&](uint32_t now) {
          if (changed || now < when) return;
          change.apply(desktop_);
          eventsBefore = desktop_.Events().size();
          changed = true;
        });
        SimulatedMouse mouse(desktop_, [] { return 0u; });
        EXPECT_FALSE(gesture.run(mouse));
        ASSERT_TRUE(changed);
        EXPECT_THAT(Buttons(desktop_.Events()), ElementsAre("LeftDown", "LeftUp"));
        // Nothing more once the window is lost: back to the press point, let go, and the cursor
        // back to the user.
        const std::vector<RecordedEvent> after(desktop_.Events().begin() + static_cast<std::ptrdiff_t>(eventsBefore),
                                               desktop_.Events().end());
        EXPECT_THAT(Untimed(after), ElementsAre(UntimedMove(gesture.press), "LeftUp", UntimedMove(kUserCursor)));
        EXPECT_EQ(desktop_.CursorPos(), kUserCursor);
      }
    }
  }
}

// The user takes the mouse while the button is down: the operation lets go where the user put the
// pointer, moves it nowhere (neither back to the press nor back where the user had it) and says
// why it ended. Taken before the press, nothing is pressed at all.
TEST_F(SimulatedMouseTest, AUserWhoTakesTheMouseKeepsItAndTheButtonIsLetGoThere) {
  constexpr Point kTaken{kLeft + 700, kTop + 500};  // still over the game: only the move tells
  for (const Gesture& gesture : Gestures()) {
    // Before the press, right after it, and on the drop point just before the release.
    for (const uint32_t when : {gesture.pressTime, gesture.pressTime + 1, gesture.releaseTime}) {
      if (when == 0) continue;  // a tap presses at once
      SCOPED_TRACE(std::string(gesture.name) + ", taken at " + std::to_string(when));
      ResetDesktop();
      std::size_t eventsBefore = 0;
      bool taken = false;
      desktop_.SetSleepHook([&](uint32_t now) {
        if (taken || now < when) return;
        desktop_.SetCursor(kTaken);
        eventsBefore = desktop_.Events().size();
        taken = true;
      });
      SimulatedMouse mouse(desktop_, [] { return 0u; });
      EXPECT_FALSE(gesture.run(mouse));
      ASSERT_TRUE(taken);
      EXPECT_TRUE(mouse.UserTookMouse());
      const std::vector<RecordedEvent> after(desktop_.Events().begin() + static_cast<std::ptrdiff_t>(eventsBefore),
                                             desktop_.Events().end());
      if (when == gesture.pressTime) {
        EXPECT_THAT(Buttons(desktop_.Events()), IsEmpty());
        EXPECT_THAT(after, IsEmpty());
      } else {
        EXPECT_THAT(Buttons(desktop_.Events()), ElementsAre("LeftDown", "LeftUp"));
        EXPECT_THAT(Untimed(after), ElementsAre("LeftUp"));
      }
      EXPECT_EQ(desktop_.CursorPos(), kTaken);
    }
  }
  // Taken in the wait after the release: the operation is done, but the cursor stays the user's.
  for (const Gesture& gesture : Gestures()) {
    SCOPED_TRACE(std::string(gesture.name) + ", taken after the release");
    ResetDesktop();
    bool taken = false;
    desktop_.SetSleepHook([&](uint32_t now) {
      if (taken || now <= gesture.releaseTime) return;
      desktop_.SetCursor(kTaken);
      taken = true;
    });
    SimulatedMouse mouse(desktop_, [] { return 0u; });
    EXPECT_TRUE(gesture.run(mouse));
    ASSERT_TRUE(taken);
    EXPECT_EQ(desktop_.CursorPos(), kTaken);
  }
  // The next operation starts afresh.
  ResetDesktop();
  Script({0, 0, 0});
  EXPECT_TRUE(mouse_.Tap(kGame, {50, 60}));
  EXPECT_FALSE(mouse_.UserTookMouse());
}

TEST_F(SimulatedMouseTest, MoveCursorToScalesToTheAbsoluteRange) {
  struct Case {
    Point pixel;
    int32_t dx, dy;
  };
  const Case cases[] = {
      {{0, 0}, 0, 0},
      {{1919, 1079}, 65535, 65535},  // the last pixel of each side is the end of the range
      {{1, 540}, 34, 32797},         // truncated: 34.15..., 32797.3...
      {{960, 1079}, 32784, 65535},
      {{-5, 5000}, 0, 65535},        // off the screen: held at its edge
  };
  for (const Case& c : cases) {
    desktop_.ClearEvents();
    mouse_.MoveCursorTo(c.pixel.x, c.pixel.y);
    ASSERT_EQ(desktop_.Events().size(), 1u);
    EXPECT_EQ(desktop_.Events()[0].mouse, (MouseInput{MouseInput::Move, c.dx, c.dy})) << c.pixel.x << "," << c.pixel.y;
  }
}

// A second monitor left of the main one: the screen's pixels start at x = -1920, and absolute
// moves span both monitors from there.
TEST(SimulatedMouse, MovesSpanEveryMonitorFromTheScreensTopLeftCorner) {
  class TwoMonitors : public RecordedDesktop {
   public:
    Point ScreenOrigin() override { return {-1920, 0}; }
  } desktop;
  desktop.SetScreen(Image(3840, 1080));
  SimulatedMouse mouse(desktop, [] { return 0u; });
  const std::pair<Point, MouseInput> cases[] = {
      {{-1920, 0}, {MouseInput::Move, 0, 0}},
      {{-1, 1079}, {MouseInput::Move, 32758, 65535}},  // the left monitor's last column: 32758.9... truncated
      {{1919, 540}, {MouseInput::Move, 65535, 32797}},
  };
  for (const auto& [pixel, move] : cases) {
    desktop.ClearEvents();
    EXPECT_TRUE(mouse.MoveCursorTo(pixel.x, pixel.y));
    ASSERT_EQ(desktop.Events().size(), 1u);
    EXPECT_EQ(desktop.Events()[0].mouse, move) << pixel.x << "," << pixel.y;
  }
}

}  // namespace
}  // namespace tw
