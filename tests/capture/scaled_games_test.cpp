// The practice page as players' screens show it: drawn at display scales other than 1 (the
// recordings in tests/data/scaled), pushed down by a warning bar until the rack leaves the
// window, partly under another window, and behind another browser window that does not cover it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "capture/game_screen.h"
#include "platform/recorded/recorded_desktop.h"
#include "recognition/game_layout.h"
#include "screen_sample.h"

namespace tw {
namespace {

const std::filesystem::path kScaled = std::filesystem::path(TW_TEST_DATA) / "scaled";
constexpr WindowId kPage = 2097154;

const TemplateLibrary& Templates() {
  static const TemplateLibrary templates(TW_SOURCE_DIR "/resources/templates");
  return templates;
}

std::unique_ptr<RecordedDesktop> Load(const std::filesystem::path& json) {
  std::string error;
  auto desktop = RecordedDesktop::Load(json, &error);
  EXPECT_NE(desktop, nullptr) << error;
  return desktop;
}

TEST(ScaledGames, EveryRecordingReadsExactlyAtItsScale) {
  std::vector<std::filesystem::path> samples;
  for (const auto& entry : std::filesystem::directory_iterator(kScaled))
    if (entry.path().extension() == ".txt") samples.push_back(entry.path());
  std::sort(samples.begin(), samples.end());
  ASSERT_GE(samples.size(), 10u);
  std::vector<double> scales;
  for (const auto& path : samples) {
    SCOPED_TRACE(path.stem().string());
    ScreenSample sample;
    std::string error;
    ASSERT_TRUE(ReadScreenSample(path, sample, &error)) << error;
    auto desktop = Load(std::filesystem::path(path).replace_extension(".json"));
    ASSERT_NE(desktop, nullptr);
    GameScreen screen(*desktop, Templates());
    ASSERT_TRUE(screen.FindGameAreaWithinCycle());
    EXPECT_EQ(screen.Area().Scale().Factor(), sample.scale);
    EXPECT_EQ(screen.Area().ScreenKind(), sample.kind);
    ASSERT_TRUE(sample.anchor.has_value());
    EXPECT_EQ(screen.Area().Anchor(), *sample.anchor);
    // Re-confirmed around the last hit at the scale found.
    ASSERT_TRUE(screen.FindGameArea());
    EXPECT_EQ(screen.Area().SearchStep(), 7);
    EXPECT_EQ(screen.Area().Anchor(), *sample.anchor);
    scales.push_back(screen.Area().Scale().Factor());
    if (sample.kind != kBoardScreen) continue;

    EXPECT_EQ(screen.Readers().ScanHiddenPart(), "");
    BoardGrid board = EmptyBoard();
    screen.Readers().ReadBoard(board);
    for (int row = 0; row < kBoardSize; ++row) EXPECT_EQ(SampleRow(board, row), (*sample.board)[row]) << "row " << row;
    EXPECT_EQ(screen.Readers().ReadRackSlots(), sample.rack + std::string(7 - sample.rack.size(), '.'));
  }
  for (const double scale : {1.1, 1.25, 1.5, 2.0}) EXPECT_NE(std::count(scales.begin(), scales.end(), scale), 0) << scale;
}

TEST(ScaledGames, PointsToPressLieWhereTheScaledPageShowsThem) {
  // The Play button and the rack's "q" of the page at 1.5 and 2: the points given out are in
  // window pixels, on the thing itself.
  const struct {
    const char* recording;
    double scale;
  } cases[] = {{"board-1.5", 1.5}, {"board-2.0", 2.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recording);
    auto desktop = Load(kScaled / (std::string(c.recording) + ".json"));
    ASSERT_NE(desktop, nullptr);
    GameScreen screen(*desktop, Templates());
    ASSERT_TRUE(screen.FindGameAreaWithinCycle());
    const Point anchor = screen.Area().Anchor();
    // The rack's first slot holds the "q"; its middle in page pixels, then in window pixels.
    const std::optional<Point> q = screen.Readers().FindRackLetter('q');
    ASSERT_TRUE(q.has_value());
    const Rect slot = RackSlotRegion(anchor, 0);
    EXPECT_TRUE(screen.Area().Scale().ToWindow(slot).Contains(*q));
    EXPECT_GT(q->x, slot.right);  // beyond where the page pixel lies at scale 1
    const std::optional<Point> blank = screen.Readers().FindRackBlank();
    ASSERT_TRUE(blank.has_value());
    EXPECT_TRUE(screen.Area().Scale().ToWindow(RackSlotRegion(anchor, 6)).Contains(*blank));
    // The Play button is greyed until tiles are laid: the recall button is found instead.
    const std::optional<Point> recall = screen.Controls().FindButton(GameButton::Recall);
    ASSERT_TRUE(recall.has_value());
    EXPECT_TRUE(screen.Area().Scale().ToWindow(screen.Area().Region(kRecallButtonRegion)).Contains(*recall));
    EXPECT_EQ(screen.Area().Scale().Factor(), c.scale);
  }
}

TEST(HiddenParts, ARackPushedPastTheWindowsBottomIsNotRead) {
  // A warning bar over the page pushed it down: the board shows whole, the rack only in part.
  auto desktop = Load(kScaled / "board-infobar.json");
  ASSERT_NE(desktop, nullptr);
  GameScreen screen(*desktop, Templates());
  ASSERT_TRUE(screen.FindGameAreaWithinCycle());
  EXPECT_EQ(screen.Area().ScreenKind(), kBoardScreen);
  EXPECT_GT(screen.Area().Anchor().y, 595);
  EXPECT_EQ(screen.Readers().HiddenPart({0, 0, 10, 10}, "corner"), "");
  EXPECT_EQ(screen.Readers().ScanHiddenPart(), "The rack is not fully visible: it reaches past the bottom of the window");
}

TEST(HiddenParts, EdgesOfTheWindowAndTheScreenAndWindowsOnTop) {
  std::string error;
  auto desktop = RecordedDesktop::Load(std::filesystem::path(TW_TEST_DATA) / "screens" / "board-player.json", &error);
  ASSERT_NE(desktop, nullptr) << error;
  GameScreen screen(*desktop, Templates());
  ASSERT_TRUE(screen.FindGameAreaWithinCycle());
  GameReaders& readers = screen.Readers();
  ASSERT_EQ(readers.ScanHiddenPart(), "");
  const Rect rack = RackRegion(screen.Area().Anchor());
  const std::string lead = "The rack is not fully visible: ";
  EXPECT_EQ(readers.HiddenPart(rack.Translated(-300, 0), "rack"), lead + "it reaches past the left edge of the window");
  EXPECT_EQ(readers.HiddenPart(rack.Translated(500, 0), "rack"), lead + "it reaches past the right edge of the window");
  EXPECT_EQ(readers.HiddenPart(rack.Translated(0, -600), "rack"), lead + "it reaches past the top of the window");

  // The window lies partly off the screen's right edge.
  RecordedWindow* page = desktop->FindWindow(kPage);
  page->rect = page->rect.Translated(desktop->ScreenSize().width - 500, 0);
  EXPECT_EQ(screen.Readers().HiddenPart(rack, "rack"), lead + "it reaches past the edge of the screen");
  page->rect = page->rect.Translated(500 - desktop->ScreenSize().width, 0);

  // Another window over one rack tile; one beside the rack, or below the game's window, is no
  // matter.
  RecordedWindow other;
  other.id = 77;
  other.className = "xmessage.XMessage";
  other.title = "Another program";
  other.rect = RectFromExtent(rack.right + 1, rack.top, 50, 50);
  const RecordedWindow game = *page;
  desktop->AddWindow(other);  // below the page
  EXPECT_EQ(screen.Readers().HiddenPart(rack, "rack"), "");
  desktop->RemoveWindow(kPage);
  desktop->AddWindow(game);  // the page now below the other program's window
  EXPECT_EQ(screen.Readers().HiddenPart(rack, "rack"), "");
  desktop->FindWindow(77)->rect = RectFromExtent(rack.right - 20, rack.top + 10, 50, 50);
  EXPECT_EQ(screen.Readers().HiddenPart(rack, "rack"), lead + "the window \"Another program\" lies over it");
  EXPECT_EQ(screen.Readers().ScanHiddenPart(), lead + "the window \"Another program\" lies over it");
}

TEST(GameWindowOrder, TheGameIsFoundInABrowserWindowBelowOneThatShowsNoGame) {
  std::string error;
  auto desktop = RecordedDesktop::Load(std::filesystem::path(TW_TEST_DATA) / "screens" / "board-player.json", &error);
  ASSERT_NE(desktop, nullptr) << error;
  // Another Chromium window on top, below the game and clear of it, showing a plain page.
  const RecordedWindow page = *desktop->FindWindow(kPage);
  desktop->RemoveWindow(kPage);
  RecordedWindow other;
  other.id = 60;
  other.className = "chromium (other).Chromium";
  other.title = "Another page - Chromium";
  other.rect = RectFromExtent(0, 610, 1000, 410);
  desktop->AddWindow(other);
  desktop->AddWindow(page);
  ASSERT_EQ(desktop->Windows().front(), 60u);

  GameScreen screen(*desktop, Templates());
  ASSERT_TRUE(screen.FindGameWindow());
  EXPECT_EQ(screen.Window().Id(), 60u);  // the topmost, before any area is known
  ASSERT_TRUE(screen.FindGameAreaWithinCycle());
  EXPECT_EQ(screen.Window().Id(), kPage);
  EXPECT_EQ(screen.Area().Anchor(), (Point{845, 595}));
  // The next searches confirm it and keep it.
  ASSERT_TRUE(screen.FindGameArea());
  EXPECT_EQ(screen.Window().ConfirmedId(), kPage);
  ASSERT_TRUE(screen.FindGameArea());
  EXPECT_EQ(screen.Window().Id(), kPage);
}

}  // namespace
}  // namespace tw
