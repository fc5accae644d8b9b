#include "recognition/page_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace tw {

std::string PageScale::Percent() const { return std::to_string(static_cast<int>(std::lround(factor_ * 100))) + " %"; }

Point PageScale::ToWindow(Point page) const {
  if (IsOne()) return page;
  return {static_cast<int32_t>(std::floor(offsetX_ + (page.x + 0.5) * factor_)),
          static_cast<int32_t>(std::floor(offsetY_ + (page.y + 0.5) * factor_))};
}

Rect PageScale::ToWindow(const Rect& page) const {
  if (IsOne()) return page;
  return {static_cast<int32_t>(std::floor(offsetX_ + page.left * factor_)),
          static_cast<int32_t>(std::floor(offsetY_ + page.top * factor_)),
          static_cast<int32_t>(std::ceil(offsetX_ + (page.right + 1) * factor_)) - 1,
          static_cast<int32_t>(std::ceil(offsetY_ + (page.bottom + 1) * factor_)) - 1};
}

int PageScale::ToPageLength(int windowLength) const {
  return IsOne() ? windowLength : static_cast<int>(std::floor(windowLength / factor_ + 1e-9));
}

int PageScale::ToWindowLength(int pageLength) const {
  return IsOne() ? pageLength : static_cast<int>(std::lround(pageLength * factor_));
}

namespace {

// A browser draws a page at scale s by interpolating linearly between the page's pixels: window
// pixel d shows the page at u = (d - o + 0.5) / s - 0.5 (o the grid's offset), that is (1 - f) of page pixel floor(u) and
// f of the next, f the fraction of u. Taking the nearest window pixel for each page pixel mixes
// up to half of a neighbour in (at scales like 1.1 and 1.25), enough to wash out the one-pixel
// strokes of the letters and the blank's ink. So the page is worked out instead: along each
// axis, the page pixels whose interpolation comes nearest to the window pixels (least squares,
// a tridiagonal system solved in one sweep each way). Near the area's edges the solution
// leans on page pixels outside it; a margin of page pixels beyond each edge, dropped after,
// keeps its influence far below one level of a channel.
constexpr int kMargin = 6;

// One window pixel's share of the two page pixels it mixes.
struct Mix {
  int page;      // the first page pixel, relative to the solved span
  float first;   // its weight; the next pixel's is 1 - first
};

// The window pixels that the page pixels [from, from + count) show in, and how each mixes them.
// Window pixels outside [0, limit) are not there.
std::vector<std::pair<int, Mix>> AxisMixes(int from, int count, double s, double offset, int limit) {
  std::vector<std::pair<int, Mix>> mixes;
  const int firstWindow = std::max(static_cast<int>(std::floor(offset + (from + 0.5) * s - 0.5)), 0);
  const int lastWindow = std::min(static_cast<int>(std::ceil(offset + (from + count - 0.5) * s - 0.5)), limit - 1);
  for (int d = firstWindow; d <= lastWindow; ++d) {
    const double u = (d - offset + 0.5) / s - 0.5;
    const int i = static_cast<int>(std::floor(u));
    const float f = static_cast<float>(u - i);
    if (i + 1 < from || i >= from + count) continue;
    mixes.push_back({d, Mix{i - from, 1.0f - f}});
  }
  return mixes;
}

// The normal equations of one axis, factored once: every line along the axis has the same
// mixes, so only the right-hand side changes from one line to the next.
class AxisSolver {
 public:
  AxisSolver(std::vector<std::pair<int, Mix>> mixes, int count) : mixes_(std::move(mixes)), count_(count) {
    // A page pixel that no window pixel shows stays black (as outside a picture).
    diag_.assign(count, 1e-4f);
    off_.assign(count, 0.0f);
    for (const auto& [window, mix] : mixes_) {
      const int i = mix.page;
      const float a = mix.first, b = 1.0f - a;
      if (i >= 0) diag_[i] += a * a;
      if (i + 1 < count) diag_[i + 1] += b * b;
      if (i >= 0 && i + 1 < count) off_[i] += a * b;
    }
    // Thomas's sweep, forward half: the system is symmetric and diagonally dominant enough to
    // need no pivots.
    factor_.assign(count, 0.0f);
    for (int i = 1; i < count; ++i) {
      factor_[i] = off_[i - 1] / diag_[i - 1];
      diag_[i] -= factor_[i] * off_[i - 1];
    }
  }

  const std::vector<std::pair<int, Mix>>& Mixes() const { return mixes_; }
  int Count() const { return count_; }

