// The practice page in a real Chromium app window, seen and played through the X11 backend and
// the assistant's own GameScreen: the watch's search finds each screen, the screen's detector
// presses its button, tiles are picked from the rack where the reader finds their letters and
// dragged onto cells, and Play and Recall are pressed by their detectors; the page's verdict is
// read back from the window's title.
//
// Needs an X server with no window manager (scripts/test starts an Xvfb) and Chromium.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "autoplay/button_press.h"
#include "browser.h"
#include "capture/game_screen.h"
#include "platform/mouse_input.h"
#include "platform/x11/x11_desktop.h"
#include "recognition/game_layout.h"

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
  }

  // Opens the page on `fragment`, waits until it has drawn its first screen and puts it in front
  // (buttons are pressed only in a game in front).
  void Open(const std::string& fragment) {
    screen_ = std::make_unique<GameScreen>(*desktop_, templates_);
    std::string error;
    browser_ = test::Browser::Start(*desktop_, PageUrl(fragment), "Practice", &error);
    ASSERT_NE(browser_, nullptr) << error;
    const std::string title = browser_->WaitForTitle("Practice - ", "", 30s);
    ASSERT_NE(title, "") << "the page never started: " << desktop_->Title(browser_->window());
    ASSERT_EQ(title.find("error"), std::string::npos) << title;
    window_ = browser_->window();
    ASSERT_TRUE(desktop_->SetForeground(window_));
  }

  // Runs the game watch's search until it sees the screen the page's title has announced: on a
  // busy machine the window's pixels can lag its title by a few frames. At least one whole cold
  // cycle runs whatever the time: a slow (sanitised, loaded) build may take seconds for it.
  bool WatchUntil(int kind, std::chrono::milliseconds timeout = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (int tick = 1;; ++tick) {
      if (screen_->FindGameArea() && screen_->Area().ScreenKind() == kind) return true;
      if (tick > kColdSearchSteps && std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(50ms);
    }
  }

  // Presses `button` once the watch sees it on a screen of `kind`.
  bool Press(GameButton button, int kind) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    SimulatedMouse mouse(*desktop_, DefaultRandomSource());
    for (;;) {
      if (WatchUntil(kind, 1s) && screen_->Controls().FindButton(button))
        return PressButton(*screen_, mouse, button).has_value();
      if (std::chrono::steady_clock::now() >= deadline) return false;
    }
  }

  // Waits for the title to change from `before` and returns it.
  std::string NextTitle(const std::string& before, std::chrono::milliseconds timeout = 10s) {
    return browser_->WaitForTitle("Practice - ", before, timeout);
  }

  TemplateLibrary templates_{TW_SOURCE_DIR "/resources/templates"};
  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<GameScreen> screen_;
  std::unique_ptr<test::Browser> browser_;
  WindowId window_ = 0;
};

TEST_F(PracticeGameTest, EveryOtherScreenIsFoundAndItsButtonPressed) {
  const struct {
    int kind;
    const char* fragment;
    GameButton button;
  } cases[] = {
      {1, "screen=1", GameButton::Classic}, {2, "screen=2", GameButton::Continue},
      {3, "screen=3", GameButton::Next}, {4, "screen=4", GameButton::StillHere},
      {5, "script=demo&screen=5", GameButton::Rematch}, {6, "screen=6", GameButton::Collect},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("screen kind " + std::to_string(c.kind));
    browser_.reset();
    ASSERT_NO_FATAL_FAILURE(Open(c.fragment));
    EXPECT_NE(desktop_->Title(window_).find("screen " + std::to_string(c.kind) + " shown"), std::string::npos);
    ASSERT_TRUE(WatchUntil(c.kind)) << "seen: kind " << screen_->Area().ScreenKind();
    EXPECT_EQ(screen_->Window().Id(), window_);
    // The reward screen's anchor is its gem's centre.
    EXPECT_EQ(screen_->Area().Anchor(), PageAnchor(c.kind).value_or(Point{707, 127}));
    // Pressing the button the detector finds leaves the screen.
    const std::string before = desktop_->Title(window_);
    ASSERT_TRUE(Press(c.button, c.kind));
    const std::string after = NextTitle(before);
    EXPECT_NE(after.find("screen " + std::to_string(c.kind) + ": "), std::string::npos) << after;
  }
}

