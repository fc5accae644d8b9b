// The recordings of the practice game in tests/data/screens, read with the program's own glyph
// table: every board tile and rack tile must read back as the sample's text says, in the right
// ink, and every empty cell and slot must read as empty. A change to the page's pictures that
// the table no longer matches, or a table built wrong, fails here.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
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
bool Hidden(const Recording& r, const Rect& region) {
  const Rect game = r.desktop->WindowRect(r.game);
  const Rect onScreen = region.Translated(game.left, game.top);
  for (const Rect& w : r.above) {
    if (w.left <= onScreen.right && onScreen.left <= w.right && w.top <= onScreen.bottom && onScreen.top <= w.bottom)
      return true;
  }
  return false;
}

// What the assistant captures of the game window before it reads it.
void CaptureGame(const Recording& r, ImageMatcher& matcher) {
  matcher.SetAreaCapture(r.desktop->Capture(r.desktop->WindowRect(r.game)));
}

TEST(RecordedScreens, EveryRecordingShowsTheGameAtItsAnchor) {
  const auto recordings = LoadRecordings();
  ASSERT_GE(recordings.size(), 14u);
  std::vector<int> kinds;
  for (const Recording& r : recordings) {
    SCOPED_TRACE(r.name);
    if (!r.desktop || !r.game) continue;
    kinds.push_back(r.sample.kind);
    // The page fills an app window; an ordinary browser window adds its tabs and toolbar above.
    const Rect window = r.desktop->WindowRect(r.game);
    EXPECT_EQ((Point{window.left, window.top}), r.sample.origin);
    EXPECT_EQ(window.Width(), 848);
    EXPECT_GE(window.Height(), 600);
    if (r.sample.kind != 7) continue;
    TemplateLibrary templates(TW_SOURCE_DIR "/resources/templates");
    ImageMatcher matcher(*r.desktop, templates);
    CaptureGame(r, matcher);
    const std::optional<Point> corner = matcher.FindTemplateLoose(r.game, TemplateId::BoardCorner, {0, 0, 424, 300}, 25, 5);
    ASSERT_TRUE(corner.has_value());
    EXPECT_EQ((Point{corner->x + 670, corner->y + 582}), r.sample.anchor.value_or(Point{}));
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
    TemplateLibrary templates{std::filesystem::path()};
    ImageMatcher matcher(*r.desktop, templates);
    CaptureGame(r, matcher);
    TextRecog reader(matcher);
    const Point anchor = *r.sample.anchor;

    for (int row = 0; row < 15; ++row) {
      for (int column = 0; column < 15; ++column) {
        const char expected = (*r.sample.board)[row][column];
        const Rect cell = BoardCellRegion(anchor, row, column);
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
        const auto glyphs = reader.CutGlyphs(
            {.area = cell, .ink = ink->ink, .background = kWhite, .tolerance = ink->tolerance, .step = 1, .trim = true});
        ASSERT_FALSE(glyphs.empty()) << where;
        EXPECT_EQ(reader.ClassifyGlyph(glyphs.front().picture, kWhite), static_cast<char>(blank ? expected : expected - 'a' + 'A'))
            << where;
        ++(blank ? blanks : boardTiles);
      }
    }

    reader.SetSource(r.game, kRackGlyphSection);
    const auto glyphs = reader.CutGlyphs(
        {.area = RackRegion(anchor), .ink = kRackInk, .background = kWhite, .tolerance = 30, .step = 1, .trim = true});
    for (int slot = 0; slot < 7; ++slot) {
      const char expected = slot < static_cast<int>(r.sample.rack.size()) ? r.sample.rack[slot] : '.';
      const Rect area = RackSlotRegion(anchor, slot);
      if (Hidden(r, area)) {
        ++hiddenSkipped;
        continue;
      }
      const std::string where = "rack slot " + std::to_string(slot);
      EXPECT_EQ(RackSlotHoldsBlank(matcher, r.game, area), expected == '?') << where;
      const auto letter = std::find_if(glyphs.begin(), glyphs.end(), [&](const TextRecog::Glyph& g) {
        const int centre = g.box.Centre().x;
        return centre >= area.left && centre <= area.right;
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
