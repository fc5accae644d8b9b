#pragma once
// Points, sizes and rectangles in screen or window pixels, shared by the desktop, the matching
// routines, the game layout and the mouse.

#include <cstdint>

namespace tw {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle of pixels with both corners included: the columns left..right and the rows
// top..bottom, so a single pixel has left == right and top == bottom. The game's offsets are
// written this way. A rectangle whose right lies left of its left (or bottom above its top) holds
// no pixel; the default one is such, so a "no rectangle" answer has no size.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = -1;
  int32_t bottom = -1;

  constexpr int32_t Width() const { return right - left + 1; }
  constexpr int32_t Height() const { return bottom - top + 1; }
  constexpr bool Contains(Point p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
  constexpr Rect Translated(int32_t dx, int32_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  // The pixel half the width and half the height (rounded down) from the top-left corner: where
  // a found template or a cut glyph is said to lie.
  constexpr Point Centre() const { return {left + Width() / 2, top + Height() / 2}; }

  friend bool operator==(const Rect&, const Rect&) = default;
};

// The `width` x `height` pixels whose top-left pixel is (x, y): how window systems give a
// window's place.
constexpr Rect RectFromExtent(int32_t x, int32_t y, int32_t width, int32_t height) {
  return {x, y, x + width - 1, y + height - 1};
}

}  // namespace tw
