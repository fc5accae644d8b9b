#include "recognition/matching.h"

#include <algorithm>

namespace tw {

namespace {

inline bool ChannelsMatch(const uint8_t* p, const uint8_t* q, int tolerance) {
  return std::abs(int{p[0]} - int{q[0]}) <= tolerance && std::abs(int{p[1]} - int{q[1]}) <= tolerance &&
         std::abs(int{p[2]} - int{q[2]}) <= tolerance;
}

}  // namespace

Image CopyRegion(const Image& picture, int x0, int y0, int x1, int y1) { return picture.Copy(x0, y0, x1, y1); }

int CountColour(const Image& picture, Colour colour, int tolerance) {
  const uint8_t c[3] = {RedOf(colour), GreenOf(colour), BlueOf(colour)};
  int count = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    const uint8_t* row = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x) count += ChannelsMatch(row + 3 * x, c, tolerance);
  }
  return count;
}

int TemplateAllowance(int width, int height, int percent) {
  return static_cast<int>(static_cast<float>(percent) / 100.0f * static_cast<float>(width * height));
}

std::optional<Point> SearchTemplate(const Image& picture, const Image& pattern, int tolerance, int allowance) {
  const int w = pattern.Width();
  const int h = pattern.Height();
  if (pattern.Empty() || picture.Empty() || w > picture.Width() || h > picture.Height()) return std::nullopt;
  for (int y = 0; y <= picture.Height() - h; ++y) {
    for (int x = 0; x <= picture.Width() - w; ++x) {
      int bad = 0;
      for (int j = 0; j < h && bad <= allowance; ++j) {
        const uint8_t* p = pattern.Row(j);
        const uint8_t* q = picture.Row(y + j) + 3 * x;
        for (int i = 0; i < w; ++i, p += 3, q += 3) {
          if (!ChannelsMatch(p, q, tolerance) && ++bad > allowance) break;
        }
      }
      if (bad <= allowance) return Point{x, y};
    }
  }
  return std::nullopt;
}

bool ReduceToTwoColours(const Image& picture, Colour foreground, Colour background, int tolerance, Image& out) {
  Image reduced(picture.Width(), picture.Height(), background);
  bool any = false;
  const uint8_t fg[3] = {RedOf(foreground), GreenOf(foreground), BlueOf(foreground)};
  for (int y = 0; y < picture.Height(); ++y) {
    const uint8_t* row = picture.Row(y);
    uint8_t* target = reduced.Row(y);
    for (int x = 0; x < picture.Width(); ++x) {
      if (ChannelsMatch(row + 3 * x, fg, tolerance)) {
        std::copy(fg, fg + 3, target + 3 * x);
        any = true;
      }
    }
  }
  out = std::move(reduced);
  return any;
}

bool FindColourRow(const Image& picture, Colour colour, int tolerance, Point& out, int x0, int y0, int x1, int y1,
                   bool fromBottom) {
  const int width = picture.Width();
  const int height = picture.Height();
  // Bounds are cut to the picture on both sides: a negative start would read outside it.
  x0 = std::clamp(x0, 0, width);
  x1 = std::clamp(x1, 0, width);
  y0 = std::clamp(y0, 0, height);
  y1 = std::clamp(y1, 0, height);
  if (x0 == width || y0 == height) return false;
  out = {-1, -1};
  const uint8_t c[3] = {RedOf(colour), GreenOf(colour), BlueOf(colour)};
  const int rows = y1 - y0;
  for (int k = 0; k < rows; ++k) {
    const int y = fromBottom ? y1 - 1 - k : y0 + k;
    const uint8_t* row = picture.Row(y);
    for (int x = x0; x < x1; ++x) {
      if (ChannelsMatch(row + 3 * x, c, tolerance)) {
        out = {x, y};
        return true;
      }
    }
  }
  return false;
}

ImageMatcher::ImageMatcher(Desktop& desktop, const ResourceBitmaps& resources)
    : desktop_(desktop), resources_(resources) {}

Image ImageMatcher::GrabRegion(WindowId source, int x0, int y0, int x1, int y1) const {
  if (source == desktop_.DesktopWindow()) return desktop_.Capture(x0, y0, x1, y1);
  return areaCapture_.Copy(x0, y0, x1, y1);
}

int ImageMatcher::CountColourPixels(WindowId source, Colour colour, int x0, int y0, int x1, int y1,
                                    int tolerance) const {
  return CountColour(GrabRegion(source, x0, y0, x1, y1), colour, tolerance);
}

bool ImageMatcher::FindTemplate(WindowId source, int resourceId, Point& out, int x0, int y0, int x1, int y1) const {
  return Find(source, resourceId, out, x0, y0, x1, y1, std::nullopt);
}

bool ImageMatcher::FindTemplateLoose(WindowId source, int resourceId, Point& out, int x0, int y0, int x1, int y1,
                                     int allowancePercent) const {
  return Find(source, resourceId, out, x0, y0, x1, y1, allowancePercent);
}

bool ImageMatcher::Find(WindowId source, int resourceId, Point& out, int x0, int y0, int x1, int y1,
                        std::optional<int> allowancePercent) const {
  const Image* pattern = resources_.Find(resourceId);
  if (pattern == nullptr) return false;
  const Image picture = GrabRegion(source, x0, y0, x1, y1);
  const int allowance =
      allowancePercent ? TemplateAllowance(pattern->Width(), pattern->Height(), *allowancePercent) : 0;
  const std::optional<Point> hit = SearchTemplate(picture, *pattern, matchingTolerance_, allowance);
  if (!hit) return false;
  out = {hit->x + pattern->Width() / 2 + x0, hit->y + pattern->Height() / 2 + y0};
  return true;
}

}  // namespace tw
