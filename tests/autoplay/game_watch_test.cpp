// The game watch on the recording of the practice game's board screen: the texts it shows as the
// game is found, hidden and closed, the status-refresh flag, and the game list's entry rules.

#include "autoplay/game_watch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/recorded/recorded_desktop.h"

namespace tw {
namespace {

using ::testing::ElementsAreArray;

// The recorded board screen on the player's turn; TW_TEST_DATA comes from the build.
const std::filesystem::path kBoardRecording = std::filesystem::path(TW_TEST_DATA) / "screens/board-player.json";
// The game window's id in that recording; CloseGame removes this window.
constexpr WindowId kGame = 2097154;
// Where the controls' anchor lies in that recording once the area is found.
constexpr Point kBoardAnchor{845, 595};

// Keeps each status shown and counts list refreshes, so a case can compare them with what it
// expects.
class FakeWindow : public WatchWindow {
 public:
  void ShowStatus(const std::string& text) override { statuses.push_back(text); }
  void RefreshGameList() override { ++refreshes; }
  std::vector<std::string> statuses;
  int refreshes = 0;
};

// What happens before each tick; the watch ticks after every Tick step.
enum class Step { Tick, TickInAutoPlay, HideGame, ShowGame, CloseGame, WaitForZoomReset };

// One scripted run: steps applied in order, then the statuses expected in order, the refresh
// count, and whether a status refresh is still pending.
struct WatchCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> statuses;
  int refreshes;
  bool refreshPending;  // "Monitoring game..." still to be shown when the area is next found
};

class GameWatchTest : public ::testing::Test {
 protected:
  // A failed load still reports a failure but leaves an empty desktop, so the fixture builds. The
  // board image is kept for ShowGame to restore. The order matters: screen_ is built on desktop_
  // and templates_, and watch_ on screen_ and window_.
  GameWatchTest() {
    std::string error;
    desktop_ = RecordedDesktop::Load(kBoardRecording, &error);
    if (!desktop_) {
      ADD_FAILURE() << error;
      desktop_ = std::make_unique<RecordedDesktop>();
    }
    board_ = desktop_->Screen();
    templates_ = std::make_unique<TemplateLibrary>(TW_SOURCE_DIR "/resources/templates");
    screen_ = std::make_unique<GameScreen>(*desktop_, *templates_);
    watch_ = std::make_unique<GameWatch>(*screen_, window_);
  }

  // Only the two tick steps tick the watch; the other steps change the desktop for the next tick.
  void Run(Step step) {
    switch (step) {
      case Step::Tick: watch_->Tick(false); break;
      case Step::TickInAutoPlay: watch_->Tick(true); break;
      // The window stays, but nothing of the game can be seen in it.
      case Step::HideGame: desktop_->SetScreen(Image(1280, 1024)); break;
      case Step::ShowGame: desktop_->SetScreen(board_); break;
      case Step::CloseGame: desktop_->RemoveWindow(kGame); break;
      // The browser's zoom is reset once its window has been in front for three seconds.
      case Step::WaitForZoomReset: desktop_->SetTickCount(desktop_->TickCount() + 3000); break;
    }
  }

