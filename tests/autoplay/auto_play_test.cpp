// Auto play's step on recorded screens of the practice game: which button each screen gets, the
// end of a game with and without "always play again", a game window that goes away, and the
// player's turn running Scan, Solve and Play unless auto play is switched off meanwhile.

#include <gtest/gtest.h>

#include "autoplay/auto_play.h"
#include "play_fixture.h"

namespace tw {
namespace {

using test::FakePlayWindow;
using test::kPage;
using test::LoadScreen;
using test::Presses;
using test::Templates;

struct Watched {
  explicit Watched(const std::string& recording) : desktop(LoadScreen(recording)), screen(*desktop, Templates()) {
    EXPECT_TRUE(screen.FindGameAreaWithinCycle());
    screen.Controls().SaveAnchor();
    window.SetAutoPlay(true);
  }
  std::unique_ptr<RecordedDesktop> desktop;
  GameScreen screen;
  FakePlayWindow window{kPage};
  AutoPlayStep step{screen, window};
};

TEST(AutoPlay, EachScreenGetsItsButton) {
  struct Case {
    const char* recording;
    bool alwaysPlayAgain;
    Rect face;  // where the press must land; empty: no press
    bool stillOn;
  };
  const Case cases[] = {
      {"screen-1", true, {478, 300, 551, 333}, true},
      {"screen-2", true, {274, 339, 303, 368}, true},
      {"screen-3", true, {500, 490, 599, 527}, true},
      {"screen-4", true, {260, 516, 587, 559}, true},
      {"screen-5", true, {322, 433, 425, 466}, true},   // the next game is started
      {"screen-5", false, {}, false},                    // the game's end ends auto play
      {"screen-6", true, {360, 240, 489, 279}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.recording) + (c.alwaysPlayAgain ? " again" : " once"));
    Watched w(c.recording);
    w.desktop->ClearEvents();
    w.step.Tick(c.alwaysPlayAgain);
    w.window.PumpEvents();
    const auto presses = Presses(*w.desktop);
    if (c.face.Width() > 0) {
      ASSERT_EQ(presses.size(), 1u);
      EXPECT_TRUE(c.face.Contains(presses[0].down));
    } else {
      EXPECT_TRUE(presses.empty());
    }
    EXPECT_EQ(w.window.AutoPlayOn(), c.stillOn);
    EXPECT_TRUE(w.window.commands.empty());
  }
}

TEST(AutoPlay, TheGameWindowGoingAwaySwitchesAutoPlayOff) {
  const std::pair<const char*, void (*)(RecordedDesktop&)> cases[] = {
      {"minimised", [](RecordedDesktop& d) { d.FindWindow(kPage)->minimised = true; }},
      {"hidden", [](RecordedDesktop& d) { d.FindWindow(kPage)->visible = false; }},
      {"closed", [](RecordedDesktop& d) { d.RemoveWindow(kPage); }},
  };
  for (const auto& [what, change] : cases) {
    SCOPED_TRACE(what);
    Watched w("board-player");
    change(*w.desktop);
    w.step.Tick(true);
    w.window.PumpEvents();
    EXPECT_FALSE(w.window.AutoPlayOn());
    EXPECT_TRUE(w.window.commands.empty());
    EXPECT_EQ(w.window.stopReasons, std::vector<std::string>{kGameWindowGone});
  }
}

TEST(AutoPlay, ThePlayersTurnRunsScanSolveAndPlayUnlessSwitchedOffMeanwhile) {
  {
    Watched w("board-player");
    w.step.Tick(true);
    EXPECT_EQ(w.window.commands, (std::vector<std::string>{"scan", "solve", "play"}));
    EXPECT_FALSE(w.step.Busy());
  }
  {
    // The user switches auto play off during Scan: the window clears the busy flag.
    Watched w("board-player");
    w.window.onScan = [&] { w.step.ClearBusy(); };
    w.step.Tick(true);
    EXPECT_EQ(w.window.commands, std::vector<std::string>{"scan"});
  }
  {
    // A scan that read nothing (a rack partly out of sight): nothing is solved or played.
    Watched w("board-player");
    w.window.scanReads = false;
    w.step.Tick(true);
    EXPECT_EQ(w.window.commands, std::vector<std::string>{"scan"});
    EXPECT_FALSE(w.step.Busy());
  }
  {
    // A tick while a sequence runs only keeps the game in front.
    Watched w("board-player");
    w.window.onScan = [&] {
      w.desktop->SetForegroundWindow(0);
      w.step.Tick(true);
    };
    w.step.Tick(true);
    EXPECT_EQ(w.window.commands, (std::vector<std::string>{"scan", "solve", "play"}));
    EXPECT_EQ(w.desktop->Foreground(), kPage);
  }
}

TEST(AutoPlay, TheOpponentsTurnWaits) {
  Watched w("board-opponent");
  w.step.Tick(true);
  EXPECT_TRUE(w.window.commands.empty());
  EXPECT_EQ(w.window.statuses, std::vector<std::string>{kOpponentsTurn});
  EXPECT_TRUE(Presses(*w.desktop).empty());
}

}  // namespace
}  // namespace tw
