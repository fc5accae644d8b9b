#pragma once
// Reading pictures of widgets in tests.

#include <QColor>
#include <QImage>

namespace tw::test {

inline int CountPixels(const QImage& image, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour;
  return count;
}

}  // namespace tw::test
