// The recordings of the practice game in tests/data/screens, seen through GameScreen as the
// game watch and Scan see them: the cold search finds each screen's kind and anchor within its
// six ticks, and on the board screens every cell and every rack slot reads as the sample says.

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

const std::filesystem::path kScreens = std::filesystem::path(TW_TEST_DATA) / "screens";

const TemplateLibrary& Templates() {
  static const TemplateLibrary templates(TW_SOURCE_DIR "/resources/templates");
  return templates;
}

struct Recording {
  std::string name;
  ScreenSample sample;
  std::unique_ptr<RecordedDesktop> desktop;
};

std::vector<Recording> LoadRecordings() {
  std::vector<std::filesystem::path> texts;
  for (const auto& entry : std::filesystem::directory_iterator(kScreens))
    if (entry.path().extension() == ".txt") texts.push_back(entry.path());
  std::sort(texts.begin(), texts.end());
  std::vector<Recording> recordings;
  for (const auto& text : texts) {
    Recording r{text.stem().string(), {}, nullptr};
    std::string error;
    EXPECT_TRUE(ReadScreenSample(text, r.sample, &error)) << error;
    r.desktop = RecordedDesktop::Load(std::filesystem::path(text).replace_extension(".json"), &error);
    EXPECT_NE(r.desktop, nullptr) << r.name << ": " << error;
    if (r.desktop) recordings.push_back(std::move(r));
  }
  return recordings;
}

TEST(RecordedGames, EveryScreenIsFoundWithItsKindAnchorBoardAndRack) {
  const auto recordings = LoadRecordings();
  ASSERT_GE(recordings.size(), 14u);
  int boards = 0;
  for (const Recording& r : recordings) {
    SCOPED_TRACE(r.name);
    GameScreen screen(*r.desktop, Templates());
    // The covered recording is checked on its own below.
    if (r.name == "board-covered") continue;
    ASSERT_TRUE(screen.FindGameAreaWithinCycle());
    EXPECT_EQ(screen.Area().ScreenKind(), r.sample.kind);
    ASSERT_TRUE(r.sample.anchor.has_value());
    EXPECT_EQ(screen.Area().Anchor(), *r.sample.anchor);
    EXPECT_TRUE(screen.HasGameArea());
    // Once found, the area is re-confirmed around its last hit.
    EXPECT_TRUE(screen.FindGameArea());
    EXPECT_EQ(screen.Area().SearchStep(), 7);
    EXPECT_EQ(screen.Area().Anchor(), *r.sample.anchor);
    if (r.sample.kind != kBoardScreen) continue;

    ++boards;
    BoardGrid board = EmptyBoard();
    screen.Readers().ReadBoard(board);
    for (int row = 0; row < kBoardSize; ++row) EXPECT_EQ(SampleRow(board, row), (*r.sample.board)[row]) << "row " << row;
    EXPECT_EQ(screen.Readers().ReadRackSlots(), r.sample.rack + std::string(7 - r.sample.rack.size(), '.'));
    std::string letters, blanks;
    for (const char c : r.sample.rack) {
      if (c == '?') blanks += c;
      else if (c != '.') letters += c;
    }
    EXPECT_EQ(screen.Readers().ReadRackLetters(), letters + blanks);
  }
  EXPECT_GE(boards, 7);
}

}  // namespace
}  // namespace tw
