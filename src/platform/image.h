#pragma once
// A plain true-colour picture, top row first, three bytes a pixel in the order red, green, blue.
// Captures, templates and glyph pictures are all of this type.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace tw {

// A colour with red in the low byte, then green, then blue.
using Colour = uint32_t;
constexpr Colour Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<Colour>(r) | (static_cast<Colour>(g) << 8) | (static_cast<Colour>(b) << 16);
}
constexpr uint8_t RedOf(Colour c) { return static_cast<uint8_t>(c & 0xff); }
constexpr uint8_t GreenOf(Colour c) { return static_cast<uint8_t>((c >> 8) & 0xff); }
constexpr uint8_t BlueOf(Colour c) { return static_cast<uint8_t>((c >> 16) & 0xff); }

class Image {
 public:
  Image() = default;
  // A picture of the given size, every pixel `fill`.
  Image(int width, int height, Colour fill = Rgb(0, 0, 0));

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // (x, y) must lie inside the picture.
  Colour Pixel(int x, int y) const {
    const uint8_t* p = Row(y) + 3 * x;
    return Rgb(p[0], p[1], p[2]);
  }
  void SetPixel(int x, int y, Colour c) {
    uint8_t* p = Row(y) + 3 * x;
    p[0] = RedOf(c);
    p[1] = GreenOf(c);
    p[2] = BlueOf(c);
  }
  // Row y: 3 * Width() bytes, red, green, blue per pixel.
  const uint8_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * 3 * width_; }
  uint8_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * 3 * width_; }

  // The pixels of `area`. Parts outside the picture come out black.
  Image Copy(const Rect& area) const;

  friend bool operator==(const Image&, const Image&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

// The largest picture ReadPng takes: the program reads screens (a whole desktop, several
// monitors side by side included) and small templates. At most 16384 pixels a side and
// 8192 x 8192 pixels in all, 192 MB decoded; a larger size is refused before anything is
// allocated for it.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr int64_t kMaxPicturePixels = int64_t{8192} * 8192;

// PNG files. On failure they return false and say why in `error`, naming the file. ReadPng also
// refuses a picture larger than the limits above, and one whose declared size its file is too
// small to hold (deflate packs at most 1032 bytes into one), before it allocates the picture; and
// anything but a regular file (a pipe would keep it waiting, a device give bytes for ever).
bool ReadPng(const std::filesystem::path& path, Image& image, std::string* error = nullptr);
// WritePng saves as the program saves its text files (model/text_file.h): the old file stays
// whole until the new one is, and a device, a pipe or a file the user may not write is refused.
bool WritePng(const std::filesystem::path& path, const Image& image, std::string* error = nullptr);
// The size a PNG file's header declares, read without decoding anything: to bound what a set of
// pictures will need before reading them. False when the file is no PNG (or not a regular file).
bool ReadPngSize(const std::filesystem::path& path, Size& size);
// The PNG file's bytes, for a caller that saves them itself.
bool EncodePng(const Image& image, std::string& bytes, std::string* error = nullptr);

}  // namespace tw
