#include "recognition/matching.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TW_SEARCH_SSE2 1
#endif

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

namespace {

// Each candidate in reading order, its pixels row by row until too many are bad.
std::optional<Point> SearchOneByOne(const Image& picture, const Image& pattern, int tolerance, int allowance) {
  const int w = pattern.Width();
  const int h = pattern.Height();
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

#ifdef TW_SEARCH_SSE2
// The same search, sixteen neighbouring candidates of a row at once: each template pixel is
// compared with the sixteen picture pixels under it, read from planes of red, green and blue, and
// each candidate counts its bad pixels in a byte that saturates at 255. A block ends after the
// template row in which its last candidate passed the allowance; its first candidate still
// within the allowance is the hit, so the reading order holds. In the wrong places nearly every
// pixel is bad, so most blocks end within a few rows. Needs 0 <= allowance <= 254.
std::optional<Point> SearchSixteenAtOnce(const Image& picture, const Image& pattern, int tolerance, int allowance) {
  const int w = pattern.Width();
  const int h = pattern.Height();
  const int width = picture.Width();
  const int height = picture.Height();
  // Each plane row is padded so that the block at the right edge can read 16 bytes.
  const int stride = width + 16;
  // Every byte is written below: the pixels, then the padding. Not cleared first, as a search of
  // a whole window would clear megabytes for each template only to write over them.
  const std::unique_ptr<uint8_t[]> planes(new uint8_t[static_cast<size_t>(3) * stride * height]);
  for (int y = 0; y < height; ++y) {
    const uint8_t* pixel = picture.Row(y);
    uint8_t* red = planes.get() + static_cast<size_t>(3) * y * stride;
    for (int x = 0; x < width; ++x, pixel += 3) {
      red[x] = pixel[0];
      red[stride + x] = pixel[1];
      red[2 * stride + x] = pixel[2];
    }
    for (int channel = 0; channel < 3; ++channel) std::fill_n(red + channel * stride + width, 16, uint8_t{0});
  }
  // Each channel of each template pixel sixteen times over.
  struct alignas(16) Broadcast {
    uint8_t bytes[16];
  };
  std::vector<Broadcast> channels(static_cast<size_t>(3) * w * h);
  for (int j = 0; j < h; ++j)
    for (int k = 0; k < 3 * w; ++k) std::fill_n(channels[3 * j * w + k].bytes, 16, pattern.Row(j)[k]);

  const __m128i tolerances = _mm_set1_epi8(static_cast<char>(std::min(tolerance, 255)));
  const __m128i allowances = _mm_set1_epi8(static_cast<char>(allowance));
  const __m128i one = _mm_set1_epi8(1);
  const __m128i zero = _mm_setzero_si128();
  // Bytes of `a` farther from `b` than the tolerance are not zero.
  auto over = [&](const uint8_t* a, const Broadcast& channel) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(channel.bytes));
    return _mm_subs_epu8(_mm_or_si128(_mm_subs_epu8(v, b), _mm_subs_epu8(b, v)), tolerances);
  };
  const int across = width - w + 1;
  for (int y = 0; y <= height - h; ++y) {
    for (int left = 0; left < across; left += 16) {
      const int lanes = std::min(16, across - left);
      const unsigned candidates = lanes == 16 ? 0xffffu : (1u << lanes) - 1;
      unsigned within = candidates;
      __m128i bad = zero;
      for (int j = 0; j < h && within != 0; ++j) {
        const uint8_t* red = planes.get() + static_cast<size_t>(3) * (y + j) * stride + left;
        const Broadcast* c = channels.data() + 3 * j * w;
        for (int i = 0; i < w; ++i, c += 3) {
          const __m128i off = _mm_or_si128(_mm_or_si128(over(red + i, c[0]), over(red + stride + i, c[1])),
                                           over(red + 2 * stride + i, c[2]));
          bad = _mm_adds_epu8(bad, _mm_andnot_si128(_mm_cmpeq_epi8(off, zero), one));
        }
        within = candidates & static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(bad, allowances), zero)));
      }
      if (within != 0) return Point{left + std::countr_zero(within), y};
    }
  }
  return std::nullopt;
}
#endif

}  // namespace

