#include "recognition/matching.h"

#include <algorithm>

namespace tw {

namespace {

inline bool ChannelsMatch(const uint8_t* p, const uint8_t* q, int tolerance) {
  return std::abs(int{p[0]} - int{q[0]}) <= tolerance && std::abs(int{p[1]} - int{q[1]}) <= tolerance &&
         std::abs(int{p[2]} - int{q[2]}) <= tolerance;
}

}  // namespace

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

bool FindColourRow(const Image& picture, Colour colour, int tolerance, const Rect& area, bool fromBottom, Point& out) {
  const int width = picture.Width();
  const int height = picture.Height();
  // Cut to the picture on every side: a negative start would read outside it. A right or bottom
  // cut below the left or top leaves nothing to scan.
  const int left = std::clamp(area.left, 0, width);
  const int top = std::clamp(area.top, 0, height);
  const int right = std::clamp(area.right, -1, width - 1);
  const int bottom = std::clamp(area.bottom, -1, height - 1);
  if (left == width || top == height) return false;
  out = {-1, -1};
  const uint8_t c[3] = {RedOf(colour), GreenOf(colour), BlueOf(colour)};
  const int rows = bottom - top + 1;
  for (int k = 0; k < rows; ++k) {
    const int y = fromBottom ? bottom - k : top + k;
    const uint8_t* row = picture.Row(y);
    for (int x = left; x <= right; ++x) {
      if (ChannelsMatch(row + 3 * x, c, tolerance)) {
        out = {x, y};
        return true;
      }
    }
  }
  return false;
}

ImageMatcher::ImageMatcher(Desktop& desktop, const TemplateLibrary& templates)
    : desktop_(desktop), templates_(templates) {}

Image ImageMatcher::GrabRegion(WindowId source, const Rect& area) const {
  if (source == desktop_.DesktopWindow()) return desktop_.Capture(area);
  return areaCapture_.Copy(area);
}

int ImageMatcher::CountColourPixels(WindowId source, Colour colour, const Rect& area, int tolerance) const {
  return CountColour(GrabRegion(source, area), colour, tolerance);
}

std::optional<Point> ImageMatcher::FindTemplate(WindowId source, int templateId, const Rect& area) const {
  return Find(source, templateId, area, 0);
}

std::optional<Point> ImageMatcher::FindTemplateLoose(WindowId source, int templateId, const Rect& area,
                                                     int allowancePercent) const {
  return Find(source, templateId, area, allowancePercent);
}

std::optional<Point> ImageMatcher::Find(WindowId source, int templateId, const Rect& area,
                                        int allowancePercent) const {
  const Image* pattern = templates_.Find(templateId);
  if (pattern == nullptr) return std::nullopt;
  const int allowance = TemplateAllowance(pattern->Width(), pattern->Height(), allowancePercent);
  const std::optional<Point> hit = SearchTemplate(GrabRegion(source, area), *pattern, matchingTolerance_, allowance);
  if (!hit) return std::nullopt;
  return RectFromExtent(area.left + hit->x, area.top + hit->y, pattern->Width(), pattern->Height()).Centre();
}

}  // namespace tw
