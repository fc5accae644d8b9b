// The practice page in a real Chromium app window, seen and played through the X11 backend the
// way the assistant sees and plays the game: the window is found by its title, captured, searched
// for each screen's template and button, tiles are dragged from the rack onto cells and Play is
// pressed with a press-and-slide; the page's verdict is read back from the window's title.
//
// Needs an X server with no window manager (scripts/test starts an Xvfb) and Chromium.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "autoplay/mouse_input.h"
#include "browser.h"
#include "platform/x11/x11_desktop.h"
#include "recognition/game_layout.h"
#include "recognition/matching.h"
#include "recognition/template_library.h"

namespace tw {
namespace {

using namespace std::chrono_literals;

std::string PageUrl(const std::string& fragment) {
  return "file://" TW_SOURCE_DIR "/practice/index.html#" + fragment;
}

class PracticeGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    desktop_ = OpenX11Desktop(nullptr, &error);
    ASSERT_NE(desktop_, nullptr) << error;
    matcher_ = std::make_unique<ImageMatcher>(*desktop_, templates_);
  }

  // Opens the page on `fragment` and waits until it has drawn its first screen.
  void Open(const std::string& fragment) {
    std::string error;
    browser_ = test::Browser::Start(*desktop_, PageUrl(fragment), "Practice", &error);
    ASSERT_NE(browser_, nullptr) << error;
    const std::string title = browser_->WaitForTitle("Practice - ", "", 30s);
    ASSERT_NE(title, "") << "the page never started: " << desktop_->Title(browser_->window());
    ASSERT_EQ(title.find("error"), std::string::npos) << title;
    window_ = browser_->window();
  }

  // Captures the game window into the matcher, as the assistant does before each search; the
  // result is in window pixels.
  void Capture() {
    const Rect r = desktop_->WindowRect(window_);
    ASSERT_GT(r.Width(), 0);
    matcher_->SetAreaCapture(desktop_->Capture(r));
    width_ = r.Width();
    height_ = r.Height();
  }

  // Captures until `find` sees what the page's title has already announced, and returns what it
  // found: on a busy machine the window's pixels can lag its title by a few frames.
  template <typename Search>
  auto CaptureUntilFound(Search find, std::chrono::milliseconds timeout = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      Capture();
      auto found = find();
      if (found || HasFatalFailure() || std::chrono::steady_clock::now() >= deadline) return found;
      std::this_thread::sleep_for(50ms);
    }
  }

  // The centre of `id` found in the given quarter of the window (1 top-left, 2 top-right,
  // 3 bottom-left, 4 bottom-right), as the game-area search looks for it.
  std::optional<Point> FindInQuarter(int id, int quarter, int tolerance, int percent) {
    const int x0 = quarter % 2 == 1 ? 0 : width_ / 2;
    const int y0 = quarter <= 2 ? 0 : height_ / 2;
    return Find(id, {x0, y0, x0 + width_ / 2, y0 + height_ / 2}, tolerance, percent);
  }

  std::optional<Point> Find(int id, const Rect& r, int tolerance, int percent) {
    matcher_->SetMatchingTolerance(tolerance);
    return percent < 0 ? matcher_->FindTemplate(window_, id, r) : matcher_->FindTemplateLoose(window_, id, r, percent);
  }

  // Waits for the title to change from `before` and returns it.
  std::string NextTitle(const std::string& before, std::chrono::milliseconds timeout = 10s) {
    return browser_->WaitForTitle("Practice - ", before, timeout);
  }

  TemplateLibrary templates_{TW_SOURCE_DIR "/resources/templates"};
  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<ImageMatcher> matcher_;
  std::unique_ptr<test::Browser> browser_;
  WindowId window_ = 0;
  int width_ = 0;
  int height_ = 0;
};

constexpr Point kBoardAnchor = {845, 595};

// Each of the other screens: the template that tells it, where the search looks and how loosely,
// where its centre must be, and the button the assistant presses there (templates tried in
// turn, searched in a region given as offsets from the anchor).
struct ScreenCase {
  int kind;
  const char* fragment;
  int id;
  int quarter;
  int tolerance;
  int percent;
  Point anchor;
  std::vector<int> buttons;
  Rect buttonRegion;  // offsets from the anchor
  int buttonTolerance;
  int buttonPercent;  // -1: exact
};

