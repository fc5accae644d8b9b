/*
 * Tests template and colour matching. ImageMatcher works over a RecordedDesktop and a
 * TemplateLibrary, and the free functions SearchTemplate, TemplateAllowance, ReduceToTwoColours,
 * CountColour and FindColourRow are tested directly. The matcher tests hand a grey capture with a
 * picture pasted into it to SetAreaCapture; that capture then stands for the game window's pixels,
 * and templates are put into the library with Add. Rectangles here include their right and bottom
 * edges. FindTemplate answers with the template's centre in window pixels, while SearchTemplate
 * answers with the top-left corner of the match. A randomized test checks SearchTemplate against a
 * plain reference search that counts every bad pixel.
 */
#include "recognition/matching.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>

#include "pictures.h"
#include "platform/recorded/recorded_desktop.h"

namespace tw {
namespace {

using test::Paste;

// Pattern's blue is always 200 against this grey's 100, so at the small tolerances used no pattern
// pixel matches the background.
constexpr Colour kGrey = Rgb(100, 100, 100);
constexpr TemplateId kTemplateId = TemplateId::BoardCorner;

// A template with some structure, so that a shifted place cannot match by accident.
Image Pattern(int w, int h) {
  Image pattern(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pattern.SetPixel(x, y, Rgb(uint8_t(40 + 9 * x), uint8_t(30 + 7 * y), 200));
  return pattern;
}

class MatcherTest : public ::testing::Test {
 protected:
  // The matcher keeps desktop and templates, which are declared before it and so are constructed
  // first.
  MatcherTest() : matcher(desktop, templates) {}

  // Puts `picture` in the area capture at (x, y) of a grey 300 x 300 capture.
  void CaptureWith(const Image& picture, int x, int y) {
    Image capture(300, 300, kGrey);
    Paste(capture, picture, x, y);
    matcher.SetAreaCapture(capture);
  }

  static constexpr WindowId kGame = 10;
  static constexpr Rect kWhole = {0, 0, 299, 299};
  RecordedDesktop desktop;
  // The folder named does not exist; the tests put their templates in with Add.
  TemplateLibrary templates{std::filesystem::path("no-such-folder")};
  ImageMatcher matcher;
};

TEST_F(MatcherTest, TemplateIsFoundAtItsCentreInTheSourceWindowsPixels) {
  templates.Add(kTemplateId, Pattern(19, 19));
  CaptureWith(Pattern(19, 19), 105, 207);
  // Found at (5, 7) of the rectangle.
  EXPECT_EQ(matcher.FindTemplate(kGame, kTemplateId, {100, 200, 199, 299}, 0), (Point{114, 216}));
}

// In the first case the rectangle 20..25 by 30..33 is exactly 6 x 4, so only one place fits, and
// its centre is (20 + 6 / 2, 30 + 4 / 2) = (23, 32).
TEST_F(MatcherTest, RectangleSizeDecidesTheCandidates) {
  templates.Add(kTemplateId, Pattern(6, 4));
  CaptureWith(Pattern(6, 4), 20, 30);
  struct Case {
    const char* name;
    TemplateId id;
    Rect area;
    std::optional<Point> hit;
  };
  const Case cases[] = {
      {"exactly the template's size: one candidate, at the corner", kTemplateId, {20, 30, 25, 33}, Point{23, 32}},
      {"one column narrower than the template", kTemplateId, {20, 30, 24, 33}, std::nullopt},
      {"one row shorter than the template", kTemplateId, {20, 30, 25, 32}, std::nullopt},
      {"an unknown template", TemplateId{999}, kWhole, std::nullopt},
  };
  for (const Case& c : cases) {
    // Strict and loose searches must agree on where the candidates lie.
    EXPECT_EQ(matcher.FindTemplate(kGame, c.id, c.area, 0), c.hit) << c.name;
    EXPECT_EQ(matcher.FindTemplateLoose(kGame, c.id, c.area, 0, 10), c.hit) << c.name;
  }
}

TEST(SearchTemplate, FirstPlaceInReadingOrderWins) {
  const Image pattern = Pattern(3, 3);
  Image picture(20, 20, kGrey);
  Paste(picture, pattern, 12, 4);
  Paste(picture, pattern, 2, 9);
  EXPECT_EQ(SearchTemplate(picture, pattern, 0, 0), (Point{12, 4}));  // smaller y first
  Paste(picture, pattern, 7, 4);
  EXPECT_EQ(SearchTemplate(picture, pattern, 0, 0), (Point{7, 4}));  // then smaller x
}

TEST(SearchTemplate, ToleranceBoundIsInclusive) {
  const Image pattern = Pattern(4, 4);
  // Each case moves one blue channel by `off`: a difference equal to the tolerance still matches
  // and one more does not. Blue is 200 here, so adding 11 does not wrap.
  for (const auto& [off, tolerance, found] : {std::tuple{10, 10, true}, {11, 10, false}, {0, 0, true}, {1, 0, false}}) {
    Image picture = pattern;
    const Colour c = picture.Pixel(2, 1);
    picture.SetPixel(2, 1, Rgb(RedOf(c), GreenOf(c), uint8_t(BlueOf(c) + off)));
    EXPECT_EQ(SearchTemplate(picture, pattern, tolerance, 0).has_value(), found)
        << "channel off by " << off << " at tolerance " << tolerance;
  }
}

TEST(SearchTemplate, LooseAllowanceCountsBadPixels) {
  EXPECT_EQ(TemplateAllowance(19, 19, 10), 36);  // 36.1, truncated
  EXPECT_EQ(TemplateAllowance(19, 19, 0), 0);
  EXPECT_EQ(TemplateAllowance(10, 10, 7), 7);  // 0.07f x 100 must not round down to 6

  const Image pattern = Pattern(19, 19);
  // The first `bad` pixels of the pasted pattern, filled row by row, are turned pure green: 36 bad
  // pixels are within the allowance of 36 and 37 are not.
  for (const auto& [bad, found] : {std::pair{36, true}, {37, false}}) {
    Image picture(25, 25, kGrey);
    Paste(picture, pattern, 3, 3);
    for (int k = 0; k < bad; ++k) picture.SetPixel(3 + k % 19, 3 + k / 19, Rgb(0, 255, 0));
    EXPECT_EQ(SearchTemplate(picture, pattern, 0, TemplateAllowance(19, 19, 10)).has_value(), found) << bad;
  }
}

// The search's answer by its definition: the first place in reading order whose bad pixels, all
// of them counted, are within the allowance.
std::optional<Point> FirstPlaceWithinAllowance(const Image& picture, const Image& pattern, int tolerance, int allowance) {
  // y is the outer loop and x the inner, giving reading order. Every bad pixel is counted with no
  // early stop, and the answer is a top-left corner. The result is empty when the pattern is
  // taller or wider than the picture.
  for (int y = 0; y + pattern.Height() <= picture.Height(); ++y)
    for (int x = 0; x + pattern.Width() <= picture.Width(); ++x) {
      int bad = 0;
      for (int j = 0; j < pattern.Height(); ++j)
        for (int i = 0; i < pattern.Width(); ++i) bad += !ColourMatches(picture.Pixel(x + i, y + j), pattern.Pixel(i, j), tolerance);
      if (bad <= allowance) return Point{x, y};
    }
  return std::nullopt;
}

TEST(SearchTemplate, FindsTheFirstPlaceWithinTheAllowanceOnRandomPictures) {
  // Pictures of a few colours, the pattern often cut out of the picture and then damaged, so
  // that hits, near misses and ties between neighbours all occur; widths on both sides of the
  // sixteen candidates the search may try at once, and allowances past what a byte counts.
  std::mt19937 random(2024);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int tolerances[] = {0, 1, 40, 90, 254, 255, 300};
  for (int round = 0; round < 400; ++round) {
    // With one level every channel is 0, so the picture is all black and every place matches; with
    // three levels red and green take 0, 90 or 180 and blue takes 0, 45 or 90.
    const int levels = 1 + below(3);
    auto colour = [&] { return Rgb(uint8_t(90 * below(levels)), uint8_t(90 * below(levels)), uint8_t(45 * below(levels))); };
    Image picture(1 + below(60), 1 + below(30));
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) picture.SetPixel(x, y, colour());
    const int w = 1 + below(std::min(picture.Width(), 21));
    const int h = 1 + below(std::min(picture.Height(), 12));
    // The pattern is cut from a random place in the picture, so before damage at least one exact
    // match exists.
    Image pattern = picture.Copy(RectFromExtent(below(picture.Width() - w + 1), below(picture.Height() - h + 1), w, h));
    // Repaints up to a third of the pattern's pixels, possibly the same pixel twice.
    for (int k = below(w * h / 3 + 1); k > 0; --k) pattern.SetPixel(below(w), below(h), colour());
    const int tolerance = tolerances[below(7)];
    // One round in four draws an allowance of up to 399, beyond the pattern's own pixel count; the
    // others stay within a quarter of its pixels.
    const int allowance = below(4) == 0 ? below(400) : below(w * h / 4 + 1);
    EXPECT_EQ(SearchTemplate(picture, pattern, tolerance, allowance),
              FirstPlaceWithinAllowance(picture, pattern, tolerance, allowance))
        << "round " << round << ": " << picture.Width() << " x " << picture.Height() << ", pattern " << w << " x " << h
        << ", tolerance " << tolerance << ", allowance " << allowance;
  }
}

TEST_F(MatcherTest, LooseSearchAtZeroPercentIsStrict) {
  Image damaged = Pattern(19, 19);
  damaged.SetPixel(0, 0, Rgb(0, 255, 0));
  templates.Add(kTemplateId, Pattern(19, 19));
  CaptureWith(damaged, 40, 40);
  EXPECT_EQ(matcher.FindTemplate(kGame, kTemplateId, kWhole, 0), std::nullopt);
  EXPECT_EQ(matcher.FindTemplateLoose(kGame, kTemplateId, kWhole, 0, 0), std::nullopt);
  // At 1 %, 361 pixels give 3.61, truncated to an allowance of 3, which covers the one green
  // pixel. The centre is 40 + 9 = 49 on both axes.
  EXPECT_EQ(matcher.FindTemplateLoose(kGame, kTemplateId, kWhole, 0, 1), (Point{49, 49}));
}

TEST_F(MatcherTest, MatchingToleranceAppliesToTemplateSearches) {
  Image lighter = Pattern(5, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      const Colour c = lighter.Pixel(x, y);
      // Red rises by 20 on every pixel; the largest red in a 5 x 5 pattern is 76, so the sum stays
      // within a byte.
      lighter.SetPixel(x, y, Rgb(uint8_t(RedOf(c) + 20), GreenOf(c), BlueOf(c)));
    }
  templates.Add(kTemplateId, Pattern(5, 5));
  CaptureWith(lighter, 50, 60);
  EXPECT_EQ(matcher.FindTemplate(kGame, kTemplateId, kWhole, 0), std::nullopt);
  // A 5 x 5 template's centre lies 2 pixels in, giving (52, 62).
  EXPECT_EQ(matcher.FindTemplate(kGame, kTemplateId, kWhole, 20), (Point{52, 62}));
}

TEST_F(MatcherTest, GrabComesFromTheScreenOnlyForTheDesktopWindow) {
  Image screen(64, 48, Rgb(1, 2, 3));
  screen.SetPixel(10, 10, Rgb(200, 0, 0));
  desktop.SetScreen(screen);
  Image capture(64, 48, Rgb(4, 5, 6));
  matcher.SetAreaCapture(capture);

  // The desktop window's pixels come from the screen set above, not from the area capture; the
  // inclusive corners 10..12 and 10..11 give a 3 x 2 picture.
  const Image fromScreen = matcher.GrabRegion(desktop.DesktopWindow(), {10, 10, 12, 11});
  EXPECT_EQ(fromScreen.Width(), 3);
  EXPECT_EQ(fromScreen.Height(), 2);
  EXPECT_EQ(fromScreen.Pixel(0, 0), Rgb(200, 0, 0));
  EXPECT_EQ(fromScreen.Pixel(1, 1), Rgb(1, 2, 3));
  EXPECT_EQ(matcher.GrabRegion(kGame, {10, 10, 12, 11}).Pixel(0, 0), Rgb(4, 5, 6));
  // Outside the area capture comes out black.
  EXPECT_EQ(matcher.GrabRegion(kGame, {63, 47, 64, 48}).Pixel(1, 1), Rgb(0, 0, 0));
}

TEST_F(MatcherTest, CountColourPixels) {
  Image capture(10, 10, kGrey);
  capture.SetPixel(3, 3, Rgb(110, 90, 100));  // within 10 of grey
  capture.SetPixel(4, 3, Rgb(111, 100, 100));  // 11 off
  matcher.SetAreaCapture(capture);
  // Tolerance applies per channel: (110, 90, 100) is 10 off in red and green and counts, while
  // (111, 100, 100) is 11 off in red. The 10 x 10 area holds 100 pixels, 99 of them within 10 and
  // all 100 within 11.
  EXPECT_EQ(matcher.CountColourPixels(kGame, Rgb(100, 100, 100), {3, 3, 3, 3}, 10), 1);
  EXPECT_EQ(matcher.CountColourPixels(kGame, Rgb(100, 100, 100), {4, 3, 4, 3}, 10), 0);
  EXPECT_EQ(matcher.CountColourPixels(kGame, Rgb(100, 100, 100), {0, 0, 9, 9}, 10), 99);
  EXPECT_EQ(matcher.CountColourPixels(kGame, Rgb(100, 100, 100), {0, 0, 9, 9}, 11), 100);
}

TEST(ReduceToTwoColours, KeepsOnlyTheTwoColoursAndSaysWhetherAnyInkWasFound) {
  Image picture(3, 2, Rgb(250, 250, 250));
  picture.SetPixel(1, 0, Rgb(40, 30, 30));
  Image reduced;
  // (40, 30, 30) is within 10 of kInk (36, 33, 32) in each channel, so that pixel becomes kInk and
  // the other five become kWhite, and the call reports that ink was found.
  EXPECT_TRUE(ReduceToTwoColours(picture, test::kInk, test::kWhite, 10, reduced));
  EXPECT_EQ(reduced.Pixel(1, 0), test::kInk);
  EXPECT_EQ(CountColour(reduced, test::kWhite, 0), 5);
  EXPECT_EQ(picture.Pixel(1, 0), Rgb(40, 30, 30));  // the input is left as it was

  // No pixel lies within 10 of pure blue, so the result is false and all six pixels come out
  // white.
  EXPECT_FALSE(ReduceToTwoColours(picture, Rgb(0, 0, 255), test::kWhite, 10, reduced));
  EXPECT_EQ(CountColour(reduced, test::kWhite, 0), 6);
}

TEST(FindColourRow, ScansTheRowsOfTheAreaInEitherDirection) {
  const Image picture = test::Draw({
      "....",
      ".#.#",
      "#...",
      "..#.",
  });
  struct Case {
    const char* name;
    Rect area;
    bool fromBottom;
    bool found;
    Point out;
  };
  // A hit gives the leftmost ink pixel of the first ink row, scanning from the top or from the
  // bottom. An area with no ink gives (-1, -1), and so does one whose right edge lies before its
  // left. An area that starts outside the picture leaves `out` as it was.
  const Case cases[] = {
      {"leftmost pixel of the first row with ink", {0, 0, 3, 3}, false, true, {1, 1}},
      {"from the bottom", {0, 0, 3, 3}, true, true, {2, 3}},
      {"the bottom row is the area's last", {0, 0, 3, 2}, true, true, {0, 2}},
      {"the right column is the area's last", {0, 1, 1, 1}, false, true, {1, 1}},
      {"the area cut to the picture", {0, 0, 98, 98}, true, true, {2, 3}},
      {"the area cut at the left and top", {-5, -5, 0, 3}, false, true, {0, 2}},
      {"no ink there: (-1, -1)", {2, 2, 3, 2}, false, false, {-1, -1}},
      {"right before left: (-1, -1)", {3, 0, 2, 3}, false, false, {-1, -1}},
      {"left at the width: untouched", {4, 0, 7, 3}, false, false, {9, 9}},
      {"top past the height: untouched", {0, 7, 3, 8}, true, false, {9, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // `out` starts at (9, 9) so that the cases can tell an untouched result from (-1, -1).
    Point out{9, 9};
    EXPECT_EQ(FindColourRow(picture, test::kInk, 0, c.area, c.fromBottom, out), c.found);
    EXPECT_EQ(out, c.out);
  }
}

TEST(TemplateLibrary, LoadsPicturesByIdFromItsFolder) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / "tw-resources";
  std::filesystem::create_directories(folder);
  const Image picture = Pattern(7, 5);
  ASSERT_TRUE(WritePng(folder / "157.png", picture));
  // Removing 158.png first means no earlier run can have left a picture for that id.
  std::filesystem::remove(folder / "158.png");

  const TemplateLibrary templates(folder);
  ASSERT_NE(templates.Find(157), nullptr);
  // The picture read back from the PNG must equal the written one pixel for pixel.
  EXPECT_EQ(*templates.Find(157), picture);
  EXPECT_EQ(templates.Find(158), nullptr);
}

}  // namespace
}  // namespace tw
