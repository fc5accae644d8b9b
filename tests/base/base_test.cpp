/*
 * Tests the small text, number, progress and path helpers on tables of cases, with each failure
 * naming the input it came from. LeadingDecimal and LeadingId read only digits at the very start,
 * with no sign or space. ParseDecimal accepts only a whole string in point-decimal form. The case
 * helpers touch ASCII letters alone. The progress counter's rate is checked by counting its
 * callback's calls.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/ascii.h"
#include "base/paths.h"
#include "base/progress.h"

namespace tw {
namespace {

TEST(LeadingDecimal, ReadsOnlyTheLeadingDigits) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"007", 7},        {"7,7,a", 7},  {"12ab", 12}, {"", 0},          {"-3", 0}, {" 5", 0},
      {"\xd9\xa3", 0},  // a non-ASCII digit is no digit
      {"99999999999999999999", 999999999},  // stops growing instead of overflowing
  };
  for (const auto& c : cases) EXPECT_EQ(LeadingDecimal(c.text), c.value) << '"' << c.text << '"';
}

TEST(LeadingId, ReadsTheWholeUnsignedRangeAndNothingBeyond) {
  EXPECT_EQ(LeadingId("4294967297]"), 4294967297u);
  EXPECT_EQ(LeadingId("18446744073709551615"), UINT64_MAX);
  // One past UINT64_MAX reads as 0 rather than a clamped value, unlike LeadingDecimal, which stops
  // at 999999999.
  EXPECT_EQ(LeadingId("18446744073709551616"), 0u);
  EXPECT_EQ(LeadingId("x12"), 0u);
}

TEST(ParseDecimal, TakesAWholeNumberWithAPointAndNothingElse) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"-2.717", -2.717}, {"+1.5", 1.5}, {"3", 3.0}, {"1e2", 100.0}, {"2,5", {}},   {"", {}},
      {"+", {}},          {"+-1", {}},   {" 1", {}}, {"1 ", {}},     {"0x10", {}}, {"abc", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(DecimalText(-2.717, 3), "-2.717");
  EXPECT_EQ(DecimalText(24.0, 1), "24.0");
}

TEST(Ascii, ChangesTheCaseOfAsciiLettersOnly) {
  EXPECT_EQ(AsciiLower(std::string("QuIz-\xc9Z")), "quiz-\xc9z");
  EXPECT_EQ(AsciiUpper('q'), 'Q');
  EXPECT_EQ(AsciiUpper('?'), '?');
  EXPECT_FALSE(IsAsciiLetter('\xe9'));
}

TEST(ProgressCounter, StepsOnceEveryFiftiethAndNeverBelowFiftyUnits) {
  const struct {
    int total;
    int counted;
    int steps;
  } cases[] = {
      {100, 99, 49},
      {175, 175, 58},  // 3 units a step, on past the fiftieth: the bar, not the counter, stops at its end
      {49, 49, 0},     // fewer units than steps: no step at all
      {0, 10, 0},
  };
  // A step comes every total/50 units, truncated: 100 units give one step per 2, so 99 counts make
  // 49, and 175 units give one per 3, so 175 counts make 58.
  for (const auto& c : cases) {
    int steps = 0;
    ProgressCounter progress(c.total, [&steps] { ++steps; });
    for (int i = 0; i < c.counted; ++i) progress.Count();
    EXPECT_EQ(steps, c.steps) << c.total << " units, " << c.counted << " counted";
  }
}

// The name mixes ASCII with multi-byte UTF-8, and filename() checks that the converted path still
// splits at the slash.
TEST(Paths, Utf8NamesSurviveTheRoundTrip) {
  const std::string name = "w\xc3\xb6rter/\xe5\xad\x97.dic";
  EXPECT_EQ(PathToUtf8(PathFromUtf8(name)), name);
  EXPECT_EQ(PathToUtf8(PathFromUtf8(name).filename()), "\xe5\xad\x97.dic");
}

}  // namespace
}  // namespace tw
