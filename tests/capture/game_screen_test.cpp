// GameScreen's rules on recorded desktops: which windows may show the game and which one is
// kept, the cold search's cycle and what ends a found area, the extra checks of two screens, the
// browser upkeep, the button detectors, the turn test on the fake clock, and the rack and cell
// readers' edge cases.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capture/game_screen.h"
#include "platform/recorded/recorded_desktop.h"
#include "recognition/game_layout.h"

namespace tw {
namespace {

const TemplateLibrary& Templates() {
  static const TemplateLibrary templates(TW_SOURCE_DIR "/resources/templates");
  return templates;
}

// The practice page's window in every recording.
constexpr WindowId kPage = 2097154;

std::unique_ptr<RecordedDesktop> LoadScreen(const std::string& name) {
  std::string error;
  auto desktop = RecordedDesktop::Load(std::filesystem::path(TW_TEST_DATA) / "screens" / (name + ".json"), &error);
  EXPECT_NE(desktop, nullptr) << error;
  return desktop;
}

// Paints `picture` onto the recorded screen with its top-left corner at `at`.
void Paint(RecordedDesktop& desktop, const Image& picture, Point at) {
  Image screen = desktop.Screen();
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) screen.SetPixel(at.x + x, at.y + y, picture.Pixel(x, y));
  desktop.SetScreen(std::move(screen));
}

void Fill(RecordedDesktop& desktop, const Rect& area, Colour colour) {
  Paint(desktop, Image(area.Width(), area.Height(), colour), {area.left, area.top});
}

RecordedWindow Window(WindowId id, std::string className, std::string title, Rect rect) {
  RecordedWindow window;
  window.id = id;
  window.className = std::move(className);
  window.title = std::move(title);
  window.rect = rect;
  return window;
}

// ---- Windows ----------------------------------------------------------------------------------

TEST(GameWindow, OnlyLargeVisibleTitledProgramWindowsAreCandidates) {
  struct Case {
    const char* what;
    std::function<void(RecordedWindow&)> change;
    bool candidate;
  };
  const Case cases[] = {
      {"451 x 401", [](RecordedWindow& w) { w.rect = RectFromExtent(5, 5, 451, 401); }, true},
      {"450 wide", [](RecordedWindow& w) { w.rect = RectFromExtent(5, 5, 450, 500); }, false},
      {"400 high", [](RecordedWindow& w) { w.rect = RectFromExtent(5, 5, 500, 400); }, false},
      {"no title", [](RecordedWindow& w) { w.title.clear(); }, false},
      {"hidden", [](RecordedWindow& w) { w.visible = false; }, false},
      {"minimised", [](RecordedWindow& w) { w.minimised = true; }, false},
      {"Button inside the class", [](RecordedWindow& w) { w.className = "MyButtonHost"; }, false},
      {"button in lower case", [](RecordedWindow& w) { w.className = "mybuttonhost"; }, true},
      {"a WindowsForms10 class", [](RecordedWindow& w) { w.className = "WindowsForms10.Window.8"; }, false},
      {"a panel", [](RecordedWindow& w) { w.desktopPart = true; }, false},
      {"one of our own", [](RecordedWindow& w) { w.own = true; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordedDesktop desktop;
    RecordedWindow window = Window(10, "x.Chromium", "t", RectFromExtent(5, 5, 900, 700));
    c.change(window);
    desktop.AddWindow(window);
    GameScreen screen(desktop, Templates());
    std::vector<WindowId> found{99};  // appended to, never cleared
    EXPECT_EQ(screen.Window().EnumerateCandidates(found), c.candidate ? 2u : 1u);
    EXPECT_EQ(screen.FindGameWindow(), c.candidate);
    EXPECT_EQ(screen.Window().Id(), c.candidate ? 10u : 0u);
  }
}

TEST(GameWindow, TheOwnMainWindowIsPassedOverForTheNextCandidate) {
  RecordedDesktop desktop;
  desktop.AddWindow(Window(10, "main.Dialog", "assistant", RectFromExtent(0, 0, 600, 500)));
  desktop.AddWindow(Window(11, "x.Chromium", "game", RectFromExtent(0, 0, 900, 700)));
  GameScreen screen(desktop, Templates());
  screen.Window().SetOwnMainWindow(10);
  ASSERT_TRUE(screen.FindGameWindow());
  EXPECT_EQ(screen.Window().Id(), 11u);
}

TEST(GameWindow, ConfirmedOnceTheAnchorIsKnownAndKeptWhileItLasts) {
  auto desktop = LoadScreen("board-player");
  GameScreen screen(*desktop, Templates());
  ASSERT_TRUE(screen.FindGameAreaWithinCycle());
  EXPECT_EQ(screen.Window().ConfirmedId(), 0u);  // taken on trust before the anchor was known
  ASSERT_TRUE(screen.FindGameArea());
  EXPECT_EQ(screen.Window().ConfirmedId(), kPage);

  // A larger window on top does not take the game's place while the confirmed one lasts.
  // (Windows are added below the others: the page goes back in under the new one.)
  const RecordedWindow page = *desktop->FindWindow(kPage);
  desktop->RemoveWindow(kPage);
  desktop->AddWindow(Window(50, "y.Editor", "notes", RectFromExtent(0, 0, 1000, 800)));
  desktop->AddWindow(page);
  ASSERT_EQ(desktop->Windows().front(), 50u);
  ASSERT_TRUE(screen.FindGameWindow());
  EXPECT_EQ(screen.Window().Id(), kPage);
}

TEST(GameWindow, AWindowOverTheAnchorPointDropsTheGameUntilItMoves) {
  auto desktop = LoadScreen("board-covered");
  GameScreen screen(*desktop, Templates());
  ASSERT_TRUE(screen.FindGameAreaWithinCycle());
  const Point anchor = screen.Area().Anchor();
  // The recording's other program sits over the Play button; move it over the anchor point.
  WindowId cover = 0;
  for (WindowId id : desktop->Windows())
    if (id != kPage) cover = id;
  ASSERT_NE(cover, 0u);
  RecordedWindow* other = desktop->FindWindow(cover);
  const Rect before = other->rect;
  other->rect = RectFromExtent(anchor.x - 100, anchor.y - 100, 300, 160);

  // Not yet confirmed (the anchor was found in this window's picture, taken on trust), so its
  // anchor point is checked now, and it belongs to the other program.
  EXPECT_FALSE(screen.FindGameArea());
  EXPECT_EQ(screen.Window().Id(), 0u);
  EXPECT_EQ(screen.Area().Anchor(), (Point{0, 0}));
  EXPECT_FALSE(screen.HasGameArea());

  other->rect = before;
  ASSERT_TRUE(screen.FindGameAreaWithinCycle());
  ASSERT_TRUE(screen.FindGameArea());
  EXPECT_EQ(screen.Window().ConfirmedId(), kPage);
}

TEST(GameWindow, AConfirmedWindowThatGoesAwayIsDroppedAndNoOtherTakenWhileTheAnchorIsKnown) {
  auto desktop = LoadScreen("board-player");
  GameScreen screen(*desktop, Templates());
  ASSERT_TRUE(screen.FindGameAreaWithinCycle());
  ASSERT_TRUE(screen.FindGameArea());
  ASSERT_EQ(screen.Window().ConfirmedId(), kPage);

  // The game is minimised; another browser window qualifies, but the known anchor's point is not
  // its own (it lies on the desktop, outside it).
  desktop->FindWindow(kPage)->minimised = true;
  desktop->AddWindow(Window(30, "x.Chromium", "other", RectFromExtent(900, 0, 460, 420)));
  EXPECT_FALSE(screen.FindGameWindow());
  EXPECT_EQ(screen.Window().Id(), 0u);
  EXPECT_EQ(screen.Window().ConfirmedId(), 0u);
  // The failed search clears the anchor: the next one takes the other window on trust.
  EXPECT_FALSE(screen.FindGameArea());
  EXPECT_TRUE(screen.FindGameWindow());
  EXPECT_EQ(screen.Window().Id(), 30u);
}

TEST(GameWindow, BrowserKindsFromWindowsAndX11ClassNames) {
  const std::pair<const char*, BrowserKind> cases[] = {
      {"IEFrame", BrowserKind::InternetExplorer},
      {"Chrome_WidgetWin_1", BrowserKind::Chrome},
      {"MozillaWindowClass", BrowserKind::Firefox},
      {"work_main_practice_index.html.Chromium", BrowserKind::Chrome},
      {"chromium (/tmp/profile).Chromium", BrowserKind::Chrome},
      {"google-chrome.Google-chrome", BrowserKind::Chrome},
      {"Navigator.firefox-esr", BrowserKind::Firefox},
      {"Navigator.Firefox", BrowserKind::Firefox},
      {"xterm.XTerm", BrowserKind::None},
      {"chrome_widgetwin_1", BrowserKind::None},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(BrowserKindOf(name), kind) << name;
}

TEST(GameWindow, ChildWindowByClassSearchesEveryLevel) {
  RecordedDesktop desktop;
  RecordedWindow frame = Window(10, "Chrome_WidgetWin_1", "t", RectFromExtent(0, 0, 900, 700));
  frame.children = {11};
  RecordedWindow middle = Window(11, "Intermediate", "", RectFromExtent(0, 0, 900, 700));
  middle.parent = 10;
  middle.children = {12};
  RecordedWindow page = Window(12, "Chrome_RenderWidgetHostHWND", "", RectFromExtent(0, 80, 900, 620));
  page.parent = 11;
  for (const RecordedWindow& w : {frame, middle, page}) desktop.AddWindow(w);
  EXPECT_EQ(FindChildWindowByClass(desktop, 10, {"chrome_renderwidgethosthwnd"}, {}, false), 12u);
  EXPECT_EQ(FindChildWindowByClass(desktop, 10, {"chrome_renderwidgethosthwnd"}, {}, true), 0u);
  EXPECT_EQ(FindChildWindowByClass(desktop, 10, {"Chrome"}, {"Host"}, true), 0u);
}

// ---- The area search ----------------------------------------------------------------------------

TEST(AreaSearch, StepRectanglesCoverTheWindow) {
  const Size window{848, 600};
  const Point last{100, 200};
  const std::pair<int, Rect> cases[] = {
      {1, {0, 0, 424, 300}},   {2, {424, 0, 848, 300}},   {3, {0, 300, 424, 600}},
      {4, {424, 300, 848, 600}}, {5, {394, 0, 454, 600}}, {6, {0, 270, 848, 330}},
      {7, {75, 175, 125, 225}},
  };
  for (const auto& [step, rect] : cases) EXPECT_EQ(SearchStepRect(step, window, last), rect) << step;
  EXPECT_EQ(SearchStepRect(1, {849, 601}, last), (Rect{0, 0, 424, 300}));  // halves truncate
}

TEST(AreaSearch, AColdSearchCyclesSixStepsAndStepsFiveAndSixAlwaysMiss) {
  // Screen 4's template lies in the top-right quadrant: only step 2 finds it.
  auto desktop = LoadScreen("screen-4");
  GameScreen screen(*desktop, Templates());
  EXPECT_FALSE(screen.FindGameArea());
  EXPECT_EQ(screen.Area().SearchStep(), 1);
  EXPECT_TRUE(screen.FindGameArea());
  EXPECT_EQ(screen.Area().SearchStep(), 2);
  EXPECT_EQ(screen.Area().ScreenKind(), kStillThereScreen);

  // Once found, the area is checked around its last hit; a window one pixel wider loses it at
  // once: the same search looks in the step-1 quadrant instead, and misses.
  EXPECT_TRUE(screen.FindGameArea());
  EXPECT_EQ(screen.Area().SearchStep(), 7);
  desktop->FindWindow(kPage)->rect.right += 1;
  EXPECT_FALSE(screen.FindGameArea());
  EXPECT_EQ(screen.Area().SearchStep(), 1);
  EXPECT_EQ(screen.Area().Anchor(), (Point{0, 0}));
  EXPECT_TRUE(screen.FindGameArea());
  EXPECT_EQ(screen.Area().SearchStep(), 2);
  EXPECT_TRUE(screen.FindGameArea());

  // The game closes and another browser window shows no game. The first search drops it (the
  // known anchor is not its own) and clears the anchor; from then on it is taken on trust and
  // searched from step 1, through 6, and again.
  desktop->RemoveWindow(kPage);
  desktop->AddWindow(Window(20, "x.Chromium", "blank", RectFromExtent(0, 0, 848, 600)));
  desktop->SetScreen(Image(1280, 1024, Rgb(255, 255, 255)));
  std::vector<int> steps;
  for (int tick = 0; tick < 8; ++tick) {
    EXPECT_FALSE(screen.FindGameArea());
    steps.push_back(screen.Area().SearchStep());
  }
  EXPECT_EQ(steps, (std::vector<int>{7, 1, 2, 3, 4, 5, 6, 1}));
}

TEST(AreaSearch, TheUserHoldingThePrimaryButtonStopsTheSearch) {
  auto desktop = LoadScreen("board-player");
  GameScreen screen(*desktop, Templates());
  desktop->SetButtonDown(MouseButton::Left, true);
  EXPECT_FALSE(screen.FindGameArea());
  EXPECT_EQ(screen.Area().SearchStep(), 0);
  // With the buttons swapped the primary one is the right.
  desktop->SetButtonsSwapped(true);
  EXPECT_TRUE(screen.FindGameArea());
  desktop->SetButtonDown(MouseButton::Right, true);
  desktop->RemoveWindow(kPage);
  EXPECT_TRUE(screen.FindGameArea());  // the found area stays, nothing is looked at
  EXPECT_EQ(screen.Area().SearchStep(), 1);
}

TEST(AreaSearch, ExtraChecksRejectLookAlikes) {
  {
    // A blue pixel near the exclamation mark: not the "still there" screen.
    auto desktop = LoadScreen("screen-4");
    const Point hit{569, 39};
    Fill(*desktop, {hit.x + 29, hit.y + 19, hit.x + 29, hit.y + 19}, Rgb(91, 160, 253));
    GameScreen screen(*desktop, Templates());
    EXPECT_FALSE(screen.FindGameAreaWithinCycle());
  }
  {
    // No dark grey in the table-choice panel: not that screen.
    auto desktop = LoadScreen("screen-1");
    const Point hit{205, 145};
    Fill(*desktop, {hit.x + 64, hit.y + 39, hit.x + 147, hit.y + 100}, Rgb(255, 255, 255));
    GameScreen screen(*desktop, Templates());
    EXPECT_FALSE(screen.FindGameAreaWithinCycle());
  }
}

TEST(AreaSearch, RegionsFollowTheAnchorAndTheHomeIconMovesTheRewardButton) {
  const Point a{845, 595};
  const RegionTable regions = ComputeRegions(a, false, {848, 600});
  EXPECT_EQ(regions[kPlayButtonRegion - 1], (Rect{650, 529, 708, 566}));
  EXPECT_EQ(regions[kCollectButtonRegion - 1], (Rect{344, 671, 739, 781}));
  EXPECT_EQ(regions[kTurnRegion - 1], (Rect{0, 10, 0, 10}));  // written by the turn test only
  EXPECT_EQ(ComputeRegions(a, true, {848, 600})[kCollectButtonRegion - 1], (Rect{274, 485, 524, 600}));
  EXPECT_EQ(ComputeRegions(a, true, {849, 600})[kCollectButtonRegion - 1], (Rect{275, 485, 525, 600}));

  // The home icon at the window's right edge is seen on the reward screen, and its button is
  // then looked for at the bottom middle.
  auto desktop = LoadScreen("screen-6");
  Paint(*desktop, *Templates().Find(988), {848 - 40, 150});
  GameScreen screen(*desktop, Templates());
  ASSERT_TRUE(screen.FindGameAreaWithinCycle());
  EXPECT_TRUE(screen.Area().ResizePending());
  EXPECT_EQ(screen.Area().Region(kCollectButtonRegion), (Rect{274, 485, 524, 600}));
}

TEST(AreaSearch, CellGeometryLosesOnePixelAfterEveryFourthCell) {
  const Point a{845, 595};
  EXPECT_EQ(BoardCellRegion(a, 0, 3).left, 845 - 651 + 90);
  EXPECT_EQ(BoardCellRegion(a, 0, 4).left, 845 - 651 + 120 - 1);
  EXPECT_EQ(BoardCellRegion(a, 14, 14), (Rect{845 - 651 + 420 - 3, 595 - 564 + 420 - 3, 845 - 651 + 445, 595 - 564 + 445}));
}

// ---- Browser upkeep -------------------------------------------------------------------------------

TEST(Upkeep, ZoomIsResetOnceAfterThreeSecondsInFront) {
  auto desktop = LoadScreen("board-player");
  desktop->SetTickCount(10000);
  GameScreen screen(*desktop, Templates());
  ASSERT_TRUE(screen.FindGameArea());
  EXPECT_TRUE(screen.Window().ZoomResetPending());
  const auto keys = [&] {
    std::vector<KeyInput> sent;
    for (const RecordedEvent& e : desktop->Events())
      if (e.kind == RecordedEvent::Key) sent.push_back(e.key);
    return sent;
  };
  desktop->SetTickCount(12999);
  screen.FindGameArea();
  EXPECT_TRUE(keys().empty());
  // Not in front, or in auto play: it waits.
  desktop->SetTickCount(13000);
  desktop->SetForegroundWindow(0);
  screen.FindGameArea();
  desktop->SetForegroundWindow(kPage);
  screen.Window().SetAutoPlay(true);
  screen.FindGameArea();
  EXPECT_TRUE(keys().empty());
  screen.Window().SetAutoPlay(false);
  screen.FindGameArea();
  EXPECT_EQ(keys(), (std::vector<KeyInput>{{0x11, false}, {0x30, false}, {0x30, true}, {0x11, true}}));
  EXPECT_FALSE(screen.Window().ZoomResetPending());
  screen.FindGameArea();
  EXPECT_EQ(keys().size(), 4u);
}

TEST(Upkeep, AChromiumPageWiderThanTheGameIsMadeExactlyItsSize) {
  // The window rectangles asked for in two searches of a window that shows the page 100 pixels
  // wider than the game, with the home icon at its edge (no zoom reset: not in front).
  const auto resizes = [](bool autoPlay, const char* className) {
    auto desktop = LoadScreen("board-player");
    desktop->SetForegroundWindow(0);
    desktop->FindWindow(kPage)->rect = RectFromExtent(0, 0, 948, 600);
    desktop->FindWindow(kPage)->className = className;
    Paint(*desktop, *Templates().Find(988), {948 - 40, 150});
    GameScreen screen(*desktop, Templates());
    screen.Window().SetAutoPlay(autoPlay);
    EXPECT_TRUE(screen.FindGameArea());
    EXPECT_TRUE(screen.Area().ResizePending());
    screen.FindGameArea();
    std::vector<Rect> asked;
    for (const RecordedEvent& e : desktop->Events())
      if (e.kind == RecordedEvent::WindowRect) asked.push_back(e.rect);
    return asked;
  };
  EXPECT_EQ(resizes(false, "practice.Chromium"), std::vector<Rect>{RectFromExtent(0, 0, 848, 600)});
  EXPECT_TRUE(resizes(true, "practice.Chromium").empty());
  EXPECT_TRUE(resizes(false, "Navigator.firefox").empty());
}

// ---- Buttons and turn -----------------------------------------------------------------------------

TEST(Buttons, TheStillThereButtonNarrowsItsRegionAroundTheHit) {
  auto desktop = LoadScreen("screen-4");
  GameScreen screen(*desktop, Templates());
  ASSERT_TRUE(screen.FindGameAreaWithinCycle());
  const std::optional<Point> hit = screen.Controls().FindButton(GameButton::StillHere);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(screen.Area().Region(kStillHereButtonRegion), (Rect{hit->x - 25, hit->y - 5, hit->x + 110, hit->y + 21}));
  EXPECT_TRUE(screen.Controls().FindButton(GameButton::StillHere).has_value());
  // Another screen's buttons are not there.
  EXPECT_FALSE(screen.Controls().FindButton(GameButton::Classic).has_value());
  EXPECT_FALSE(screen.Controls().FindButton(GameButton::Play).has_value());
}

TEST(Turn, TheTurnColoursMustHoldFourSeconds) {
  auto desktop = LoadScreen("board-player");
  desktop->SetTickCount(50000);
  GameScreen screen(*desktop, Templates());
  ASSERT_TRUE(screen.FindGameAreaWithinCycle());
  // Before SaveAnchor: never the turn, and every test is a miss.
  EXPECT_FALSE(screen.Controls().TurnTest());
  screen.Controls().SaveAnchor();
  const uint32_t miss = 50000;
  const std::pair<uint32_t, bool> ticks[] = {{1000, false}, {2000, false}, {3999, false}, {4000, true}, {9000, true}};
  for (const auto& [after, turn] : ticks) {
    desktop->SetTickCount(miss + after);
    EXPECT_EQ(screen.Controls().TurnTest(), turn) << after;
  }

  // The opponent's turn shows neither colour.
  auto opponent = LoadScreen("board-opponent");
  GameScreen other(*opponent, Templates());
  ASSERT_TRUE(other.FindGameAreaWithinCycle());
  other.Controls().SaveAnchor();
  opponent->SetTickCount(100000);
  EXPECT_FALSE(other.Controls().TurnTest());
}

TEST(Turn, TheVeryFirstTestReportsAtOnce) {
  auto desktop = LoadScreen("board-player");
  GameScreen screen(*desktop, Templates());
  ASSERT_TRUE(screen.FindGameAreaWithinCycle());
  screen.Controls().SaveAnchor();
  EXPECT_TRUE(screen.Controls().TurnTest());
  EXPECT_EQ(screen.Area().Region(kTurnRegion), (Rect{845 - 843, 595 - 518, 845 - 682, 595 - 456}));
}

// ---- Readers --------------------------------------------------------------------------------------

TEST(Readers, RackLettersAndBlanksAreFoundBySlot) {
  auto desktop = LoadScreen("letters-4");  // rack v w x y z ? ?
  GameScreen screen(*desktop, Templates());
  ASSERT_TRUE(screen.FindGameAreaWithinCycle());
  const Point a = screen.Area().Anchor();
  EXPECT_EQ(screen.Readers().FindRackBlank(), (Point{a.x - 631 + 59 * 5 + 22, a.y - 59}));
  const std::optional<Point> x = screen.Readers().FindRackLetter('x');
  ASSERT_TRUE(x.has_value());
  EXPECT_TRUE(RackSlotRegion(a, 2).Contains(*x));
  EXPECT_FALSE(screen.Readers().FindRackLetter('X').has_value());
  EXPECT_FALSE(screen.Readers().FindRackLetter('a').has_value());

  auto noBlank = LoadScreen("letters-1");
  GameScreen other(*noBlank, Templates());
  ASSERT_TRUE(other.FindGameAreaWithinCycle());
  EXPECT_FALSE(other.Readers().FindRackBlank().has_value());
}

TEST(Readers, ACellWithInkButNoLetterReadsAsADash) {
  auto desktop = LoadScreen("letters-1");
  GameScreen screen(*desktop, Templates());
  ASSERT_TRUE(screen.FindGameAreaWithinCycle());
  const Rect cell = BoardCellRegion(screen.Area().Anchor(), 0, 0);
  EXPECT_EQ(screen.Readers().ReadBoardCell(cell), '.');
  // A dark blot on the cell: a tile, but no letter the table knows.
  Fill(*desktop, {cell.left + 6, cell.top + 6, cell.left + 20, cell.top + 20}, Rgb(36, 34, 32));
  ASSERT_TRUE(screen.FindGameArea());
  EXPECT_EQ(screen.Readers().ReadBoardCell(cell), '-');
  BoardGrid board = EmptyBoard();
  screen.Readers().ReadBoard(board);
  EXPECT_EQ(board[CellIndex(0, 0)], '-');
}

}  // namespace
}  // namespace tw
