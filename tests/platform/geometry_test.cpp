#include "platform/geometry.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(Rect, BothCornersAreInside) {
  const Rect r = {10, 20, 12, 25};
  EXPECT_EQ(r.Width(), 3);
  EXPECT_EQ(r.Height(), 6);
  struct Case {
    const char* name;
    Point p;
    bool inside;
  };
  const Case cases[] = {
      {"top-left corner", {10, 20}, true},     {"bottom-right corner", {12, 25}, true},
      {"left of the left", {9, 22}, false},    {"right of the right", {13, 22}, false},
      {"above the top", {11, 19}, false},      {"below the bottom", {11, 26}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.name;
}

TEST(Rect, AnExtentBecomesTheSamePixels) {
  // A window 848 x 600 at (3, 4), as the desktops report it.
  const Rect window = RectFromExtent(3, 4, 848, 600);
  EXPECT_EQ(window, (Rect{3, 4, 850, 603}));
  EXPECT_EQ(window.Width(), 848);
  EXPECT_EQ(window.Height(), 600);
  EXPECT_EQ(RectFromExtent(5, 5, 1, 1), (Rect{5, 5, 5, 5}));
}

TEST(Rect, EmptyRectanglesHoldNoPixel) {
  for (const Rect& r : {Rect{}, RectFromExtent(7, 7, 0, 3), Rect{4, 4, 3, 9}}) {
    EXPECT_LE(r.Width() * r.Height(), 0);
    EXPECT_FALSE(r.Contains({r.left, r.top}));
  }
}

TEST(Rect, TranslatedAndCentre) {
  EXPECT_EQ((Rect{1, 2, 3, 4}.Translated(10, -2)), (Rect{11, 0, 13, 2}));
  // Half the width and height, rounded down, from the top-left: a 19 x 19 template at (5, 7)
  // is said to lie at (14, 16); a 6 x 4 one at (20, 30) at (23, 32).
  EXPECT_EQ(RectFromExtent(5, 7, 19, 19).Centre(), (Point{14, 16}));
  EXPECT_EQ(RectFromExtent(20, 30, 6, 4).Centre(), (Point{23, 32}));
}

}  // namespace
}  // namespace tw
