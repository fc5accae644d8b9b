/*
 * Tests the loader that turns glyph table text into numbers (ParseGlyphTableText) and GlyphTable,
 * the reader of those numbers. Each test builds table text from Join and Rows, parses it, and
 * either checks the error message, which names the line, the section and the entry, or hands the
 * values to GlyphTable and reads the sections back. A refused text must leave the caller's vector
 * as it was. A section that GlyphTable gets without the loader's checks must be dropped rather
 * than misread. The last test ties the shipped table text to the values compiled into the program.
 */
#include "recognition/glyph_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tw {
namespace {

using ::testing::HasSubstr;

// Each value is followed by ", ", so the result always ends in a trailing comma and space, and an
// empty vector gives an empty string; callers append the closing 2000 straight after.
std::string Join(const std::vector<int32_t>& values) {
  std::string text;
  for (int32_t v : values) text += std::to_string(v) + ", ";
  return text;
}

// The numbers of a table text taken as they stand, without the loader's checks, as a table
// compiled into the program reaches GlyphTable.
std::vector<int32_t> RawValues(const std::string& text) {
  // strtoll is tried at each position; commas, spaces, newlines and any other text are stepped
  // over one character at a time. Each number is narrowed to int32_t as it stands.
  std::vector<int32_t> values;
  const char* p = text.c_str();
  while (*p) {
    char* end = nullptr;
    const long long v = std::strtoll(p, &end, 10);
    // Nothing parsed here, so advance one character to keep the loop moving.
    if (end == p) {
      ++p;
      continue;
    }
    values.push_back(static_cast<int32_t>(v));
    p = end;
  }
  return values;
}

// Repeats `row` count times and then appends the terminator, e.g. Rows(2, {0, 5, 0}, -97) gives 0,
// 5, 0, 0, 5, 0, -97.
std::vector<int32_t> Rows(int count, std::vector<int32_t> row, int32_t terminator) {
  std::vector<int32_t> code;
  for (int k = 0; k < count; ++k) code.insert(code.end(), row.begin(), row.end());
  code.push_back(terminator);
  return code;
}

TEST(GlyphTableText, RefusesAnEntryNoGlyphCanHaveAndSaysWhichAndWhy) {
  struct Case {
    const char* name;
    std::vector<int32_t> entry;
    const char* why;
  };
  const Case cases[] = {
      // Each of these overflowed a signed integer while the entry was decoded or named.
      {"the smallest integer as terminator", {1, 1, 1, 0, INT_MIN}, "terminator -2147483648 is no character"},
      {"a run's end past the integer range", {1, INT_MAX, 1, 0, -97}, "run of 2147483647 pixels makes row 1 wider than 256"},
      {"the ink count past the integer range", Rows(2, {0, 2000000000, 0}, -97), "run of 2000000000 pixels makes row 1"},
      {"the column past the integer range", {5, 1, INT_MAX, 1, 0, -97}, "run of 2147483647 pixels makes row 1"},
      // And these were read as something else or dropped without a word.
      {"a terminator beyond the character codes", {1, 1, 1, 0, -321}, "terminator -321 is no character"},
      {"a row wider than any glyph", {200, 50, 7, 0, -97}, "run of 7 pixels makes row 1 wider than 256"},
      {"a wide row further down", {1, 1, 1, 0, 1, 1, 255, 0, -97}, "run of 255 pixels makes row 2 wider"},
      {"more rows than any glyph", Rows(257, {1, 1, 1, 0}, -97), "more than 256 rows"},
      {"a negative run", {1, 2, -3, 0, -97}, "negative run -3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The crafted entry is the second of its section, on line 3.
    const std::string text = "2004, 60, 0,\n1, 1, 1, 0, -98,\n" + Join(c.entry) + "\n2000,\n";
    // The vector starts holding 7 so that the check below can prove a refused text leaves the
    // output untouched rather than cleared or half filled.
    std::vector<int32_t> values = {7};
    std::string error;
    EXPECT_FALSE(ParseGlyphTableText(text, values, &error));
    EXPECT_THAT(error, HasSubstr(std::string("line 3: section 2004: entry 2: ") + c.why));
    EXPECT_EQ(values, std::vector<int32_t>{7});
    // A table that reaches the reader without the text loader loses the section, not its sense.
    const GlyphTable table(RawValues(text));
    EXPECT_EQ(table.Section(2004), nullptr);
  }
}

TEST(GlyphTableText, RefusesABrokenSectionAndSaysWhere) {
  const std::pair<const char*, const char*> cases[] = {
      {"2004, 60, 0,\n1, 1, 1, 0, -98,\n", "line 2: section 2004: not closed by 2000"},
      {"2004, 60, 0,\n1, 1, 1, 0, -98,\n1, 1, 1,\n", "line 3: section 2004: entry 2: the values end inside the entry"},
      {"2004, 60, 0, 2000,\n2005,\n65\n", "line 3: section 2005: the table ends inside its heading"},
      {"2004,\n160, 0, 2000,\n", "line 2: section 2004: minimum score 160 is not 0 to 100"},
      {"2004, -1, 0, 2000,\n", "line 1: section 2004: minimum score -1 is not 0 to 100"},
      {"2004, 60,\n5, 2000,\n", "line 2: section 2004: the minimum score is not followed by 0"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    std::vector<int32_t> values;
    std::string error;
    EXPECT_FALSE(ParseGlyphTableText(text, values, &error));
    EXPECT_EQ(error, message);
  }
}

TEST(GlyphTableText, TakesTheLargestGlyphAndEveryCharacter) {
  std::vector<int32_t> entries;
  // Three entries: 256 rows of one 256-pixel run, then two one-row entries, with terminators at
  // the ends of what the loader takes; the checks below fix which character each terminator
  // yields.
  for (const auto& entry : {Rows(256, {0, 256, 0}, -9999), Rows(1, {255, 1, 0}, -255), Rows(1, {1, 0}, -1)}) {
    entries.insert(entries.end(), entry.begin(), entry.end());
  }
  std::vector<int32_t> values;
  std::string error;
  // The entries end in ", " from Join, so the text closes with "..., 2000" and no trailing comma
  // or newline.
  ASSERT_TRUE(ParseGlyphTableText("2005, 100, 0,\n" + Join(entries) + "2000", values, &error)) << error;
  const GlyphTable table(values);
  ASSERT_NE(table.Section(2005), nullptr);
  const std::vector<GlyphShape>& read = table.Section(2005)->entries;
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].character, '0');
  // 256 rows of 256 inked pixels give 65536, and even this largest glyph scored against itself
  // reaches the top score of 100.
  EXPECT_EQ(read[0].ink, 256 * 256);
  EXPECT_EQ(GlyphScore(read[0], read[0]), 100);
  EXPECT_EQ(read[1].character, static_cast<char>(255));
  EXPECT_EQ(read[2].character, '1');
}

TEST(GlyphTableText, TheProgramsOwnTableLoads) {
  // The path is built from TW_TEST_DATA; binary mode keeps the bytes unchanged on the way to the
  // parser.
  std::ifstream in(std::string(TW_TEST_DATA) + "/../../resources/glyph_table.txt", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<int32_t> values;
  std::string error;
  ASSERT_TRUE(ParseGlyphTableText(text, values, &error)) << error;
  const std::span<const int32_t> builtIn = BuiltInGlyphValues();
  // The parsed text must equal the compiled-in values value for value, so the shipped text and the
  // built-in table cannot drift apart unnoticed.
  EXPECT_EQ(values, std::vector<int32_t>(builtIn.begin(), builtIn.end()));
  EXPECT_EQ(GlyphTable(values).Sections().size(), 2u);
}

}  // namespace
}  // namespace tw
