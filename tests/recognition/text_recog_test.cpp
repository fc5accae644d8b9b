#include "recognition/text_recog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pictures.h"
#include "platform/recorded/recorded_desktop.h"

namespace tw {
namespace {

using test::Draw;
using test::kInk;
using test::kWhite;
using test::Paste;

const std::initializer_list<std::string_view> kT = {"#####", "..#..", "..#..", "..#..", "..#.."};
const std::initializer_list<std::string_view> kL = {"#....", "#....", "#....", "#....", "#####"};
const std::initializer_list<std::string_view> kI = {"#", "#", "#", "#", "#"};
const std::initializer_list<std::string_view> kX = {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"};

// A table entry as the builder makes one: the glyph with one empty column on each side.
void AddEntry(std::vector<int32_t>& table, char character, std::initializer_list<std::string_view> rows) {
  const Image glyph = Draw(rows);
  Image framed(glyph.Width() + 2, glyph.Height(), kWhite);
  Paste(framed, glyph, 1, 0);
  const std::vector<int32_t> code = GlyphRunCode(framed, kWhite, GlyphTerminator(character));
  table.insert(table.end(), code.begin(), code.end());
}

GlyphShape Decoded(const std::vector<int32_t>& code) {
  GlyphShape shape;
  std::size_t pos = 0;
  EXPECT_TRUE(DecodeGlyph(code, pos, shape));
  EXPECT_EQ(pos, code.size());
  return shape;
}

TEST(GlyphRunCode, WritesRunsPerRowStartingWithBackground) {
  const Image picture = Draw({"#..#", "....", ".##."});
  EXPECT_EQ(GlyphRunCode(picture, kWhite),
            (std::vector<int32_t>{0, 1, 2, 1, 0, /**/ 4, 0, /**/ 1, 2, 1, 0, /**/ -1}));
  const GlyphShape shape = Decoded(GlyphRunCode(picture, kWhite, GlyphTerminator('q')));
  EXPECT_EQ(shape.character, 'q');
  EXPECT_EQ(shape.ink, 4);
  ASSERT_EQ(shape.rows.size(), 3u);
  ASSERT_EQ(shape.rows[0].size(), 2u);
  EXPECT_EQ(shape.rows[0][1].begin, 3);
  EXPECT_EQ(shape.rows[2][0].begin, 1);
  EXPECT_EQ(shape.rows[2][0].end, 3);
}

TEST(GlyphRunCode, TerminatorsStandForCharacters) {
  for (const auto& [character, value] : {std::pair{'0', -9999}, {'1', -1}, {'9', -9}, {'A', -65}, {'a', -97}}) {
    EXPECT_EQ(GlyphTerminator(character), value);
    EXPECT_EQ(GlyphCharacter(value), character);
  }
}

TEST(GlyphScore, OverlapOverTheLargerInkCount) {
  // A "J" of 16 rows, 10 wide, 40 ink pixels.
  std::vector<int32_t> j;
  for (int k = 0; k < 12; ++k) j.insert(j.end(), {7, 2, 1, 0});
  for (int k = 0; k < 2; ++k) j.insert(j.end(), {6, 3, 1, 0});
  j.insert(j.end(), {5, 4, 1, 0, 1, 6, 3, 0, -74});
  const GlyphShape entry = Decoded(j);
  EXPECT_EQ(entry.character, 'J');
  EXPECT_EQ(entry.ink, 40);
  EXPECT_EQ(GlyphScore(entry, entry), 100);

  // 40 ink pixels that all lie on an entry of 50: 80. Rows one glyph lacks count as its miss.
  const GlyphShape fifty = Decoded(GlyphRunCode(Draw({".#####.", ".#####.", ".#####.", ".#####.", ".#####.",
                                                      ".#####.", ".#####.", ".#####.", ".#####.", ".#####."}),
                                                kWhite));
  const GlyphShape forty = Decoded(GlyphRunCode(Draw({".#####.", ".#####.", ".#####.", ".#####.", ".#####.",
                                                      ".#####.", ".#####.", ".#####."}),
                                                kWhite));
  EXPECT_EQ(GlyphScore(forty, fifty), 80);
  EXPECT_EQ(GlyphScore(fifty, forty), 80);
  EXPECT_EQ(GlyphScore(Decoded(GlyphRunCode(Draw({"...."}), kWhite)), Decoded(GlyphRunCode(Draw({".."}), kWhite))), 0);
}

TEST(GlyphTable, ParsesSectionsAndDropsAMalformedTail) {
  std::vector<int32_t> values = {2004, 60, 0};
  AddEntry(values, 'a', kT);
  AddEntry(values, 'b', kL);
  values.push_back(2000);
  values.insert(values.end(), {2005, 65, 0});
  AddEntry(values, 'C', kI);
  values.push_back(2000);
  values.insert(values.end(), {2006, 65, 0, 3, 1});  // cut off inside an entry

  const GlyphTable table(values);
  ASSERT_EQ(table.Sections().size(), 2u);
  ASSERT_NE(table.Section(2004), nullptr);
  EXPECT_EQ(table.Section(2004)->minimumScore, 60);
  ASSERT_EQ(table.Section(2004)->entries.size(), 2u);
  EXPECT_EQ(table.Section(2004)->entries[1].character, 'b');
  EXPECT_EQ(table.Section(2005)->entries.at(0).character, 'C');
  EXPECT_EQ(table.Section(2006), nullptr);
}

class TextRecogTest : public ::testing::Test {
 protected:
  TextRecogTest() : table(MakeTable()), matcher(desktop, templates), reader(matcher, table) {
    capture = Image(120, 60, kWhite);
    reader.SetSource(kGame, 2004);
  }

  static GlyphTable MakeTable() {
    std::vector<int32_t> values = {2004, 60, 0};
    AddEntry(values, 't', kT);
    AddEntry(values, 'l', kL);
    AddEntry(values, 'i', kI);
    values.push_back(2000);
    return GlyphTable(values);
  }

  // Glyphs are drawn a little off the ink colour, as anti-aliasing leaves them.
  void Put(std::initializer_list<std::string_view> rows, int x, int y) {
    Paste(capture, Draw(rows, Rgb(50, 40, 30)), x, y);
  }
  // The line in `area` as the readers see it: ink within 30, every column after a glyph looked at.
  static GlyphLine Line(const Rect& area, bool trim = true) {
    return {.area = area, .ink = kInk, .background = kWhite, .tolerance = 30, .step = 1, .trim = trim};
  }
  std::string Read(const Rect& area) {
    matcher.SetAreaCapture(capture);
    return reader.ReadText(Line(area));
  }

  static constexpr WindowId kGame = 10;
  GlyphTable table;
  RecordedDesktop desktop;
  TemplateLibrary templates{std::filesystem::path("no-such-folder")};
  ImageMatcher matcher;
  TextRecog reader;
  Image capture;
};

TEST_F(TextRecogTest, ReadsGlyphsLeftToRightWhateverTheirHeight) {
  Put(kT, 12, 22);
  Put(kL, 20, 25);  // lower than the others: the trim lines it up with its entry
  Put(kI, 30, 21);
  Put(kX, 36, 22);  // in no entry
  capture.SetPixel(45, 30, Rgb(251, 207, 152));  // tile face, not ink
  EXPECT_EQ(Read({10, 20, 60, 35}), "tli.");
  EXPECT_EQ(Read({50, 20, 60, 35}), "");
  EXPECT_EQ(Read({60, 20, 50, 35}), "");  // an empty rectangle
}

TEST_F(TextRecogTest, GlyphsOnTheEdgesAreNotRead) {
  Put(kI, 10, 22);  // on the left edge: no empty column before it
  Put(kT, 14, 22);
  Put(kL, 22, 22);
  Put(kI, 30, 22);  // on the right edge: no empty column after it ends the reading
  EXPECT_EQ(Read({10, 20, 30, 35}), "tl");
  EXPECT_EQ(Read({9, 20, 31, 35}), "itli");
}

TEST_F(TextRecogTest, TrimIgnoresTheLastRow) {
  Put({"#"}, 15, 35);  // ink in the last row only: the glyph keeps its full height, matching nothing
  Put(kI, 20, 25);
  EXPECT_EQ(Read({10, 20, 30, 35}), ".i");
  // Without the trim the blank rows above a glyph stay in its picture.
  EXPECT_EQ(reader.ReadText(Line({10, 20, 30, 35}, false)), "..");
}

TEST_F(TextRecogTest, CutGlyphsGivesEachBoxAndFindLetterItsCentre) {
  Put(kT, 12, 22);
  Put(kL, 20, 24);
  Put(kL, 30, 22);
  matcher.SetAreaCapture(capture);
  const GlyphLine line = Line({10, 20, 60, 35});
  // The second glyph's box runs from the empty column 19 to the empty column 25, rows 24 to 28:
  // the first 'l' is the one found, and nothing is read as a letter the table lacks or in
  // another case.
  const std::vector<TextRecog::Glyph> glyphs = reader.CutGlyphs(line);
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_EQ(glyphs[1].box, (Rect{19, 24, 25, 28}));
  EXPECT_EQ(glyphs[1].picture.Width(), 7);
  EXPECT_EQ(glyphs[1].picture.Height(), 5);
  for (const auto& [letter, centre] : {std::pair{'l', std::optional<Point>{{22, 26}}},
                                       {'t', Point{14, 24}},
                                       {'i', std::nullopt},
                                       {'L', std::nullopt}}) {
    EXPECT_EQ(reader.FindLetter(line, letter), centre) << letter;
  }
}

TEST_F(TextRecogTest, ClassifierKeepsTheMinimumAndTheEarlierOfEqualScores) {
  // An entry of 100 ink pixels; glyphs covering 64 and 65 of them.
  std::vector<int32_t> values = {2005, 65, 0};
  const std::string row(10, '#');
  const std::initializer_list<std::string_view> block = {row, row, row, row, row, row, row, row, row, row};
  AddEntry(values, 'A', block);
  AddEntry(values, 'B', block);
  values.push_back(2000);
  const GlyphTable blocks(values);
  TextRecog classifier(matcher, blocks);
  classifier.SetSource(kGame, 2005);

  auto glyphOf = [](int inkPixels) {
    Image glyph(12, 10, kWhite);
    for (int k = 0; k < inkPixels; ++k) glyph.SetPixel(1 + k % 10, k / 10, kInk);
    return glyph;
  };
  EXPECT_EQ(classifier.ClassifyGlyph(glyphOf(64), kWhite), '.');
  EXPECT_EQ(classifier.ClassifyGlyph(glyphOf(65), kWhite), 'A');  // 'B' scores the same, later
  EXPECT_EQ(classifier.ClassifyGlyph(glyphOf(100), kWhite), 'A');
  classifier.SetSource(kGame, 2004);  // a section the table lacks
  EXPECT_EQ(classifier.ClassifyGlyph(glyphOf(100), kWhite), '.');
}

}  // namespace
}  // namespace tw
