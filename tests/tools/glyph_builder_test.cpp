/*
 * Draws made-up game windows and checks three things. First, that GlyphTableBuilder, fed these
 * windows with ScreenSample descriptions through AddSample, builds a table whose Check report and
 * formatted text read every tile back. Second, that it reports cells and letters it cannot use.
 * Third, that ReadScreenSample parses a sample description and rejects malformed ones. The drawing
 * helpers place tiles with the same layout functions and kAnchor that the builder and TextRecog
 * are given, so the pixels lie where the reading code looks. Each glyph comes from LetterPattern,
 * which returns the same pattern for a letter on every call.
 */
#include "glyph_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/recorded/recorded_desktop.h"
#include "recognition/game_layout.h"
#include "recognition/text_recog.h"
#include "screen_sample.h"

namespace tw {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr Point kAnchor = {700, 640};

// A made-up font: every letter a distinct 5 x 7 pattern, drawn twice as large.
std::vector<std::string> LetterPattern(char letter) {
  // Seeding with letter | 0x20 gives an upper-case letter the ASCII code of its lower-case form,
  // so a blank 'Q' draws the same pattern as a letter tile 'q', only in another ink; the fixed
  // seed makes each letter's pattern repeat exactly across windows.
  std::mt19937 random(static_cast<unsigned>(letter | 0x20));
  std::vector<std::string> rows(7, std::string(5, '.'));
  for (auto& row : rows)
    for (char& c : row) c = random() % 2 ? '#' : '.';
  rows[0] = "#####";  // every glyph spans its full width and height, so none is cut in two
  // With column 0 all ink and the full top row, the glyph's left and top edges are fixed whatever
  // the random cells came out as.
  for (auto& row : rows) row[0] = '#';
  rows[6][4] = '#';
  return rows;
}

// Each '#' at column i, row j becomes a scale x scale block with its top-left at (x + i*scale, y +
// j*scale); at scale 2 the '#' at row 1, column 2 fills x+4..x+5 and y+2..y+3. '.' cells leave the
// picture untouched.
void DrawPattern(Image& picture, const std::vector<std::string>& rows, int x, int y, int scale, Colour ink) {
  for (int j = 0; j < static_cast<int>(rows.size()); ++j)
    for (int i = 0; i < static_cast<int>(rows[j].size()); ++i)
      if (rows[j][i] == '#')
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx) picture.SetPixel(x + i * scale + dx, y + j * scale + dy, ink);
}

// Bounds are inclusive on all four sides: a Rect from (0, 0) to (2, 2) sets nine pixels.
void FillRegion(Image& picture, const Rect& r, Colour colour) {
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x) picture.SetPixel(x, y, colour);
}

// A game window with `board` tiles (a-z letter tiles, A-Z blanks) and `rack` tiles in its slots.
Image GameWindow(const std::array<std::string, 15>& board, const std::string& rack) {
  Image window(760, 700, Rgb(20, 90, 60));
  for (int r = 0; r < 15; ++r) {
    for (int c = 0; c < 15; ++c) {
      const char letter = board[r][c];
      // A '.' leaves the cell in the window's background colour, an empty square.
      if (letter == '.') continue;
      const Rect cell = BoardCellRegion(kAnchor, r, c);
      FillRegion(window, cell, kTileFace);
      // Upper-case marks a blank, drawn with its lower-case letter's pattern but in
      // kBlankLetterInk.
      const bool blank = letter >= 'A' && letter <= 'Z';
      // At scale 2 the 5 x 7 pattern covers 10 x 14 pixels, starting 4 pixels in from the cell's
      // top-left corner.
      DrawPattern(window, LetterPattern(letter), cell.left + 4, cell.top + 4, 2, blank ? kBlankLetterInk : kBoardLetterInk);
    }
  }
  // The whole rack area is painted white first, so '.' slots stay white like the rest of the rack.
  FillRegion(window, RackRegion(kAnchor), kWhite);
  for (int k = 0; k < static_cast<int>(rack.size()); ++k) {
    if (rack[k] == '.') continue;
    const Rect slot = RackSlotRegion(kAnchor, k);
    FillRegion(window, slot, kTileFace);
    // '?' is a blank tile: tile face, but no letter and no point value.
    if (rack[k] == '?') continue;
    // Rack letters are drawn at scale 3, 15 x 21 pixels, larger than the board's.
    DrawPattern(window, LetterPattern(rack[k]), slot.left + 5, slot.top + 5, 3, kRackInk);
    DrawPattern(window, {"##", "##"}, slot.left + 36, slot.top + 32, 1, kRackInk);  // the point value
  }
  return window;
}

