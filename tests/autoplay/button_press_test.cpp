// Pressing the buttons the game screen finds, on recorded screens of the practice game: each
// button on its face with its own click, and no click where the game would not take it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "autoplay/button_press.h"
#include "play_fixture.h"

namespace tw {
namespace {

using test::kPage;
using test::LoadScreen;
using test::Presses;
using test::Templates;

// Where each screen's button must be clicked (page pixels: the practice page's button faces).
TEST(PressButton, EachScreensButtonIsPressedOnItsFaceWithItsOwnClick) {
  struct Case {
    const char* recording;
    GameButton button;
    Rect face;
    ClickStyle click;
  };
  const Case cases[] = {
      {"screen-1", GameButton::Classic, {478, 300, 551, 333}, ClickStyle::PressAndSlide},
      {"screen-2", GameButton::Continue, {274, 339, 303, 368}, ClickStyle::PressAndSlide},
      {"screen-3", GameButton::Next, {500, 490, 599, 527}, ClickStyle::Tap},
      {"screen-4", GameButton::StillHere, {260, 516, 587, 559}, ClickStyle::Tap},
      {"screen-5", GameButton::Rematch, {322, 433, 425, 466}, ClickStyle::PressAndSlide},
      {"screen-6", GameButton::Collect, {360, 240, 489, 279}, ClickStyle::Tap},
      {"board-player", GameButton::Close, {46, 306, 115, 331}, ClickStyle::Tap},
      {"board-move", GameButton::Play, {652, 531, 706, 564}, ClickStyle::PressAndSlide},
      {"board-player", GameButton::Recall, {138, 529, 175, 566}, ClickStyle::PressAndSlide},
      {"board-player", GameButton::List, {18, 532, 50, 563}, ClickStyle::Tap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recording);
    auto desktop = LoadScreen(c.recording);
    GameScreen screen(*desktop, Templates());
    SimulatedMouse mouse(*desktop, DefaultRandomSource());
    ASSERT_TRUE(screen.FindGameAreaWithinCycle());
    ASSERT_TRUE(screen.Controls().FindButton(c.button).has_value());
    desktop->ClearEvents();

    // (A detector that narrows its region may find its flat face a few pixels further left now.)
    desktop->SetForegroundWindow(kPage);
    const std::optional<Point> pressed = PressButton(screen, mouse, c.button);
    ASSERT_TRUE(pressed.has_value());
    const std::vector<test::LoggedPress> presses = Presses(*desktop);
    ASSERT_EQ(presses.size(), 1u);
    const Point down = presses[0].down;
    EXPECT_TRUE(c.face.Contains(down)) << down.x << "," << down.y;
    EXPECT_LE(std::abs(down.x - pressed->x), 3);
    EXPECT_LE(std::abs(down.y - pressed->y), 3);
    // A tap goes straight down and up; a press and slide moves between.
    EXPECT_EQ(desktop->Events().size(), c.click == ClickStyle::Tap ? 4u : 7u);
  }
}

TEST(PressButton, NoClickOutsideTheForegroundOrTooNearTheEdge) {
  auto desktop = LoadScreen("board-player");
  GameScreen screen(*desktop, Templates());
  SimulatedMouse mouse(*desktop, DefaultRandomSource());
  ASSERT_TRUE(screen.FindGameAreaWithinCycle());
  desktop->SetForegroundWindow(0);
  EXPECT_TRUE(PressButton(screen, mouse, GameButton::List).has_value());
  EXPECT_TRUE(desktop->Events().empty());

  // The window cut just right of the Recall button's hit: it lies within 3 pixels of the edge.
  desktop->SetForegroundWindow(kPage);
  const std::optional<Point> recall = screen.Controls().FindButton(GameButton::Recall);
  ASSERT_TRUE(recall.has_value());
  desktop->FindWindow(kPage)->rect.right = recall->x + 1;
  EXPECT_TRUE(PressButton(screen, mouse, GameButton::Recall).has_value());
  EXPECT_TRUE(desktop->Events().empty());
}

}  // namespace
}  // namespace tw
