#pragma once
// The scale the game's page is drawn at: device pixels per page pixel. A display scaled to
// 150 %, or a browser zoomed to 150 %, draws each page pixel over 1.5 window pixels; the game's
// offsets, templates and glyphs are all in page pixels. The window's picture is shrunk back to
// page pixels before it is read, and every point to press is mapped back to window pixels.

#include <array>
#include <string>

#include "platform/geometry.h"
#include "platform/image.h"

namespace tw {

// The scales the game-area search tries, the one at which the area was last found first.
inline constexpr std::array<double, 6> kPageScales = {1.0, 1.1, 1.25, 1.5, 1.75, 2.0};

class PageScale {
 public:
  PageScale() = default;
  explicit PageScale(double factor) : factor_(factor) {}

  double Factor() const { return factor_; }
  bool IsOne() const { return factor_ == 1.0; }
  // "150 %".
  std::string Percent() const;

  // The window pixel in the middle of a page pixel: where to press it.
  Point ToWindow(Point page) const;
  // Every window pixel that a page rectangle covers, in part or whole.
  Rect ToWindow(const Rect& page) const;
  // The page pixels whose middles lie in a window rectangle.
  Rect ToPage(const Rect& window) const;
  // How many page pixels a length of window pixels holds (rounded down).
  int ToPageLength(int windowLength) const;
  // How many window pixels a length of page pixels covers (rounded to the nearest).
  int ToWindowLength(int pageLength) const;

  friend bool operator==(const PageScale&, const PageScale&) = default;

 private:
  double factor_ = 1.0;
};

// The page pixels of `area` from a picture of window pixels drawn at `scale`: page pixel (x, y)
// is the window pixel nearest to where its middle falls, ((x + 0.5) s - 0.5, (y + 0.5) s - 0.5).
// Parts outside the picture come out black, as Image::Copy has them.
Image ShrinkPicture(const Image& picture, const Rect& area, const PageScale& scale);

}  // namespace tw
