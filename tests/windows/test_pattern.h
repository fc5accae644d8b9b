#pragma once
// The picture the test window paints when it is given no PNG: every pixel differs from its
// neighbours in every channel, so a capture that is off by a pixel, swaps red and blue or loses
// the low bits of a colour does not match it.

#include "platform/image.h"

namespace tw::test {

inline Image PatternImage(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.SetPixel(x, y, Rgb(static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 5 + 3 * x + 1),
                               static_cast<uint8_t>((x ^ y) * 3 + 2)));
    }
  }
  return image;
}

}  // namespace tw::test