  std::unique_ptr<RecordedDesktop> desktop_;
  Image board_;
  std::unique_ptr<TemplateLibrary> templates_;
  std::unique_ptr<GameScreen> screen_;
  FakeWindow window_;
  std::unique_ptr<GameWatch> watch_;
};

class GameWatchTicks : public GameWatchTest, public ::testing::WithParamInterface<WatchCase> {};

// GoogleTest builds a fresh fixture for each parameter, so every case starts from the loaded
// recording.
TEST_P(GameWatchTicks, ShowWhatTheWatchSees) {
  const WatchCase& c = GetParam();
  for (const Step step : c.steps) Run(step);
  EXPECT_THAT(window_.statuses, ElementsAreArray(c.statuses));
  EXPECT_EQ(window_.refreshes, c.refreshes);
  EXPECT_EQ(watch_->StatusRefreshPending(), c.refreshPending);
}

using enum Step;
// kSearchingAfterZoom under the name the cases use: shown while the zoom reset waits, and followed
// by kSearching once WaitForZoomReset has passed.
const std::string kLowerSearching = kSearchingAfterZoom;

// Each tick that finds the area refreshes the list, in auto play too, while a missing window or
// area adds none: four found ticks in the last case give 4. Found ticks show kMonitoringGame once
// per finding, a missing window repeats kGameNotFound on every tick, and ticks in auto play leave
// the status alone and keep the refresh pending.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameWatchTicks,
    ::testing::Values(
        WatchCase{"FoundMonitoringShownOnceNotOnEveryTick", {Tick, Tick, Tick}, {kMonitoringGame}, 3, false},
        WatchCase{"FoundInAutoPlayListKeptStatusLeftAlone", {TickInAutoPlay, TickInAutoPlay}, {}, 2, true},
        WatchCase{"AutoPlaySwitchedOffMonitoringShownNext", {TickInAutoPlay, Tick, Tick}, {kMonitoringGame}, 3, false},
        WatchCase{"NoWindowGameNotFoundOnEveryTick", {CloseGame, Tick, Tick}, {kGameNotFound, kGameNotFound}, 0, true},
        WatchCase{"ClosedInAutoPlayStillSaysNotFound", {Tick, CloseGame, TickInAutoPlay}, {kMonitoringGame, kGameNotFound}, 1, true},
        WatchCase{"NoAreaWhileZoomResetWaitsLowerCase", {HideGame, Tick}, {kLowerSearching}, 0, true},
        WatchCase{"NoAreaAfterZoomResetCapitalised", {HideGame, Tick, WaitForZoomReset, Tick}, {kLowerSearching, kSearching}, 0, true},
        WatchCase{"LostAndFoundAgainMonitoringShownAgain",
                  {Tick, Tick, HideGame, Tick, ShowGame, Tick, Tick},
                  {kMonitoringGame, kLowerSearching, kMonitoringGame}, 4, false}),
    [](const ::testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

// The anchor starts unset at (-1, -1); the first found area binds the screen to kGame and stores
// kBoardAnchor.
TEST_F(GameWatchTest, AFoundAreaIsSavedForTheTurnTest) {
  EXPECT_EQ(screen_->Controls().SavedAnchor(), (Point{-1, -1}));
  watch_->Tick(false);
  EXPECT_EQ(screen_->Window().Id(), kGame);
  EXPECT_EQ(screen_->Controls().SavedAnchor(), kBoardAnchor);
  // A miss keeps the saved anchor; only a found area replaces it.
  Run(HideGame);
  watch_->Tick(false);
  EXPECT_FALSE(screen_->HasGameArea());
  EXPECT_EQ(screen_->Controls().SavedAnchor(), kBoardAnchor);
}

TEST_F(GameWatchTest, TheGameListNamesTheWindowByItsTitle) {
  // Window 0 gives the fixed entry for no games.
  EXPECT_EQ(GameListEntry(*desktop_, kGame), "Practice - game 1 started, your turn - you 96 : 88 opp");
  EXPECT_EQ(GameListEntry(*desktop_, 0), "NO GAMES FOUND");
}

struct SelectionCase {
  const char* name;
  std::string entry;
  // 0 where no window is expected.
  WindowId window;
};

class GameListSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(GameListSelectionTest, TakesTheWindowBetweenTheBrackets) {
  EXPECT_EQ(GameListSelection(GetParam().entry), GetParam().window);
}

// As these cases pin down, the entry is split at brackets with empty pieces dropped, and only the
// second piece counts. Its leading digits give the window, or 0 if it has none. Only the first 299
// characters are read: 294 x's and " [77]" make 299 and still yield 77, while 297 x's do not.
INSTANTIATE_TEST_SUITE_P(
    Entries, GameListSelectionTest,
    ::testing::Values(SelectionCase{"TitleThenWindow", "Scrabble - Pogo [4711]", 4711},
                      SelectionCase{"OnlyTheSecondPieceCounts", "Practice [12] and [34]", 12},
                      SelectionCase{"LeadingDigitsOnly", "Practice [12ab]", 12},
                      SelectionCase{"NoBrackets", "Practice - game 1", 0},
                      SelectionCase{"NoGamesFound", "NO GAMES FOUND", 0},
                      SelectionCase{"EmptyText", "", 0},
                      // Empty pieces are dropped, so the window is the first piece here.
                      SelectionCase{"WindowFirst", "[4711] Scrabble", 0},
                      SelectionCase{"SecondPieceWithoutDigits", "Scrabble [beta] - Chromium", 0},
                      SelectionCase{"NineDigitWindow", "Chromium [536870911]", 536870911},
                      SelectionCase{"WithinTheFirst299Characters", std::string(294, 'x') + " [77]", 77},
                      SelectionCase{"PastThe299thCharacter", std::string(297, 'x') + " [77]", 0}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw
