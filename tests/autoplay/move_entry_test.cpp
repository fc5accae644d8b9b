// The Play command on recorded screens of the practice game, read back from the input log and
// the fake clock: which rack tile each drag picks and on which cell it drops, the blank's letter,
// the check of the laid tiles, the play and recall buttons, the next row of the list, and the
// ways a play stops.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/move_entry.h"
#include "autoplay/game_watch.h"
#include "play_fixture.h"
#include "recognition/game_layout.h"

namespace tw {
namespace {

using test::FakePlayWindow;
using test::kPage;
using test::LoadScreen;
using test::MakePlay;
using test::Presses;
using test::Templates;

constexpr Point kAnchor{845, 595};
// The practice page's button faces (the window lies at the screen's corner).
constexpr Rect kPlayFace{652, 531, 706, 564};
constexpr Rect kRecallFace{138, 529, 175, 566};
constexpr Rect kListFace{18, 532, 50, 563};

int Count(const RecordedDesktop& desktop, RecordedEvent::Kind kind) {
  return static_cast<int>(std::count_if(desktop.Events().begin(), desktop.Events().end(),
                                        [&](const RecordedEvent& e) { return e.kind == kind; }));
}

int LeftUps(const RecordedDesktop& desktop) {
  return static_cast<int>(std::count_if(desktop.Events().begin(), desktop.Events().end(), [](const RecordedEvent& e) {
    return e.kind == RecordedEvent::Mouse && e.mouse.kind == MouseInput::LeftUp;
  }));
}

// The game screen as the watch leaves it: the area found.
struct Game {
  explicit Game(const std::string& recording) : desktop(LoadScreen(recording)), screen(*desktop, Templates()) {
    EXPECT_TRUE(screen.FindGameArea());
    // The zoom reset that follows a newly found game, out of the way.
    desktop->Sleep(3000);
    EXPECT_TRUE(screen.FindGameArea());
    EXPECT_FALSE(screen.Window().ZoomResetPending());
    desktop->ClearEvents();
  }
  std::unique_ptr<RecordedDesktop> desktop;
  GameScreen screen;
  FakePlayWindow window{kPage};
  MoveEntry entry{screen, window};
};

TEST(MoveEntry, CellsLoseAPixelAfterEveryFourthColumn) {
  EXPECT_EQ(CellPoint(kAnchor, 0, 3).x, 845 + 90);
  EXPECT_EQ(CellPoint(kAnchor, 0, 4).x, 845 + 120 - 1);
  EXPECT_EQ(CellPoint(kAnchor, 8, 0).y, 595 + 240 - 2);
  // The drop point lies inside the cell the scan reads.
  for (int r = 0; r < 15; r += 7)
    for (int c = 0; c < 15; c += 3) {
      const Rect cell = BoardCellRegion(kAnchor, r, c), drop = DropRect(kAnchor, r, c);
      EXPECT_TRUE(cell.Contains({drop.left, drop.top}) && cell.Contains({drop.right, drop.bottom})) << r << "," << c;
    }
}

TEST(MoveEntry, APlayDownIsDraggedTileByTileCheckedAndSent) {
  Game game("board-player");  // rack q u i l t s ?
  const auto laid = LoadScreen("board-move");  // QUILTS laid down column 11 from row 2, Play lit
  game.window.plays = {MakePlay(2, 11, Down, "      ", "quilts")};
  game.window.Select(0);
  // The game shows the tiles on the board once all six have been dropped.
  ASSERT_TRUE(game.desktop->AddFrame(laid->Screen(), FrameTrigger::AfterReleases(6)));
  game.entry.Play(kAnchor, {});

  const auto presses = Presses(*game.desktop);
  ASSERT_EQ(presses.size(), 7u);
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(RackSlotRegion(kAnchor, k).Contains(presses[k].down));
    EXPECT_TRUE(DropRect(kAnchor, 2 + k, 11).Contains(presses[k].up));
    if (k > 0) {
      EXPECT_GE(presses[k].downTime - presses[k - 1].upTime, 500u);  // ClickDelay
    }
  }
  // The play button, pressed and slid.
  EXPECT_TRUE(kPlayFace.Contains(presses[6].down));
  EXPECT_EQ(presses[6].up.x - presses[6].down.x, 15);
  EXPECT_EQ(Count(*game.desktop, RecordedEvent::Key), 0);
  EXPECT_EQ(game.window.statuses, (std::vector<std::string>{kPlaying, kMonitoringGame}));
  EXPECT_EQ(game.window.finished, std::vector<int>{0});
  EXPECT_EQ(game.window.raises, 0);  // the window stays on top by itself
  EXPECT_EQ(game.window.made, std::vector<std::string>{"quilts"});
  EXPECT_TRUE(game.window.refused.empty());
}

TEST(MoveEntry, ABlankIsNamedAndATileThatDoesNotShowIsRecalledRetriedOnceAndReported) {
  Game game("board-player");
  game.window.SetAutoPlay(true);
  // Across row 13 from column 3, a blank as T; the screen never shows the tiles.
  game.window.plays = {MakePlay(13, 3, Across, "    ", "sTil")};
  game.window.Select(0);
  game.entry.Play(kAnchor, {.clickDelay = 500, .alwaysOnTop = false});

  const auto presses = Presses(*game.desktop);
  ASSERT_EQ(presses.size(), 10u);  // four drags and Recall, twice
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < 4; ++k) {
      const auto& drag = presses[pass * 5 + k];
      EXPECT_TRUE(DropRect(kAnchor, 13, 3 + k).Contains(drag.up)) << pass << "," << k;
    }
    EXPECT_TRUE(RackSlotRegion(kAnchor, 6).Contains(presses[pass * 5 + 1].down));  // the blank
    EXPECT_TRUE(kRecallFace.Contains(presses[pass * 5 + 4].down));
  }
  EXPECT_EQ(DropRect(kAnchor, 13, 4).left - DropRect(kAnchor, 13, 3).left, 29);

  // The blank's letter: one key down and up, after the drop and the waits that follow it.
  std::vector<RecordedEvent> keys;
  for (const RecordedEvent& e : game.desktop->Events())
    if (e.kind == RecordedEvent::Key) keys.push_back(e);
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].key, (KeyInput{'T', false}));
  EXPECT_EQ(keys[1].key, (KeyInput{'T', true}));
  EXPECT_GE(keys[0].time - presses[1].upTime, 250u);
  EXPECT_LT(keys[0].time, presses[2].downTime);

  // The switch-off is handled before the text is shown, so the window's idle text cannot
  // replace it afterwards.
  game.window.PumpEvents();
  EXPECT_FALSE(game.window.AutoPlayOn());
  EXPECT_EQ(game.window.statuses.back(), " The tile for row 14, column 4 did not land on its cell, autoplay is stopped");
  EXPECT_EQ(game.window.autoPlayPresses, 1);
  EXPECT_EQ(game.window.raises, 1);  // not always on top: raised once at the end
}

