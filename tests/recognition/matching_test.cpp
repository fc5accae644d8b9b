#include "recognition/matching.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "pictures.h"
#include "platform/recorded/recorded_desktop.h"

namespace tw {
namespace {

using test::Paste;

constexpr Colour kGrey = RGB(100, 100, 100);
constexpr int kTemplateId = 228;

// A template with some structure, so that a shifted place cannot match by accident.
Image Pattern(int w, int h) {
  Image pattern(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pattern.SetPixel(x, y, RGB(uint8_t(40 + 9 * x), uint8_t(30 + 7 * y), 200));
  return pattern;
}

class MatcherTest : public ::testing::Test {
 protected:
  MatcherTest() : matcher(desktop, resources) {}

  // Puts `picture` in the area capture at (x, y) of a grey 300 x 300 capture.
  void CaptureWith(const Image& picture, int x, int y) {
    Image capture(300, 300, kGrey);
    Paste(capture, picture, x, y);
    matcher.SetAreaCapture(capture);
  }

  static constexpr WindowId kGame = 10;
  RecordedDesktop desktop;
  ResourceBitmaps resources{std::filesystem::path("no-such-folder")};
  ImageMatcher matcher;
};

TEST_F(MatcherTest, TemplateIsFoundAtItsCentreInTheRectanglesFrame) {
  resources.Add(kTemplateId, Pattern(19, 19));
  CaptureWith(Pattern(19, 19), 105, 207);
  Point hit{-5, -5};
  ASSERT_TRUE(matcher.FindTemplate(kGame, kTemplateId, hit, 100, 200, 199, 299));
  EXPECT_EQ(hit, (Point{114, 216}));  // found at (5, 7) of the rectangle
}

TEST_F(MatcherTest, RectangleSizeDecidesTheCandidates) {
  resources.Add(kTemplateId, Pattern(6, 4));
  CaptureWith(Pattern(6, 4), 20, 30);
  Point hit{-5, -5};
  // Exactly the template's size: one candidate, at the rectangle's corner.
  EXPECT_TRUE(matcher.FindTemplate(kGame, kTemplateId, hit, 20, 30, 25, 33));
  EXPECT_EQ(hit, (Point{23, 32}));
  // One column narrower than the template: no hit, and the point is left alone.
  hit = {-5, -5};
  EXPECT_FALSE(matcher.FindTemplate(kGame, kTemplateId, hit, 20, 30, 24, 33));
  EXPECT_EQ(hit, (Point{-5, -5}));
  // An unknown template is never found.
  EXPECT_FALSE(matcher.FindTemplate(kGame, 999, hit, 0, 0, 299, 299));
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
  for (const auto& [off, tolerance, found] : {std::tuple{10, 10, true}, {11, 10, false}, {0, 0, true}, {1, 0, false}}) {
    Image picture = pattern;
    const Colour c = picture.Pixel(2, 1);
    picture.SetPixel(2, 1, RGB(RedOf(c), GreenOf(c), uint8_t(BlueOf(c) + off)));
    EXPECT_EQ(SearchTemplate(picture, pattern, tolerance, 0).has_value(), found)
        << "channel off by " << off << " at tolerance " << tolerance;
  }
}

TEST(SearchTemplate, LooseAllowanceCountsBadPixels) {
  EXPECT_EQ(TemplateAllowance(19, 19, 10), 36);  // 36.1, truncated
  EXPECT_EQ(TemplateAllowance(19, 19, 0), 0);
  EXPECT_EQ(TemplateAllowance(10, 10, 7), 7);  // 0.07f x 100 must not round down to 6

  const Image pattern = Pattern(19, 19);
  for (const auto& [bad, found] : {std::pair{36, true}, {37, false}}) {
    Image picture(25, 25, kGrey);
    Paste(picture, pattern, 3, 3);
    for (int k = 0; k < bad; ++k) picture.SetPixel(3 + k % 19, 3 + k / 19, RGB(0, 255, 0));
    EXPECT_EQ(SearchTemplate(picture, pattern, 0, TemplateAllowance(19, 19, 10)).has_value(), found) << bad;
  }
}

TEST_F(MatcherTest, LooseSearchAtZeroPercentIsStrict) {
  Image damaged = Pattern(19, 19);
  damaged.SetPixel(0, 0, RGB(0, 255, 0));
  resources.Add(kTemplateId, Pattern(19, 19));
  CaptureWith(damaged, 40, 40);
  Point hit;
  EXPECT_FALSE(matcher.FindTemplate(kGame, kTemplateId, hit, 0, 0, 299, 299));
  EXPECT_FALSE(matcher.FindTemplateLoose(kGame, kTemplateId, hit, 0, 0, 299, 299, 0));
  EXPECT_TRUE(matcher.FindTemplateLoose(kGame, kTemplateId, hit, 0, 0, 299, 299, 1));
  EXPECT_EQ(hit, (Point{49, 49}));
}

TEST_F(MatcherTest, MatchingToleranceAppliesToTemplateSearches) {
  Image lighter = Pattern(5, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      const Colour c = lighter.Pixel(x, y);
      lighter.SetPixel(x, y, RGB(uint8_t(RedOf(c) + 20), GreenOf(c), BlueOf(c)));
    }
  resources.Add(kTemplateId, Pattern(5, 5));
  CaptureWith(lighter, 50, 60);
  Point hit;
  EXPECT_FALSE(matcher.FindTemplate(kGame, kTemplateId, hit, 0, 0, 299, 299));
  matcher.SetMatchingTolerance(20);
  EXPECT_TRUE(matcher.FindTemplate(kGame, kTemplateId, hit, 0, 0, 299, 299));
  EXPECT_EQ(hit, (Point{52, 62}));
}

TEST_F(MatcherTest, GrabComesFromTheScreenOnlyForTheDesktopWindow) {
  Image screen(64, 48, RGB(1, 2, 3));
  screen.SetPixel(10, 10, RGB(200, 0, 0));
  desktop.SetScreen(screen);
  Image capture(64, 48, RGB(4, 5, 6));
  matcher.SetAreaCapture(capture);

  const Image fromScreen = matcher.GrabRegion(desktop.DesktopWindow(), 10, 10, 12, 11);
  EXPECT_EQ(fromScreen.Width(), 3);
  EXPECT_EQ(fromScreen.Height(), 2);
  EXPECT_EQ(fromScreen.Pixel(0, 0), RGB(200, 0, 0));
  EXPECT_EQ(fromScreen.Pixel(1, 1), RGB(1, 2, 3));
  EXPECT_EQ(matcher.GrabRegion(kGame, 10, 10, 12, 11).Pixel(0, 0), RGB(4, 5, 6));
  // Outside the area capture comes out black.
  EXPECT_EQ(matcher.GrabRegion(kGame, 63, 47, 64, 48).Pixel(1, 1), RGB(0, 0, 0));
}

TEST_F(MatcherTest, CountColourPixels) {
  Image capture(10, 10, kGrey);
  capture.SetPixel(3, 3, RGB(110, 90, 100));  // within 10 of grey
  capture.SetPixel(4, 3, RGB(111, 100, 100));  // 11 off
  matcher.SetAreaCapture(capture);
  EXPECT_EQ(matcher.CountColourPixels(kGame, RGB(100, 100, 100), 3, 3, 3, 3, 10), 1);
  EXPECT_EQ(matcher.CountColourPixels(kGame, RGB(100, 100, 100), 4, 3, 4, 3, 10), 0);
  EXPECT_EQ(matcher.CountColourPixels(kGame, RGB(100, 100, 100), 0, 0, 9, 9, 10), 99);
  EXPECT_EQ(matcher.CountColourPixels(kGame, RGB(100, 100, 100), 0, 0, 9, 9, 11), 100);
}

TEST(ReduceToTwoColours, KeepsOnlyTheTwoColoursAndSaysWhetherAnyInkWasFound) {
  Image picture(3, 2, RGB(250, 250, 250));
  picture.SetPixel(1, 0, RGB(40, 30, 30));
  Image reduced;
  EXPECT_TRUE(ReduceToTwoColours(picture, test::kInk, test::kWhite, 10, reduced));
  EXPECT_EQ(reduced.Pixel(1, 0), test::kInk);
  EXPECT_EQ(CountColour(reduced, test::kWhite, 0), 5);
  EXPECT_EQ(picture.Pixel(1, 0), RGB(40, 30, 30));  // the input is left as it was

  EXPECT_FALSE(ReduceToTwoColours(picture, RGB(0, 0, 255), test::kWhite, 10, reduced));
  EXPECT_EQ(CountColour(reduced, test::kWhite, 0), 6);
}

TEST(FindColourRow, ScansRowsInEitherDirectionWithExclusiveEnds) {
  const Image picture = test::Draw({
      "....",
      ".#.#",
      "#...",
      "..#.",
  });
  Point out{9, 9};
  EXPECT_TRUE(FindColourRow(picture, test::kInk, 0, out, 0, 0, 4, 4, false));
  EXPECT_EQ(out, (Point{1, 1}));  // leftmost pixel of the first row with ink
  EXPECT_TRUE(FindColourRow(picture, test::kInk, 0, out, 0, 0, 4, 4, true));
  EXPECT_EQ(out, (Point{2, 3}));
  EXPECT_TRUE(FindColourRow(picture, test::kInk, 0, out, 0, 0, 4, 3, true));  // row 3 excluded
  EXPECT_EQ(out, (Point{0, 2}));
  EXPECT_TRUE(FindColourRow(picture, test::kInk, 0, out, 0, 0, 99, 99, true));  // bounds cut to the picture
  EXPECT_EQ(out, (Point{2, 3}));

  EXPECT_FALSE(FindColourRow(picture, test::kInk, 0, out, 2, 2, 4, 3, false));  // nothing there
  EXPECT_EQ(out, (Point{-1, -1}));
  out = {9, 9};
  EXPECT_FALSE(FindColourRow(picture, test::kInk, 0, out, 4, 0, 8, 4, false));  // x0 at the width
  EXPECT_EQ(out, (Point{9, 9}));
  EXPECT_FALSE(FindColourRow(picture, test::kInk, 0, out, 0, 7, 4, 9, true));  // y0 past the height
  EXPECT_EQ(out, (Point{9, 9}));
}

TEST(ResourceBitmaps, LoadsPicturesByIdFromItsFolder) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / "tw-resources";
  std::filesystem::create_directories(folder);
  const Image picture = Pattern(7, 5);
  ASSERT_TRUE(WritePng(folder / "157.png", picture));
  std::filesystem::remove(folder / "158.png");

  const ResourceBitmaps resources(folder);
  ASSERT_NE(resources.Find(157), nullptr);
  EXPECT_EQ(*resources.Find(157), picture);
  EXPECT_EQ(resources.Find(158), nullptr);
}

}  // namespace
}  // namespace tw
