#include "board_grid.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "recognition/game_layout.h"

namespace tw {

namespace {

constexpr int kCells = 15;
constexpr int kCellSize = 29;
// Two neighbouring pixels differ when a channel differs by more than this.
constexpr int kEdgeContrast = 24;
// A cell edge shows when this share of its length differs from the pixels beside it.
constexpr double kEdgeShown = 0.6;
constexpr int kEdgesNeeded = 26;

// Where cell k starts, from the first cell.
constexpr int CellStart(int k) { return 30 * k - k / 4; }
constexpr int kGridExtent = CellStart(kCells - 1) + kCellSize;

// The 30 edges of a grid line-up: each cell's first pixel and the pixel after its last.
std::array<int, 2 * kCells> EdgeOffsets() {
  std::array<int, 2 * kCells> edges{};
  for (int k = 0; k < kCells; ++k) {
    edges[2 * k] = CellStart(k);
    edges[2 * k + 1] = CellStart(k) + kCellSize;
  }
  return edges;
}

bool Differ(Colour a, Colour b) {
  return std::abs(RedOf(a) - RedOf(b)) > kEdgeContrast || std::abs(GreenOf(a) - GreenOf(b)) > kEdgeContrast ||
         std::abs(BlueOf(a) - BlueOf(b)) > kEdgeContrast;
}

// Whether the pixel at (x, y) differs from the one before it across (vertical) or down
// (horizontal).
bool EdgeAt(const Image& image, int x, int y, bool vertical) {
  return vertical ? Differ(image.Pixel(x, y), image.Pixel(x - 1, y)) : Differ(image.Pixel(x, y), image.Pixel(x, y - 1));
}

// The best start of the grid along one direction: the offset whose 30 edges, counted over the
// whole picture, show most often.
int BestStart(const Image& image, bool vertical) {
  const int length = vertical ? image.Width() : image.Height();
  const int across = vertical ? image.Height() : image.Width();
  std::vector<int> profile(static_cast<std::size_t>(length), 0);
  for (int i = 1; i < length; ++i)
    for (int j = 0; j < across; ++j) profile[i] += vertical ? EdgeAt(image, i, j, true) : EdgeAt(image, j, i, false);
  int best = -1;
  long bestScore = -1;
  for (int start = 1; start + kGridExtent < length; ++start) {
    long score = 0;
    for (int edge : EdgeOffsets()) score += profile[start + edge];
    if (score > bestScore) {
      bestScore = score;
      best = start;
    }
  }
  return best;
}

// How many of the grid's edges in one direction show along most of their length inside the grid.
int EdgesShown(const Image& image, int x0, int y0, bool vertical) {
  int shown = 0;
  for (int edge : EdgeOffsets()) {
    int count = 0;
    for (int t = 0; t < kGridExtent; ++t)
      count += vertical ? EdgeAt(image, x0 + edge, y0 + t, true) : EdgeAt(image, x0 + t, y0 + edge, false);
    if (count >= kEdgeShown * kGridExtent) ++shown;
  }
  return shown;
}

}  // namespace

std::optional<Point> FindBoardGridAnchor(const Image& window) {
  if (window.Width() <= kGridExtent + 1 || window.Height() <= kGridExtent + 1) return std::nullopt;
  const int x0 = BestStart(window, true);
  const int y0 = BestStart(window, false);
  if (x0 < 1 || y0 < 1) return std::nullopt;
  if (EdgesShown(window, x0, y0, true) < kEdgesNeeded || EdgesShown(window, x0, y0, false) < kEdgesNeeded)
    return std::nullopt;
  // The first cell lies at a fixed offset from the anchor.
  const Rect first = BoardCellRegion({0, 0}, 0, 0);
  return Point{x0 - first.left, y0 - first.top};
}

}  // namespace tw
