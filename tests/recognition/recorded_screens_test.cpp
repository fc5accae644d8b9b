// The recordings of the practice game in tests/data/screens, read with the program's own glyph
// table: every board tile and rack tile must read back as the sample's text says, in the right
// ink, and every empty cell and slot must read as empty. A change to the page's pictures that
// the table no longer matches, or a table built wrong, fails here.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/recorded/recorded_desktop.h"
#include "recognition/game_layout.h"
#include "recognition/matching.h"
#include "recognition/text_recog.h"
#include "screen_sample.h"

namespace tw {
namespace {

const std::filesystem::path kScreens = std::filesystem::path(TW_TEST_DATA) / "screens";

struct Recording {
  std::string name;
  ScreenSample sample;
  std::unique_ptr<RecordedDesktop> desktop;
  WindowId game = 0;
  std::vector<Rect> above;  // windows over the game
};

std::vector<Recording> LoadRecordings() {
  std::vector<Recording> recordings;
  std::vector<std::filesystem::path> texts;
  for (const auto& entry : std::filesystem::directory_iterator(kScreens))
    if (entry.path().extension() == ".txt") texts.push_back(entry.path());
  std::sort(texts.begin(), texts.end());
  for (const auto& text : texts) {
    Recording r;
    r.name = text.stem().string();
    std::string error;
    EXPECT_TRUE(ReadScreenSample(text, r.sample, &error)) << error;
    r.desktop = RecordedDesktop::Load(std::filesystem::path(text).replace_extension(".json"), &error);
    EXPECT_NE(r.desktop, nullptr) << r.name << ": " << error;
    if (!r.desktop) continue;
    for (WindowId id : r.desktop->Windows()) {
      if (r.desktop->Title(id).rfind("Practice - ", 0) == 0) {
        r.game = id;
        break;
      }
      if (r.desktop->Parent(id) == 0 && r.desktop->IsVisible(id)) r.above.push_back(r.desktop->WindowRect(id));
    }
    EXPECT_NE(r.game, 0u) << r.name << ": no practice window";
    recordings.push_back(std::move(r));
  }
  return recordings;
}

// Whether a window over the game hides any of the region (window pixels; the game's window lies
// at the sample's origin).
bool Hidden(const Recording& r, const Region& region) {
  const Rect game = r.desktop->WindowRect(r.game);
  for (const Rect& w : r.above) {
    if (w.left <= game.left + region.x1 && game.left + region.x0 < w.right && w.top <= game.top + region.y1 &&
        game.top + region.y0 < w.bottom)
      return true;
  }
  return false;
}

TEST(RecordedScreens, EveryRecordingShowsTheGameAtItsAnchor) {
  const auto recordings = LoadRecordings();
  ASSERT_GE(recordings.size(), 14u);
  std::vector<int> kinds;
  for (const Recording& r : recordings) {
    SCOPED_TRACE(r.name);
    if (!r.desktop || !r.game) continue;
    kinds.push_back(r.sample.kind);
    EXPECT_EQ(r.desktop->WindowRect(r.game), (Rect{r.sample.origin.x, r.sample.origin.y, r.sample.origin.x + 848,
                                                   r.sample.origin.y + 600}));
    if (r.sample.kind != 7) continue;
    ResourceBitmaps resources(TW_SOURCE_DIR "/resources/templates");
    ImageMatcher matcher(*r.desktop, resources);
    const Rect w = r.desktop->WindowRect(r.game);
    matcher.SetAreaCapture(r.desktop->Capture(w.left, w.top, w.right - 1, w.bottom - 1));
    matcher.SetMatchingTolerance(25);
    Point corner;
    ASSERT_TRUE(matcher.FindTemplateLoose(r.game, 228, corner, 0, 0, 424, 300, 5));
    EXPECT_EQ((Point{corner.x + 670, corner.y + 582}), r.sample.anchor.value_or(Point{}));
  }
  for (int kind = 1; kind <= 7; ++kind) EXPECT_NE(std::count(kinds.begin(), kinds.end(), kind), 0) << kind;
}

TEST(RecordedScreens, AnotherWindowOverTheGameIsInTheWindowList) {
  for (const Recording& r : LoadRecordings()) {
    if (r.name != "board-covered") continue;
    ASSERT_EQ(r.above.size(), 1u);
    const Point play = {845 - 166, 595 - 47};
    EXPECT_NE(r.desktop->WindowFromPoint(play), r.game);
    EXPECT_EQ(r.desktop->WindowFromPoint({100, 100}), r.game);
    return;
  }
  FAIL() << "no board-covered recording";
}

TEST(RecordedScreens, TheGlyphTableReadsEveryTileInTheRightInk) {
  int boardTiles = 0, blanks = 0, rackTiles = 0, rackBlanks = 0, hiddenSkipped = 0;
  for (const Recording& r : LoadRecordings()) {
    if (r.sample.kind != 7 || !r.desktop || !r.game || !r.sample.board || !r.sample.anchor) continue;
    SCOPED_TRACE(r.name);
    ResourceBitmaps resources{std::filesystem::path()};
    ImageMatcher matcher(*r.desktop, resources);
    const Rect w = r.desktop->WindowRect(r.game);
    matcher.SetAreaCapture(r.desktop->Capture(w.left, w.top, w.right - 1, w.bottom - 1));
    TextRecog reader(matcher);
    const Point anchor = *r.sample.anchor;

    for (int row = 0; row < 15; ++row) {
      for (int column = 0; column < 15; ++column) {
        const char expected = (*r.sample.board)[row][column];
        const Region cell = BoardCellRegion(anchor, row, column);
        if (Hidden(r, cell)) {
          ++hiddenSkipped;
          continue;
        }
        const auto ink = BoardCellInk(matcher, r.game, cell);
        const std::string where = "cell (" + std::to_string(row) + ", " + std::to_string(column) + ")";
        if (expected == '.') {
          EXPECT_FALSE(ink.has_value()) << where << " is empty but shows ink";
          continue;
        }
        ASSERT_TRUE(ink.has_value()) << where << " holds " << expected << " but shows no ink";
        const bool blank = expected >= 'A' && expected <= 'Z';
        EXPECT_EQ(ink->ink, blank ? kBlankLetterInk : kBoardLetterInk) << where;
        reader.SetSource(r.game, kBoardGlyphSection);
        const auto glyphs = reader.CutGlyphs(cell.x0, cell.y0, cell.x1, cell.y1, ink->ink, kWhite, ink->tolerance, 1, true);
        ASSERT_FALSE(glyphs.empty()) << where;
        EXPECT_EQ(reader.ClassifyGlyph(glyphs.front().picture, kWhite), static_cast<char>(blank ? expected : expected - 'a' + 'A'))
            << where;
        ++(blank ? blanks : boardTiles);
      }
    }

    reader.SetSource(r.game, kRackGlyphSection);
    const Region rack = RackRegion(anchor);
    const auto glyphs = reader.CutGlyphs(rack.x0, rack.y0, rack.x1, rack.y1, kRackInk, kWhite, 30, 1, true);
    for (int slot = 0; slot < 7; ++slot) {
      const char expected = slot < static_cast<int>(r.sample.rack.size()) ? r.sample.rack[slot] : '.';
      const Region area = RackSlotRegion(anchor, slot);
      if (Hidden(r, area)) {
        ++hiddenSkipped;
        continue;
      }
      const std::string where = "rack slot " + std::to_string(slot);
      EXPECT_EQ(RackSlotHoldsBlank(matcher, r.game, area), expected == '?') << where;
      const auto letter = std::find_if(glyphs.begin(), glyphs.end(), [&](const TextRecog::Glyph& g) {
        const int centre = g.left + (g.right - g.left + 1) / 2;
        return centre >= area.x0 && centre <= area.x1;
      });
      if (expected == '.' || expected == '?') {
        EXPECT_EQ(letter, glyphs.end()) << where << " shows a letter";
        rackBlanks += expected == '?';
        continue;
      }
      ASSERT_NE(letter, glyphs.end()) << where;
      EXPECT_EQ(reader.ClassifyGlyph(letter->picture, kWhite), expected) << where;
      ++rackTiles;
    }
  }
  // Every letter in both inks on the board and on the rack, two blanks on one rack, and the
  // covered recording's hidden parts left out rather than misread.
  EXPECT_GE(boardTiles, 26);
  EXPECT_GE(blanks, 26);
  EXPECT_GE(rackTiles, 26);
  EXPECT_GE(rackBlanks, 2);
  EXPECT_GT(hiddenSkipped, 0);
}

}  // namespace
}  // namespace tw
