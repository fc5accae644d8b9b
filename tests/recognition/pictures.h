#pragma once
// Small pictures drawn as text for the recognition tests: '#' is ink, anything else background.

#include <initializer_list>
#include <string_view>

#include "platform/image.h"

namespace tw::test {

inline constexpr Colour kWhite = Rgb(255, 255, 255);
inline constexpr Colour kInk = Rgb(36, 33, 32);

inline Image Draw(std::initializer_list<std::string_view> rows, Colour ink = kInk, Colour background = kWhite) {
  const int width = rows.size() == 0 ? 0 : static_cast<int>(rows.begin()->size());
  Image picture(width, static_cast<int>(rows.size()), background);
  int y = 0;
  for (std::string_view row : rows) {
    for (int x = 0; x < width && x < static_cast<int>(row.size()); ++x) {
      if (row[x] == '#') picture.SetPixel(x, y, ink);
    }
    ++y;
  }
  return picture;
}

// Copies `picture` into `target` with its top-left corner at (x, y).
inline void Paste(Image& target, const Image& picture, int x, int y) {
  for (int j = 0; j < picture.Height(); ++j)
    for (int i = 0; i < picture.Width(); ++i) target.SetPixel(x + i, y + j, picture.Pixel(i, j));
}

}  // namespace tw::test