std::array<std::string, 15> EmptyBoard() {
  std::array<std::string, 15> board;
  board.fill(std::string(15, '.'));
  return board;
}

TEST(GlyphTableBuilder, BuildsATableThatReadsEveryTileBack) {
  GlyphTableBuilder builder;
  std::vector<std::string> problems;
  // Letter tiles a to z on the first two rows, and two blanks in the brown ink: the board section
  // files both inks under the same upper-case letters.
  std::array<std::string, 15> board = EmptyBoard();
  // Rows 0 and 1 hold all 26 letters (15 + 11), each once.
  board[0] = "abcdefghijklmno";
  board[1] = "pqrstuvwxyz....";
  board[7] = "......QZ.......";
  // The first rack has '?' where d would be and the last rack supplies d, so the four racks
  // together still cover a to z.
  const std::vector<std::string> racks = {"abc?efg", "hijklmn", "opqrstu", "vwxyzd."};
  for (std::size_t i = 0; i < racks.size(); ++i) {
    ScreenSample sample;
    sample.kind = 7;
    sample.rack = racks[i];
    // Only the first sample carries a board; the others leave it unset and their windows show an
    // empty board.
    if (i == 0) sample.board = board;
    builder.AddSample(GameWindow(i == 0 ? board : EmptyBoard(), racks[i]), kAnchor, sample, "sample" + std::to_string(i),
                      problems);
  }
  // Every description matches its picture, so AddSample reports nothing.
  EXPECT_THAT(problems, IsEmpty());
  std::string report;
  EXPECT_THAT(builder.Check(report), IsEmpty());
  EXPECT_THAT(report, HasSubstr("section 2004: 26 entries for 26 characters"));
  EXPECT_THAT(report, HasSubstr("section 2005: 26 entries for 26 characters"));  // Q and Z once each

  // The written table, read back the way the program reads it, recognises a new rack.
  std::vector<int32_t> values;
  // Going through FormatGlyphTable and ParseGlyphTableText tests the text format as well as the
  // built sections.
  ASSERT_TRUE(ParseGlyphTableText(FormatGlyphTable(builder.Sections()), values));
  const GlyphTable table(values);
  RecordedDesktop desktop;
  TemplateLibrary templates{std::filesystem::path()};
  ImageMatcher matcher(desktop, templates);
  matcher.SetAreaCapture(GameWindow(EmptyBoard(), "zebra?q"));
  TextRecog reader(matcher, table);
  reader.SetSource(5, kRackGlyphSection);
  std::string text = reader.ReadText(
      {.area = RackRegion(kAnchor), .ink = kRackInk, .background = kWhite, .tolerance = 30, .step = 1, .trim = true});
  std::erase(text, '.');  // the point values
  // The blank slot gives no character, so seven slots read as six letters.
  EXPECT_EQ(text, "zebraq");
}