TEST_F(PracticeGameTest, AWholeScriptedGameIsPlayedThroughTheMouseAndKeys) {
  ASSERT_NO_FATAL_FAILURE(Open("script=short"));
  EXPECT_NE(desktop_->Title(window_).find("game 1 started, your turn - you 0 : 0 opp"), std::string::npos);
  ASSERT_TRUE(WatchUntil(kBoardScreen));
  const Point anchor = screen_->Area().Anchor();
  EXPECT_EQ(anchor, PageAnchor(kBoardScreen));
  EXPECT_EQ(screen_->Readers().ReadRackLetters(), "catser?");

  SimulatedMouse mouse(*desktop_, DefaultRandomSource());
  const auto around = [](Point p, int r) { return Rect{p.x - r, p.y - r, p.x + r, p.y + r}; };
  const auto cellArea = [&](int row, int column) { return around(BoardCellRegion(anchor, row, column).Centre(), 3); };
  // Picks the tile showing `letter` where the rack reader finds it in a fresh capture.
  const auto place = [&](char letter, int row, int column) {
    ASSERT_TRUE(WatchUntil(kBoardScreen));
    GameReaders& readers = screen_->Readers();
    const std::optional<Point> tile = letter == '?' ? readers.FindRackBlank() : readers.FindRackLetter(letter);
    ASSERT_TRUE(tile.has_value()) << "no " << letter << " on the rack: " << readers.ReadRackLetters();
    ASSERT_TRUE(mouse.PlaceTile(window_, around(*tile, 4), cellArea(row, column)));
  };

  // CAT across the centre, on a double word square.
  for (const auto& [letter, column] : {std::pair{'c', 6}, {'a', 7}, {'t', 8}}) ASSERT_NO_FATAL_FAILURE(place(letter, 7, column));
  std::string before = desktop_->Title(window_);
  ASSERT_TRUE(Press(GameButton::Play, kBoardScreen));
  std::string title = NextTitle(before);
  EXPECT_NE(title.find("played CAT for 10 - you 10 : 0 opp"), std::string::npos) << title;

  // The opponent answers with TOE down from the T; the script then shows the advertisement,
  // whose button takes the game back.
  title = browser_->WaitForTitle("Practice - Marigold played TOE for 4; screen 2 shown", "", 15s);
  ASSERT_NE(title, "") << desktop_->Title(window_);
  ASSERT_TRUE(Press(GameButton::Continue, kAdvertScreen));
  title = NextTitle(title);
  EXPECT_NE(title.find("screen 2: continue"), std::string::npos) << title;

  // The board reads back as played: CAT, and TOE down from the T.
  ASSERT_TRUE(WatchUntil(kBoardScreen));
  BoardGrid board = EmptyBoard();
  screen_->Readers().ReadBoard(board);
  const auto cells = [&](int row, int column, int dRow, int dColumn, int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += static_cast<char>(board[CellIndex(row + k * dRow, column + k * dColumn)]);
    return text;
  };
  EXPECT_EQ(cells(7, 6, 0, 1, 3), "cat");
  EXPECT_EQ(cells(7, 8, 1, 0, 3), "toe");

  // A word the page does not know leaves its Play button grey, which the detector does not take
  // for the lit one; the tile stays until recalled.
  ASSERT_NO_FATAL_FAILURE(place('e', 7, 9));
  ASSERT_TRUE(WatchUntil(kBoardScreen));
  EXPECT_FALSE(screen_->Controls().FindButton(GameButton::Play).has_value());
  ASSERT_TRUE(Press(GameButton::Recall, kBoardScreen));
  title = NextTitle(title);
  EXPECT_NE(title.find("recalled 1 tile"), std::string::npos) << title;

  // The blank asks for its letter; the next key press names it, and it scores nothing.
  ASSERT_NO_FATAL_FAILURE(place('?', 7, 9));
  ASSERT_TRUE(desktop_->SetForeground(window_));
  desktop_->SendKey({'S', false});
  desktop_->SendKey({'S', true});
  title = NextTitle(title);
  EXPECT_NE(title.find("blank is S"), std::string::npos) << title;
  ASSERT_TRUE(Press(GameButton::Play, kBoardScreen));
  title = NextTitle(title);
  EXPECT_NE(title.find("played CATs for 5 - you 15 : 4 opp"), std::string::npos) << title;

  // The opponent's last word fits nowhere and the script ends the game: the end screen's
  // Rematch leads to the lobby, whose Next starts the next game.
  title = browser_->WaitForTitle("Practice - Marigold passed; game over: you won", "", 15s);
  ASSERT_NE(title, "") << desktop_->Title(window_);
  ASSERT_TRUE(Press(GameButton::Rematch, kGameOverScreen));
  title = NextTitle(title);
  ASSERT_NE(title.find("screen 3 shown"), std::string::npos) << title;
  ASSERT_TRUE(Press(GameButton::Next, kLobbyScreen));
  title = NextTitle(title);
  EXPECT_NE(title.find("game 2 started, your turn - you 0 : 0 opp"), std::string::npos) << title;
}

}  // namespace
}  // namespace tw