TEST_F(PracticeGameTest, EveryOtherScreenShowsItsTemplateAndButtonWhereTheSearchLooks) {
  const ScreenCase cases[] = {
      {1, "screen=1", 227, 1, 35, 10, {205, 145}, {169, 170}, {270, 152, 349, 191}, 45, -1},
      {2, "screen=2", 223, 3, 35, 10, {269, 449}, {167, 168}, {0, -116, 40, -75}, 45, 10},
      {3, "screen=3", 220, 1, 35, 10, {195, 49}, {221, 222}, {287, 436, 421, 483}, 55, 20},
      {4, "screen=4", 985, 2, 35, 15, {569, 39}, {987, 986}, {-339, 464, 26, 540}, 55, 20},
      {5, "script=demo&screen=5", 215, 4, 55, 10, {619, 389}, {216, 217}, {-301, 41, -190, 80}, 55, 10},
      {6, "screen=6", 989, 2, 70, 10, {707, 127}, {991, 992}, {-501, 76, -106, 186}, 55, 15},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE("screen kind " + std::to_string(c.kind));
    browser_.reset();
    ASSERT_NO_FATAL_FAILURE(Open(c.fragment));
    EXPECT_NE(desktop_->Title(window_).find("screen " + std::to_string(c.kind) + " shown"), std::string::npos);
    const auto anchor = CaptureUntilFound([&] { return FindInQuarter(c.id, c.quarter, c.tolerance, c.percent); });
    ASSERT_TRUE(anchor.has_value()) << "template " << c.id << " not found";
    EXPECT_EQ(*anchor, c.anchor) << "template " << c.id;
    // The board's corner must not be taken for this screen.
    EXPECT_FALSE(FindInQuarter(228, 1, 25, 5).has_value());

    std::optional<Point> button;
    for (int id : c.buttons) {
      const Rect r = c.buttonRegion.Translated(anchor->x, anchor->y);
      if ((button = Find(id, r, c.buttonTolerance, c.buttonPercent))) break;
    }
    ASSERT_TRUE(button.has_value()) << "no button found";
    // Pressing where the detector found the button leaves the screen.
    SimulatedMouse mouse(*desktop_, DefaultRandomSource());
    const std::string before = desktop_->Title(window_);
    ASSERT_TRUE(mouse.SlideOnButton(window_, *button));
    const std::string after = NextTitle(before);
    EXPECT_NE(after.find("screen " + std::to_string(c.kind) + ": "), std::string::npos) << after;
  }
}