TEST(MoveEntry, ARefusedWordTriesTheNextRowAndTheLastOneStopsAutoPlayWithoutAPass) {
  Game game("board-player");
  // The game shows the word's tiles already (they pass the check), but its Play button is grey:
  // the word is refused.
  ASSERT_FALSE(game.screen.Controls().FindButton(GameButton::Play).has_value());
  game.window.SetAutoPlay(true);
  game.window.plays = {MakePlay(11, 7, Across, "    e", "quite"), MakePlay(11, 7, Across, "    e", "quite")};
  game.window.Select(0);
  game.entry.Play(kAnchor, {});

  const auto presses = Presses(*game.desktop);
  ASSERT_EQ(presses.size(), 10u);  // four tiles and Recall for each row, and no pass
  EXPECT_TRUE(kRecallFace.Contains(presses[4].down));
  EXPECT_TRUE(kRecallFace.Contains(presses[9].down));
  for (const auto& press : presses) EXPECT_FALSE(kListFace.Contains(press.down)) << "the game's pass was pressed";
  EXPECT_EQ(game.window.Selected(), -1);
  EXPECT_EQ(game.window.finished, std::vector<int>{1});
  game.window.PumpEvents();
  EXPECT_EQ(game.window.statuses.back(), kPlaysExhausted);
  EXPECT_EQ(game.window.autoPlayPresses, 1);
  EXPECT_EQ(game.window.refused, (std::vector<std::string>{"quite", "quite"}));
  EXPECT_TRUE(game.window.made.empty());
  EXPECT_EQ(game.window.stopReasons, std::vector<std::string>{kPlaysExhausted});
}

TEST(MoveEntry, TheUserTakingTheMouseStopsEverythingAndSwitchesAutoPlayOff) {
  Game game("board-player");
  game.window.SetAutoPlay(true);
  game.window.plays = {MakePlay(2, 11, Down, "      ", "quilts")};
  game.window.Select(0);
  const Point start = game.desktop->CursorPos();
  // Once the first drag has put the cursor back, the user moves it 26 pixels.
  game.desktop->SetSleepHook([&](uint32_t) {
    const auto& events = game.desktop->Events();
    if (LeftUps(*game.desktop) == 1 && events.back().kind == RecordedEvent::Mouse &&
        events.back().mouse.kind == MouseInput::Move)
      game.desktop->SetCursor({start.x + 26, start.y});
  });
  game.entry.Play(kAnchor, {});

  EXPECT_EQ(Presses(*game.desktop).size(), 1u);
  EXPECT_EQ(game.window.autoPlayPresses, 1);
  game.window.PumpEvents();
  EXPECT_FALSE(game.window.AutoPlayOn());
  // Said, not only done: the tile already dropped is left on the game's board.
  const std::string why = std::string(kMouseMoved) + kAutoPlayStopped;
  EXPECT_EQ(game.window.statuses.back(), why);
  EXPECT_EQ(game.window.stopReasons, std::vector<std::string>{why});
}