TEST(GlyphTableBuilder, SaysWhatCannotBeUsed) {
  GlyphTableBuilder builder;
  std::vector<std::string> problems;
  std::array<std::string, 15> shown = EmptyBoard();
  shown[3][3] = 'k';
  std::array<std::string, 15> claimed = shown;
  claimed[3][4] = 'm';  // no tile there
  claimed[3][3] = 'x';  // the k tile claimed as x
  ScreenSample sample;
  sample.kind = 7;
  sample.board = claimed;
  // The empty cell at (3, 4) is caught on this sample alone; the k tile called x is not, until
  // another sample names the same picture differently.
  builder.AddSample(GameWindow(shown, ""), kAnchor, sample, "wrong", problems);
  sample.board = shown;  // the same picture, now as k
  builder.AddSample(GameWindow(shown, ""), kAnchor, sample, "right", problems);
  // Exactly one problem: the x claim at (3, 3) is not among them.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_THAT(problems[0], HasSubstr("wrong cell (3, 4): no tile ink there"));

  std::string report;
  const std::vector<std::string> checks = builder.Check(report);
  auto has = [&](const std::string& text) {
    return std::any_of(checks.begin(), checks.end(), [&](const std::string& p) { return p.find(text) != std::string::npos; });
  };
  // Check names the clash with upper-case letters, whatever case the descriptions used.
  EXPECT_TRUE(has("the same picture stands for 'K' and 'X'"));
  // Only k was ever shown, so Check also names letters with no entry in either section.
  EXPECT_TRUE(has("section 2004: no entry for 'a'"));
  EXPECT_TRUE(has("section 2005: no entry for 'A'"));
}

TEST(ScreenSample, ReadsTheDescriptionAndRejectsMistakes) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "tw-samples";
  std::filesystem::create_directories(dir);
  auto write = [&](const std::string& text) {
    std::ofstream(dir / "board.txt", std::ios::binary) << text;
    return dir / "board.txt";
  };
  std::string rows;
  // Each row is 15 characters plus a newline, 16 in all; row 7 holds the only characters other
  // than '.'.
  for (int r = 0; r < 15; ++r) rows += (r == 7 ? ".......cA-....." : "...............") + std::string("\n");
  ScreenSample sample;
  std::string error;
  // The '#' line is a comment, and the title's value after "title: " keeps its own colon.
  ASSERT_TRUE(ReadScreenSample(write("# the practice board\nkind: 7\norigin: 3 4\nanchor: 845 595\ntitle: Game: yours\n"
                                     "turn: opponent\nrack: ab?.\nboard:\n" + rows),
                               sample, &error))
      << error;
  EXPECT_EQ(sample.kind, 7);
  // No picture is named, so it is the text's path with .png in place of .txt.
  EXPECT_EQ(sample.picture, dir / "board.png");
  EXPECT_EQ(sample.origin, (Point{3, 4}));
  EXPECT_EQ(sample.anchor, (Point{845, 595}));
  EXPECT_EQ(sample.rack, "ab?.");
  ASSERT_TRUE(sample.board);
  EXPECT_EQ(sample.title, "Game: yours");
  // "turn: opponent" sets playersTurn to false.
  EXPECT_EQ(sample.playersTurn, false);
  EXPECT_EQ((*sample.board)[7], ".......cA-.....");

  for (const auto& [text, why] : std::vector<std::pair<std::string, std::string>>{
           {"rack: ab\n", "no kind given"},
           {"kind: 8\n", "kind is 1 to 7"},
           {"kind: 7\nanchor: 845\n", "anchor needs two numbers"},
           {"kind: 7\nrack: abcdefgh\n", "rack: up to 7"},
           {"kind: 7\nboard:\n...\n", "a board row is 15"},
           {"kind: 7\nboard:\n" + rows.substr(0, 16 * 14), "the board needs 15 rows"},
           {"kind: 7\nturn: mine\n", "turn is player or opponent"},
           {"kind: 7\ncolour: red\n", "unknown name \"colour\""},
       }) {
    // Every text overwrites the same board.txt, and sample is reused across cases, so only the
    // false result and the message are checked.
    EXPECT_FALSE(ReadScreenSample(write(text), sample, &error)) << text;
    EXPECT_THAT(error, HasSubstr(why)) << text;
  }
}

}  // namespace
}  // namespace tw
