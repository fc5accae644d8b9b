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
  // `offsetX` and `offsetY` place the page's pixel grid in the window: page pixel (0, 0) starts
  // at window position (offsetX, offsetY), each from 0 up to the factor. A page that starts at a
  // window pixel that is no multiple of the factor (below a toolbar, say) has such an offset.
  explicit PageScale(double factor, double offsetX = 0, double offsetY = 0)
      : factor_(factor), offsetX_(offsetX), offsetY_(offsetY) {}

  double Factor() const { return factor_; }
  double OffsetX() const { return offsetX_; }
  double OffsetY() const { return offsetY_; }
  bool IsOne() const { return factor_ == 1.0; }
  // "150 %".
  std::string Percent() const;

  // The window pixel in the middle of a page pixel: where to press it.
  Point ToWindow(Point page) const;
  // Every window pixel that a page rectangle covers, in part or whole.
  Rect ToWindow(const Rect& page) const;
  // How many page pixels a length of window pixels holds (rounded down).
  int ToPageLength(int windowLength) const;
  // How many window pixels a length of page pixels covers (rounded to the nearest).
  int ToWindowLength(int pageLength) const;

  friend bool operator==(const PageScale&, const PageScale&) = default;

 private:
  double factor_ = 1.0;
  double offsetX_ = 0;
  double offsetY_ = 0;
};

// The page pixels of `area` worked out from a picture of window pixels drawn at `scale`. A
// browser draws a page at scale s by interpolating linearly between the page's pixels; the page
// pixels whose interpolation comes nearest to the picture (least squares, along each axis in
// turn) are the page as it was before. Parts outside the picture come out black, as
// Image::Copy has them.
Image ShrinkPicture(const Image& picture, const Rect& area, const PageScale& scale);

}  // namespace tw