// The user takes the mouse a few tens of milliseconds into a drag and moves it far away: the tile
// is let go where the pointer is, the pointer is not taken back, nothing more is dragged or
// pressed, and auto play stops saying why.
TEST(MoveEntry, AUserWhoTakesTheMouseDuringADragKeepsItAndAutoPlayStopsSayingWhy) {
  for (const uint32_t after : {30u, 50u}) {
    for (const bool autoPlay : {true, false}) {
      SCOPED_TRACE(std::to_string(after) + " ms after the press, auto play " + (autoPlay ? "on" : "off"));
      Game game("board-player");
      game.window.SetAutoPlay(autoPlay);
      game.window.plays = {MakePlay(2, 11, Down, "      ", "quilts")};
      game.window.Select(0);
      std::optional<uint32_t> pressed;
      std::optional<Point> taken;
      std::size_t eventsBefore = 0;
      game.desktop->SetSleepHook([&](uint32_t now) {
        const auto& events = game.desktop->Events();
        if (!pressed && !events.empty() && events.back().kind == RecordedEvent::Mouse &&
            events.back().mouse.kind == MouseInput::LeftDown)
          pressed = events.back().time;
        if (pressed && !taken && now - *pressed >= after) {
          const Point at = game.desktop->CursorPos();
          taken = Point{at.x > 600 ? at.x - 600 : at.x + 600, at.y};
          game.desktop->SetCursor(*taken);
          eventsBefore = events.size();
        }
      });
      game.entry.Play(kAnchor, {});

      ASSERT_TRUE(taken);
      std::vector<MouseInput::Kind> afterwards;
      for (std::size_t i = eventsBefore; i < game.desktop->Events().size(); ++i)
        if (game.desktop->Events()[i].kind == RecordedEvent::Mouse) afterwards.push_back(game.desktop->Events()[i].mouse.kind);
      EXPECT_EQ(afterwards, std::vector<MouseInput::Kind>{MouseInput::LeftUp});
      EXPECT_EQ(game.desktop->CursorPos(), *taken);
      EXPECT_EQ(LeftUps(*game.desktop), 1);
      game.window.PumpEvents();
      EXPECT_FALSE(game.window.AutoPlayOn());
      EXPECT_EQ(game.window.autoPlayPresses, autoPlay ? 1 : 0);
      EXPECT_EQ(game.window.statuses.back(), std::string(kMouseTaken) + (autoPlay ? kAutoPlayStopped : ""));
    }
  }
}

TEST(MoveEntry, NothingIsSentToAGameThatCannotBeBroughtToTheFrontAndThePlaySaysSo) {
  struct Case {
    const char* name;
    bool locked;  // the system refuses every request to come to the front
  };
  for (const Case& c : {Case{"another program keeps taking the front", false}, Case{"foreground lock", true}}) {
    SCOPED_TRACE(c.name);
    Game game("board-player");
    game.window.SetAutoPlay(true);
    game.window.plays = {MakePlay(2, 11, Down, "      ", "quilts")};
    game.window.Select(0);
    game.desktop->SetForegroundWindow(0);
    if (c.locked) game.desktop->SetForegroundLocked(true);
    else game.desktop->SetSleepHook([&](uint32_t) { game.desktop->SetForegroundWindow(0); });
    game.entry.Play(kAnchor, {});
    EXPECT_EQ(Count(*game.desktop, RecordedEvent::Mouse), 0);
    EXPECT_EQ(Count(*game.desktop, RecordedEvent::Key), 0);
    EXPECT_GE(Count(*game.desktop, RecordedEvent::Foreground), 2);  // it asked for the front, and again
    EXPECT_EQ(game.window.statuses.back(), std::string(kGameNotInFront) + kAutoPlayStopped);
    EXPECT_EQ(game.window.autoPlayPresses, 1);
  }
}

TEST(MoveEntry, MouseInputTheSystemRefusesStopsThePlayWithoutAPressAndSaysWhy) {
  Game game("board-player");
  game.window.SetAutoPlay(true);
  game.window.plays = {MakePlay(2, 11, Down, "      ", "quilts")};
  game.window.Select(0);
  game.desktop->SetInputRefused(true);
  game.entry.Play(kAnchor, {});
  const auto& events = game.desktop->Events();
  EXPECT_GE(Count(*game.desktop, RecordedEvent::Mouse), 1);  // the first move was tried
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const RecordedEvent& e) {
                            return e.kind == RecordedEvent::Mouse && e.mouse.kind == MouseInput::LeftDown;
                          }),
            0);
  EXPECT_EQ(game.window.statuses.back(), std::string(kInputRefused) + kAutoPlayStopped);
  EXPECT_EQ(game.window.autoPlayPresses, 1);
}

