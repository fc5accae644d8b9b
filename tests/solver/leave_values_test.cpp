#include "solver/leave_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <string>

#include "dictionary/word_list.h"

namespace tw {
namespace {

constexpr const char* kWords = "words 00000000000000ab\n";

// A whole file of the given value lines: the digest before them, their count after them.
std::string File(const std::string& lines) {
  const auto count = std::count(lines.begin(), lines.end(), '\n');
  return kWords + lines + "end " + std::to_string(count) + "\n";
}

LeaveValues Parsed(const std::string& lines) {
  LeaveValues values;
  std::string error;
  EXPECT_TRUE(values.Parse(File(lines), &error)) << error;
  return values;
}

// Each feature counts as the file names it: a kind once, each further tile of it, the mix of
// vowels and consonants (blanks neither, Y a consonant), and each pair of kinds kept together.
TEST(LeaveValues, AddTheValuesOfTheLeavesFeatures) {
  const LeaveValues values =
      Parsed("s 8\ns+ -3\n? 25\nq -7\nu -4\nqu 6\nv1c1 1.5\nv0c3 -2\nv0c0 -0.5\ny 0.25\n?s 3\nsy -1\n");
  struct Case {
    const char* leave;
    double value;
  };
  const Case cases[] = {
      {"", -0.5},
      {"s", 8},
      {"ss", 8 - 3},
      {"sss", 8 - 3 - 3 - 2},  // three consonants
      {"s?", 8 + 25 + 3},      // the blank is no consonant: s alone makes the mix
      {"qu", -7 - 4 + 6 + 1.5},
      {"uq", -7 - 4 + 6 + 1.5},
      {"q", -7},
      {"ysy", 8 + 0.25 - 2 - 1},  // y is a consonant, valued once with no duplicate value; one pair
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(values.Value(c.leave), c.value) << c.leave;
}

TEST(LeaveValues, TheLeaveIsTheRackLessThePlacedTilesABlankPlacedAsItsLetter) {
  Play play;
  play.tilesUsed = 3;
  play.placed = {'e', 'T', 's'};  // T a blank
  EXPECT_EQ(LeaveAfter("estt?es", play), "ttes");  // the first of each tile goes: e, ?, s
}

TEST(LeaveValues, TextReadsBackAsTheSameValues) {
  const LeaveValues values = Parsed("? 24.125\nz+ -9\nv2c3 1.5\nqu 3\n?z -2.5\n");
  LeaveValues again;
  std::string error;
  ASSERT_TRUE(again.Parse(values.Text(), &error)) << error;
  EXPECT_EQ(again.WordsDigest(), 0xabu);
  for (int feature = 0; feature < LeaveValues::kFeatureCount; ++feature)
    EXPECT_DOUBLE_EQ(again.Weight(feature), values.Weight(feature)) << LeaveValues::FeatureName(feature);
}

// The program runs in the user's locale (Qt sets it), where a number may be written with a decimal
// comma; the file's numbers are written and read with a point all the same.
TEST(LeaveValues, ReadAndWriteTheirNumbersWithAPointInACommaLocale) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the tests' locale (LOCPATH) is missing";
  char comma[16];
  std::snprintf(comma, sizeof comma, "%.1f", 2.5);
  EXPECT_STREQ(comma, "2,5") << "the locale writes no decimal comma";

  LeaveValues values;
  std::string error;
  EXPECT_TRUE(values.Parse(File("? 24.125\nq -7.5\n"), &error)) << error;
  EXPECT_DOUBLE_EQ(values.Value("?"), 24.125);
  EXPECT_DOUBLE_EQ(values.Value("q"), -7.5);
  EXPECT_NE(values.Text().find("\n? 24.125\n"), std::string::npos) << values.Text();
  EXPECT_FALSE(values.Parse(File("q -7,5\n"), &error));
  std::setlocale(LC_ALL, before.c_str());
}

TEST(LeaveValues, AMalformedFileIsRefusedSayingWhereAndLeavesTheValuesAlone) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"s 8\n", "no \"words\" line names the word list the values were learned with"},
      {"words 12ab\n", "line 1: the word list's digest must be 16 hexadecimal digits, not \"12ab\""},
      {"words 00000000000000zz\n", "line 1: the word list's digest must be 16 hexadecimal digits"},
      {"words 00000000000000ab\n# a comment\nsh 2\n", "line 3: no leave feature is named \"sh\" (a pair is named in alphabetical order, \"hs\")"},
      {"words 00000000000000ab\ns 2\ns 3\n", "line 3: \"s\" is given twice"},
      {"words 00000000000000ab\ns\n", "line 2: expected a name and a value, found \"s\""},
      {"words 00000000000000ab\ns 2 3\n", "line 2: expected a name and a value"},
      {"words 00000000000000ab\ns 2,5\n", "line 2: \"2,5\" is not a value in points"},
      {"words 00000000000000ab\ns nan\n", "line 2: \"nan\" is not a value in points"},
      {"words 00000000000000ab\ns 1e9\n", "line 2: \"1e9\" is not a value in points"},
      // Cut short at a line's end, or counted wrong.
      {"words 00000000000000ab\ns 2\n", "no \"end\" line after its values: it may have been cut short"},
      {"words 00000000000000ab\ns 2\nt 1\nend 3\n", "line 4: the file says it holds 3 values, and 2 came before"},
      {"words 00000000000000ab\ns 2\nend one\n", "line 3: \"end\" needs the count of values, not \"one\""},
      {"words 00000000000000ab\ns 2\nend 1\nt 1\n", "line 4: nothing may follow the \"end\" line"},
  };
  for (const Case& c : cases) {
    LeaveValues values = Parsed("s 8\n");
    std::string error;
    EXPECT_FALSE(values.Parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
    EXPECT_EQ(values.Value("s"), 8) << c.text;
    EXPECT_EQ(values.WordsDigest(), 0xabu) << c.text;
  }
}

// Values belong to the words they were learned with: the same words from another file fit, a
// list with one word more does not, and the program then falls back to the score, saying why.
TEST(LeaveValues, FitOnlyTheWordListTheyWereLearnedWith) {
  WordList list, sameWords, oneMore;
  list.LoadText("cat\nat\nact\n");
  sameWords.LoadText("act\r\nat\r\ncat\r\n");
  oneMore.LoadText("cat\nat\nact\nta\n");
  const LeaveValues values(list.WordsDigest(), {});
  EXPECT_TRUE(values.FitsList(list));
  EXPECT_TRUE(values.FitsList(sameWords));
  EXPECT_FALSE(values.FitsList(oneMore));

  const std::string folder = testing::TempDir();
  std::string error;
  ASSERT_TRUE(values.Save(folder + "leaves-fit.txt", &error)) << error;
  EXPECT_TRUE(ChooseLeaveValues(list, folder + "leaves-fit.txt").values.has_value());
  const LeaveChoice other = ChooseLeaveValues(oneMore, folder + "leaves-fit.txt");
  EXPECT_FALSE(other.values.has_value());
  EXPECT_EQ(other.reason, "the leave values were learned with another word list: equity is the score alone");
  const LeaveChoice none = ChooseLeaveValues(list, folder + "no-such-leaves.txt");
  EXPECT_FALSE(none.values.has_value());
  EXPECT_NE(none.reason.find("no-such-leaves.txt"), std::string::npos) << none.reason;
}

}  // namespace
}  // namespace tw