TEST_F(PracticeGameTest, AWholeScriptedGameIsPlayedThroughTheMouseAndKeys) {
  ASSERT_NO_FATAL_FAILURE(Open("script=short"));
  EXPECT_NE(desktop_->Title(window_).find("game 1 started, your turn - you 0 : 0 opp"), std::string::npos);

  // The board screen: the frame's corner in the top-left quarter, the plus button in the
  // top-right one, both giving the same anchor.
  const auto corner = CaptureUntilFound([&] { return FindInQuarter(228, 1, 25, 5); });
  ASSERT_TRUE(corner.has_value());
  const Point anchor = {corner->x + 670, corner->y + 582};
  EXPECT_EQ(anchor, kBoardAnchor);
  const auto plus = FindInQuarter(157, 2, 60, 15);
  ASSERT_TRUE(plus.has_value());
  EXPECT_EQ((Point{plus->x + 146, plus->y + 397}), kBoardAnchor);

  SimulatedMouse mouse(*desktop_, DefaultRandomSource());
  auto slotArea = [&](int k) {
    const Rect s = RackSlotRegion(anchor, k);
    const int cx = (s.left + s.right) / 2, cy = (s.top + s.bottom) / 2;
    return Rect{cx - 4, cy - 4, cx + 4, cy + 4};
  };
  auto cellArea = [&](int row, int column) {
    const Rect c = BoardCellRegion(anchor, row, column);
    const int cx = (c.left + c.right) / 2, cy = (c.top + c.bottom) / 2;
    return Rect{cx - 3, cy - 3, cx + 3, cy + 3};
  };
  const Point play = {anchor.x - 166, anchor.y - 47};  // the middle of the Play button's region

  // Rack: c a t s e r ?. CAT across the centre, on a double word square.
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(mouse.PlaceTile(window_, slotArea(k), cellArea(7, 6 + k)));
  std::string before = desktop_->Title(window_);
  ASSERT_TRUE(mouse.SlideOnButton(window_, play));
  std::string title = NextTitle(before);
  EXPECT_NE(title.find("played CAT for 10 - you 10 : 0 opp"), std::string::npos) << title;

  // The opponent answers with TOE down from the T; the script then shows the advertisement,
  // whose button takes the game back.
  title = browser_->WaitForTitle("Practice - Marigold played TOE for 4; screen 2 shown", "", 15s);
  ASSERT_NE(title, "") << desktop_->Title(window_);
  const auto cross = CaptureUntilFound([&] { return FindInQuarter(223, 3, 35, 10); });
  ASSERT_TRUE(cross.has_value());
  std::optional<Point> back = Find(167, {cross->x, cross->y - 116, cross->x + 40, cross->y - 75}, 45, 10);
  ASSERT_TRUE(back.has_value());
  ASSERT_TRUE(mouse.SlideOnButton(window_, *back));
  title = NextTitle(title);
  EXPECT_NE(title.find("screen 2: continue"), std::string::npos) << title;

  // Rack: a e i s e r ?. A word the page does not know is refused and stays until recalled.
  ASSERT_TRUE(mouse.PlaceTile(window_, slotArea(4), cellArea(7, 9)));
  ASSERT_TRUE(mouse.SlideOnButton(window_, play));
  title = NextTitle(title);
  EXPECT_NE(title.find("refused: not a word: CATE"), std::string::npos) << title;
  ASSERT_TRUE(mouse.SlideOnButton(window_, {anchor.x - 688, anchor.y - 47}));  // Recall
  title = NextTitle(title);
  EXPECT_NE(title.find("recalled 1 tile (not a word: CATE)"), std::string::npos) << title;

  // The blank asks for its letter; the next key press names it, and it scores nothing.
  ASSERT_TRUE(mouse.PlaceTile(window_, slotArea(6), cellArea(7, 9)));
  ASSERT_TRUE(desktop_->SetForeground(window_));
  desktop_->SendKey({'S', false});
  desktop_->SendKey({'S', true});
  title = NextTitle(title);
  EXPECT_NE(title.find("blank is S"), std::string::npos) << title;
  ASSERT_TRUE(mouse.SlideOnButton(window_, play));
  title = NextTitle(title);
  EXPECT_NE(title.find("played CATs for 5 - you 15 : 4 opp"), std::string::npos) << title;

  // The opponent's last word fits nowhere and the script ends the game: the end screen's
  // Rematch leads to the lobby, whose Next starts the next game.
  title = browser_->WaitForTitle("Practice - Marigold passed; game over: you won", "", 15s);
  ASSERT_NE(title, "") << desktop_->Title(window_);
  const auto clock = CaptureUntilFound([&] { return FindInQuarter(215, 4, 55, 10); });
  ASSERT_TRUE(clock.has_value());
  const auto rematch = Find(216, {clock->x - 301, clock->y + 41, clock->x - 190, clock->y + 80}, 55, 10);
  ASSERT_TRUE(rematch.has_value());
  ASSERT_TRUE(mouse.SlideOnButton(window_, *rematch));
  title = NextTitle(title);
  ASSERT_NE(title.find("screen 3 shown"), std::string::npos) << title;

  const auto lobby = CaptureUntilFound([&] { return FindInQuarter(220, 1, 35, 10); });
  ASSERT_TRUE(lobby.has_value());
  const auto next = Find(221, {lobby->x + 287, lobby->y + 436, lobby->x + 421, lobby->y + 483}, 55, 20);
  ASSERT_TRUE(next.has_value());
  ASSERT_TRUE(mouse.Tap(window_, *next));
  title = NextTitle(title);
  EXPECT_NE(title.find("game 2 started, your turn - you 0 : 0 opp"), std::string::npos) << title;
}

}  // namespace
}  // namespace tw