TEST(MoveEntry, APlayWhoseTilesAreNotOnTheRackGivesUpAfterAFewPasses) {
  for (const auto& [pattern, word] : {std::pair{"   ", "zzz"}, {"cat", "cat"}}) {  // missing tiles; no new tile
    SCOPED_TRACE(word);
    Game game("board-player");
    game.window.SetAutoPlay(true);
    game.window.plays = {MakePlay(0, 0, Across, pattern, word)};
    game.window.Select(0);
    game.entry.Play(kAnchor, {});
    EXPECT_EQ(Count(*game.desktop, RecordedEvent::Mouse), 0);
    EXPECT_EQ(game.window.statuses.back(), std::string(kNothingPlaced) + kAutoPlayStopped);
    EXPECT_EQ(game.window.autoPlayPresses, 1);
  }
  // The user's own PLAY gives up with the same text, without a word about auto play.
  Game game("board-player");
  game.window.plays = {MakePlay(0, 0, Across, "   ", "zzz")};
  game.window.Select(0);
  game.entry.Play(kAnchor, {});
  EXPECT_EQ(game.window.statuses.back(), kNothingPlaced);
}

// No play to make (the list gives none for the rack): nothing is pressed, not even the game's
// pass, and auto play stops saying why, in the status line and in its log.
TEST(MoveEntry, WithoutASelectedPlayNothingIsPressedAndAutoPlayStopsSayingWhy) {
  for (const bool autoPlay : {false, true}) {
    Game game("board-player");
    game.window.SetAutoPlay(autoPlay);
    game.entry.Play(kAnchor, {});
    EXPECT_TRUE(Presses(*game.desktop).empty()) << "auto play " << autoPlay;
    const std::string stopped = std::string(kNoPlayFound) + kAutoPlayStopped;
    EXPECT_EQ(game.window.statuses.back(), autoPlay ? stopped : std::string(kMonitoringGame));
    EXPECT_EQ(game.window.stopReasons, autoPlay ? std::vector<std::string>{stopped} : std::vector<std::string>{});
    EXPECT_EQ(game.window.AutoPlayOn(), false);
  }
}

TEST(MoveEntry, AClosedGameIsReported) {
  Game game("board-player");
  game.desktop->RemoveWindow(kPage);
  game.window.plays = {MakePlay(2, 11, Down, "      ", "quilts")};
  game.window.Select(0);
  game.entry.Play(kAnchor, {});
  EXPECT_EQ(game.window.statuses.front(), kGameClosed);
  EXPECT_EQ(Count(*game.desktop, RecordedEvent::Mouse), 0);
}

TEST(MoveEntry, TheMouseCountsAsTakenBeyondTwentyFivePixels) {
  Game game("board-player");
  const Point start = game.desktop->CursorPos();
  const std::pair<Point, bool> cases[] = {
      {{25, 0}, false}, {{0, -25}, false}, {{26, 0}, true}, {{0, -26}, true}, {{-26, 26}, true}};
  for (const auto& [move, taken] : cases) {
    game.desktop->SetCursor({start.x + move.x, start.y + move.y});
    EXPECT_EQ(game.entry.UserInterrupted(start), taken) << move.x << "," << move.y;
  }
  game.desktop->SetCursor(start);
  game.desktop->RemoveWindow(kPage);
  ASSERT_FALSE(game.screen.FindGameArea());
  EXPECT_TRUE(game.entry.UserInterrupted(start));
  EXPECT_EQ(game.window.autoPlayPresses, 0);  // auto play was off
}

TEST(MoveEntry, OnlyLettersAreTypedAndOnlyIntoTheGameInFront) {
  Game game("board-player");
  game.entry.TypeLetters(kPage, "e?X1");
  std::vector<KeyInput> keys;
  for (const RecordedEvent& e : game.desktop->Events())
    if (e.kind == RecordedEvent::Key) keys.push_back(e.key);
  EXPECT_EQ(keys, (std::vector<KeyInput>{{'E', false}, {'E', true}, {'X', false}, {'X', true}}));
  game.desktop->ClearEvents();
  game.desktop->SetForegroundWindow(0);
  game.entry.TypeLetters(kPage, "abc");
  EXPECT_EQ(Count(*game.desktop, RecordedEvent::Key), 0);
}

}  // namespace
}  // namespace tw