std::optional<Point> SearchTemplate(const Image& picture, const Image& pattern, int tolerance, int allowance) {
  const int w = pattern.Width();
  const int h = pattern.Height();
  if (pattern.Empty() || picture.Empty() || w > picture.Width() || h > picture.Height()) return std::nullopt;
#ifdef TW_SEARCH_SSE2
  if (tolerance >= 0 && allowance >= 0 && allowance <= 254) return SearchSixteenAtOnce(picture, pattern, tolerance, allowance);
#endif
  return SearchOneByOne(picture, pattern, tolerance, allowance);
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

void ImageMatcher::SetAreaCapture(Image capture, PageScale scale) {
  scale_ = scale;
  shrunk_ = false;
  aheadArea_ = Rect{};
  if (scale.IsOne()) {
    areaCapture_ = std::move(capture);
    windowCapture_ = Image();
  } else {
    areaCapture_ = Image();
    windowCapture_ = std::move(capture);
  }
}

void ImageMatcher::SetScale(PageScale scale) {
  Image window = scale_.IsOne() ? std::move(areaCapture_) : std::move(windowCapture_);
  SetAreaCapture(std::move(window), scale);
}

std::optional<int64_t> ImageMatcher::TemplateDifference(WindowId source, TemplateId templateId, Point centre) const {
  const Image* pattern = templates_.Find(templateId);
  if (pattern == nullptr) return std::nullopt;
  const Image place = GrabRegion(source, RectFromExtent(centre.x - pattern->Width() / 2, centre.y - pattern->Height() / 2,
                                                        pattern->Width(), pattern->Height()));
  int64_t difference = 0;
  for (int y = 0; y < place.Height(); ++y) {
    const uint8_t* p = place.Row(y);
    const uint8_t* q = pattern->Row(y);
    for (int i = 0; i < 3 * place.Width(); ++i) difference += std::abs(int{p[i]} - int{q[i]});
  }
  return difference;
}

const Image& ImageMatcher::AreaCapture() const {
  if (!scale_.IsOne() && !shrunk_) {
    const Rect whole{0, 0, scale_.ToPageLength(windowCapture_.Width()) - 1,
                     scale_.ToPageLength(windowCapture_.Height()) - 1};
    areaCapture_ = ShrinkPicture(windowCapture_, whole, scale_);
    shrunk_ = true;
  }
  return areaCapture_;
}

void ImageMatcher::ShrinkAhead(const Rect& area) const {
  if (scale_.IsOne() || shrunk_) return;
  ahead_ = ShrinkPicture(windowCapture_, area, scale_);
  aheadArea_ = area;
}

Image ImageMatcher::GrabRegion(WindowId source, const Rect& area) const {
  if (source == desktop_.DesktopWindow()) return desktop_.Capture(area);
  if (scale_.IsOne() || shrunk_) return areaCapture_.Copy(area);
  if (aheadArea_.Contains({area.left, area.top}) && aheadArea_.Contains({area.right, area.bottom}))
    return ahead_.Copy(area.Translated(-aheadArea_.left, -aheadArea_.top));
  return ShrinkPicture(windowCapture_, area, scale_);
}

int ImageMatcher::CountColourPixels(WindowId source, Colour colour, const Rect& area, int tolerance) const {
  return CountColour(GrabRegion(source, area), colour, tolerance);
}

std::optional<Point> ImageMatcher::FindTemplate(WindowId source, TemplateId templateId, const Rect& area,
                                                int tolerance) const {
  return Find(source, templateId, area, tolerance, 0);
}

std::optional<Point> ImageMatcher::FindTemplateLoose(WindowId source, TemplateId templateId, const Rect& area, int tolerance,
                                                     int allowancePercent) const {
  return Find(source, templateId, area, tolerance, allowancePercent);
}

std::optional<Point> ImageMatcher::Find(WindowId source, TemplateId templateId, const Rect& area, int tolerance,
                                        int allowancePercent) const {
  const Image* pattern = templates_.Find(templateId);
  if (pattern == nullptr) return std::nullopt;
  const int allowance = TemplateAllowance(pattern->Width(), pattern->Height(), allowancePercent);
  const std::optional<Point> hit = SearchTemplate(GrabRegion(source, area), *pattern, tolerance, allowance);
  if (!hit) return std::nullopt;
  return RectFromExtent(area.left + hit->x, area.top + hit->y, pattern->Width(), pattern->Height()).Centre();
}

}  // namespace tw
