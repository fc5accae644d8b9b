// The page's scale: where page pixels lie in the window, and the page worked back out of a window
// picture drawn the way a browser draws a page at a scale (linear interpolation between page
// pixels), thin one-pixel strokes included.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "recognition/page_scale.h"

namespace tw {
namespace {

// A page with what the game draws: flat areas, hard edges and one-pixel strokes in dark ink.
Image TestPage(int width, int height) {
  Image page(width, height, Rgb(251, 207, 152));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (x % 7 == 3 || (y % 9 == 4 && x > width / 2)) page.SetPixel(x, y, Rgb(36, 34, 32));
      if ((x + 2 * y) % 13 == 0) page.SetPixel(x, y, Rgb(155, 52, 0));
      if (y > height - 6) page.SetPixel(x, y, Rgb(20, 120, 200));
    }
  return page;
}

// The page drawn at `scale` as a browser draws it, window pixel d showing the page at
// (d - offset + 0.5) / scale - 0.5, linearly between its two nearest page pixels.
Image DrawnAt(const Image& page, double scale, double offsetX, double offsetY) {
  const int width = static_cast<int>(std::floor(offsetX + page.Width() * scale));
  const int height = static_cast<int>(std::floor(offsetY + page.Height() * scale));
  Image window(width, height);
  auto channel = [&](int x, int y, int c) {
    x = std::clamp(x, 0, page.Width() - 1);
    y = std::clamp(y, 0, page.Height() - 1);
    return static_cast<double>(page.Row(y)[3 * x + c]);
  };
  for (int d = 0; d < height; ++d) {
    const double v = (d - offsetY + 0.5) / scale - 0.5;
    const int j = static_cast<int>(std::floor(v));
    const double fy = v - j;
    for (int e = 0; e < width; ++e) {
      const double u = (e - offsetX + 0.5) / scale - 0.5;
      const int i = static_cast<int>(std::floor(u));
      const double fx = u - i;
      for (int c = 0; c < 3; ++c) {
        const double top = channel(i, j, c) * (1 - fx) + channel(i + 1, j, c) * fx;
        const double bottom = channel(i, j + 1, c) * (1 - fx) + channel(i + 1, j + 1, c) * fx;
        window.Row(d)[3 * e + c] = static_cast<uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
      }
    }
  }
  return window;
}

TEST(PageScale, ThePageIsWorkedBackOutOfItsWindowPictureAtEveryScaleAndGrid) {
  const Image page = TestPage(60, 40);
  const struct {
    double scale, offsetX, offsetY;
  } cases[] = {{1.1, 0, 0}, {1.25, 0, 0}, {1.25, 0.75, 0.5}, {1.5, 0, 0}, {1.5, 1.0, 0.5},
               {1.75, 0.25, 0}, {2.0, 0, 0}, {2.0, 1.0, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " offset " << c.offsetX << " " << c.offsetY);
    const PageScale scale(c.scale, c.offsetX, c.offsetY);
    const Image window = DrawnAt(page, c.scale, c.offsetX, c.offsetY);
    // An inner part (the edges of the drawn page have no neighbours to lean on), every channel
    // within two levels of the page's.
    const Rect inner{6, 6, page.Width() - 7, page.Height() - 7};
    const Image worked = ShrinkPicture(window, inner, scale);
    ASSERT_EQ(worked.Width(), inner.Width());
    int worst = 0;
    for (int y = 0; y < worked.Height(); ++y)
      for (int i = 0; i < 3 * worked.Width(); ++i)
        worst = std::max(worst, std::abs(int{worked.Row(y)[i]} - int{page.Row(y + inner.top)[3 * inner.left + i]}));
    EXPECT_LE(worst, 2);
  }
}

TEST(PageScale, PagePixelsMapToTheWindowPixelsThatShowThem) {
  EXPECT_EQ(PageScale().ToWindow(Point{10, 20}), (Point{10, 20}));
  EXPECT_EQ(PageScale(1.5).ToWindow(Point{10, 20}), (Point{15, 30}));
  EXPECT_EQ(PageScale(1.5, 1.0, 0.5).ToWindow(Point{10, 20}), (Point{16, 31}));
  EXPECT_EQ(PageScale(2.0).ToWindow(Rect{1, 2, 3, 4}), (Rect{2, 4, 7, 9}));
  EXPECT_EQ(PageScale(1.25).ToWindow(Rect{0, 0, 3, 3}), (Rect{0, 0, 4, 4}));
  EXPECT_EQ(PageScale(1.5).ToPageLength(1272), 848);
  EXPECT_EQ(PageScale(1.5).ToWindowLength(600), 900);
  EXPECT_EQ(PageScale(1.25).Percent(), "125 %");
  // Outside the picture the page is black, as a copy has it; inside, near the picture's edge,
  // within two levels.
  const Image worked = ShrinkPicture(Image(30, 30, Rgb(200, 200, 200)), {-5, 0, 4, 0}, PageScale(1.5));
  EXPECT_EQ(worked.Pixel(0, 0), Rgb(0, 0, 0));
  EXPECT_NEAR(RedOf(worked.Pixel(9, 0)), 200, 2);
}

}  // namespace
}  // namespace tw