  // Solves `lanes` lines at once: in[k * lanes + l] is line l's window value at mix k, and
  // out[i * lanes + l] becomes its page value i. A single line's sweeps are one long chain of
  // dependent divisions; lines side by side break it up and let the compiler vectorise, with
  // every line's arithmetic done as for a line alone.
  void SolveLanes(const float* in, std::size_t lanes, float* out) const {
    std::fill(out, out + count_ * lanes, 0.0f);
    for (std::size_t k = 0; k < mixes_.size(); ++k) {
      const int i = mixes_[k].second.page;
      const float a = mixes_[k].second.first, b = 1.0f - a;
      const float* w = in + k * lanes;
      if (i >= 0) {
        float* o = out + i * lanes;
        for (std::size_t l = 0; l < lanes; ++l) o[l] += a * w[l];
      }
      if (i + 1 < count_) {
        float* o = out + (i + 1) * lanes;
        for (std::size_t l = 0; l < lanes; ++l) o[l] += b * w[l];
      }
    }
    for (int i = 1; i < count_; ++i) {
      float* o = out + i * lanes;
      const float* before = o - lanes;
      for (std::size_t l = 0; l < lanes; ++l) o[l] -= factor_[i] * before[l];
    }
    float* last = out + (count_ - 1) * lanes;
    for (std::size_t l = 0; l < lanes; ++l) last[l] /= diag_[count_ - 1];
    for (int i = count_ - 2; i >= 0; --i) {
      float* o = out + i * lanes;
      const float* after = o + lanes;
      for (std::size_t l = 0; l < lanes; ++l) o[l] = (o[l] - off_[i] * after[l]) / diag_[i];
    }
  }

 private:
  std::vector<std::pair<int, Mix>> mixes_;
  int count_;
  std::vector<float> diag_, off_, factor_;
};

}  // namespace

Image ShrinkPicture(const Image& picture, const Rect& area, const PageScale& scale) {
  if (scale.IsOne()) return picture.Copy(area);
  Image out(area.Width(), area.Height());
  if (out.Empty()) return out;
  const double s = scale.Factor();
  const int left = area.left - kMargin, top = area.top - kMargin;
  const int columns = area.Width() + 2 * kMargin, rows = area.Height() + 2 * kMargin;
  auto across = AxisMixes(left, columns, s, scale.OffsetX(), picture.Width());
  auto down = AxisMixes(top, rows, s, scale.OffsetY(), picture.Height());
  if (across.empty() || down.empty()) return out;

  AxisSolver acrossSolver(std::move(across), columns);
  AxisSolver downSolver(std::move(down), rows);
  const auto& acrossMixes = acrossSolver.Mixes();
  const auto& downMixes = downSolver.Mixes();

  // Across first: each window row the area needs, as page columns, three channels side by side
  // (half[(r * 3 + c) * columns + i]), solved a block of rows at a time.
  constexpr std::size_t kBlockRows = 16;
  const std::size_t windowRows = downMixes.size();
  std::vector<float> half(windowRows * 3 * static_cast<std::size_t>(columns));
  std::vector<float> in(acrossMixes.size() * kBlockRows * 3), solved(static_cast<std::size_t>(columns) * kBlockRows * 3);
  std::array<const uint8_t*, kBlockRows * 3> rowsIn{};
  for (std::size_t first = 0; first < windowRows; first += kBlockRows) {
    const std::size_t lanes = std::min(kBlockRows, windowRows - first) * 3;
    for (std::size_t l = 0; l < lanes; ++l) rowsIn[l] = picture.Row(downMixes[first + l / 3].first) + l % 3;
    for (std::size_t k = 0; k < acrossMixes.size(); ++k) {
      const int at = 3 * acrossMixes[k].first;
      float* lane = in.data() + k * lanes;
      for (std::size_t l = 0; l < lanes; ++l) lane[l] = rowsIn[l][at];
    }
    acrossSolver.SolveLanes(in.data(), lanes, solved.data());
    for (std::size_t l = 0; l < lanes; ++l) {
      float* line = half.data() + (first * 3 + l) * columns;
      for (int i = 0; i < columns; ++i) line[i] = solved[i * lanes + l];
    }
  }
  // Then down every page column and channel at once: a window row of `half` is one lane each.
  const std::size_t lanes = 3 * static_cast<std::size_t>(columns);
  std::vector<float> page(static_cast<std::size_t>(rows) * lanes);
  downSolver.SolveLanes(half.data(), lanes, page.data());
  for (int y = 0; y < area.Height(); ++y) {
    const float* line = page.data() + (y + kMargin) * lanes;
    uint8_t* pixel = out.Row(y);
    for (int x = 0; x < area.Width(); ++x) {
      for (int c = 0; c < 3; ++c) {
        // Halves away from zero, as lround, without its call: in double, v + 0.5 is exact for
        // every float v that can round either way.
        const double v = std::floor(static_cast<double>(line[c * columns + x + kMargin]) + 0.5);
        pixel[3 * x + c] = v <= 0 ? 0 : v >= 255 ? 255 : static_cast<uint8_t>(v);
      }
    }
  }
  return out;
}

}  // namespace tw
