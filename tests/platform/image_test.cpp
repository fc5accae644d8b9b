#include "platform/image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class TempDir {
 public:
  TempDir() {
    std::random_device seed;
    path_ = fs::temp_directory_path() / ("tw-image-" + std::to_string(seed()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// Every pixel different from its neighbours, so a shifted or transposed copy cannot pass.
Image Pattern(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.SetPixel(x, y, Rgb(x * 37 + 1, y * 53 + 2, (x * 7 + y * 11) & 0xff));
  }
  return image;
}

TEST(Image, CopyKeepsTheOverlapAndFillsTheRestWithBlack) {
  const Image source = Pattern(5, 4);
  struct Case {
    const char* name;
    Rect area;
    int width, height;
  };
  const Case cases[] = {
      {"inside", {1, 1, 3, 2}, 3, 2},
      {"one pixel", {4, 3, 4, 3}, 1, 1},
      {"over the left and top", {-2, -1, 1, 1}, 4, 3},
      {"over the right and bottom", {3, 2, 6, 5}, 4, 4},
      {"around everything", {-1, -1, 5, 4}, 7, 6},
      {"wholly outside", {6, 0, 8, 2}, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image copy = source.Copy(c.area);
    ASSERT_EQ(copy.Width(), c.width);
    ASSERT_EQ(copy.Height(), c.height);
    for (int y = 0; y < copy.Height(); ++y) {
      for (int x = 0; x < copy.Width(); ++x) {
        const int sx = c.area.left + x;
        const int sy = c.area.top + y;
        const bool inside = sx >= 0 && sx < 5 && sy >= 0 && sy < 4;
        EXPECT_EQ(copy.Pixel(x, y), inside ? source.Pixel(sx, sy) : Rgb(0, 0, 0)) << x << "," << y;
      }
    }
  }
  EXPECT_TRUE(source.Copy({3, 0, 2, 1}).Empty());  // corners the wrong way round
  EXPECT_TRUE(source.Copy(Rect{}).Empty());
}

TEST(Png, WritesAndReadsBackEveryPixel) {
  TempDir dir;
  for (const auto& [width, height] : {std::pair{1, 1}, std::pair{3, 5}, std::pair{7, 2}, std::pair{17, 1}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    const Image image = Pattern(width, height);
    std::string error;
    ASSERT_TRUE(WritePng(dir / "p.png", image, &error)) << error;
    EXPECT_FALSE(fs::exists(dir / "p.png.part"));
    Image read;
    ASSERT_TRUE(ReadPng(dir / "p.png", read, &error)) << error;
    EXPECT_EQ(read, image);
  }
}

// A PNG written straight with libpng in a format the program never writes itself.
struct RawPng {
  const char* name;
  int width, height, colourType, bitDepth;
  bool interlaced;
  std::vector<std::vector<png_byte>> rows;
  std::vector<png_color> palette;
  std::vector<Colour> expected;  // row by row
};

void WriteRaw(const fs::path& path, const RawPng& raw) {
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  ASSERT_NE(file, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, raw.width, raw.height, raw.bitDepth, raw.colourType,
               raw.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!raw.palette.empty()) png_set_PLTE(png, info, raw.palette.data(), static_cast<int>(raw.palette.size()));
  png_write_info(png, info);
  if (raw.interlaced) png_set_interlace_handling(png);
  std::vector<png_bytep> rows;
  for (const auto& row : raw.rows) rows.push_back(const_cast<png_bytep>(row.data()));
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

TEST(Png, ReadsOtherFormatsAsEightBitRgb) {
  RawPng interlaced{"interlaced RGB", 9, 9, PNG_COLOR_TYPE_RGB, 8, true, {}, {}, {}};
  const Image nine = Pattern(9, 9);
  for (int y = 0; y < 9; ++y) {
    interlaced.rows.emplace_back(nine.Row(y), nine.Row(y) + 27);
    for (int x = 0; x < 9; ++x) interlaced.expected.push_back(nine.Pixel(x, y));
  }
  const Colour k = Rgb(0, 0, 0);
  const Colour w = Rgb(255, 255, 255);
  const std::vector<RawPng> cases = {
      {"grey", 3, 2, PNG_COLOR_TYPE_GRAY, 8, false, {{0, 128, 255}, {7, 70, 200}}, {},
       {k, Rgb(128, 128, 128), w, Rgb(7, 7, 7), Rgb(70, 70, 70), Rgb(200, 200, 200)}},
      {"1-bit grey", 9, 1, PNG_COLOR_TYPE_GRAY, 1, false, {{0b10110010, 0b10000000}}, {}, {w, k, w, w, k, k, w, k, w}},
      {"grey and alpha", 1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {{77, 0}}, {}, {Rgb(77, 77, 77)}},
      {"palette", 2, 2, PNG_COLOR_TYPE_PALETTE, 8, false, {{0, 1}, {2, 1}}, {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}},
       {Rgb(10, 20, 30), Rgb(40, 50, 60), Rgb(70, 80, 90), Rgb(40, 50, 60)}},
      // Alpha is dropped, not blended: a transparent pixel keeps its colour.
      {"RGBA", 2, 1, PNG_COLOR_TYPE_RGBA, 8, false, {{10, 20, 30, 0, 40, 50, 60, 255}}, {},
       {Rgb(10, 20, 30), Rgb(40, 50, 60)}},
      {"16-bit RGB", 1, 1, PNG_COLOR_TYPE_RGB, 16, false, {{0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc}}, {},
       {Rgb(0x12, 0x56, 0x9a)}},
      interlaced,
  };
  TempDir dir;
  for (const RawPng& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRaw(dir / "raw.png", c);
    Image image;
    std::string error;
    ASSERT_TRUE(ReadPng(dir / "raw.png", image, &error)) << error;
    ASSERT_EQ(image.Width(), c.width);
    ASSERT_EQ(image.Height(), c.height);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) EXPECT_EQ(image.Pixel(x, y), c.expected[y * c.width + x]) << x << "," << y;
    }
  }
}

TEST(Png, AFailedReadNamesTheFileAndLeavesTheImageAlone) {
  TempDir dir;
  ASSERT_TRUE(WritePng(dir / "good.png", Pattern(20, 20)));
  std::ifstream good(dir / "good.png", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(good), std::istreambuf_iterator<char>()};
  std::ofstream(dir / "cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  std::ofstream(dir / "text.png", std::ios::binary) << "no picture in here";
  std::ofstream(dir / "short.png", std::ios::binary) << "\x89PN";

  for (const char* name : {"missing.png", "text.png", "short.png", "cut.png"}) {
    SCOPED_TRACE(name);
    Image image(2, 2, Rgb(255, 0, 0));
    std::string error;
    EXPECT_FALSE(ReadPng(dir / name, image, &error));
    EXPECT_THAT(error, HasSubstr((dir / name).string() + ": "));
    EXPECT_EQ(image, Image(2, 2, Rgb(255, 0, 0)));
  }
}

// A PNG put together byte by byte, so that it can declare a size its data does not fill.
std::string Chunk(const std::string& type, const std::string& data) {
  auto be32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  const std::string body = type + data;
  const auto crc = static_cast<uint32_t>(
      crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  return be32(static_cast<uint32_t>(data.size())) + body + be32(crc);
}

std::string CraftedPng(uint32_t width, uint32_t height, int bitDepth, int colourType, std::size_t rawBytes) {
  std::string header(13, '\0');
  for (int k = 0; k < 4; ++k) {
    header[k] = static_cast<char>(width >> (24 - 8 * k));
    header[4 + k] = static_cast<char>(height >> (24 - 8 * k));
  }
  header[8] = static_cast<char>(bitDepth);
  header[9] = static_cast<char>(colourType);
  // Zero bytes are rows of filter 0 and black pixels, whatever the format.
  const std::string raw(rawBytes, '\0');
  uLongf packedSize = compressBound(raw.size());
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            raw.size(), Z_BEST_COMPRESSION);
  packed.resize(packedSize);
  return "\x89PNG\r\n\x1a\n" + Chunk("IHDR", header) + Chunk("IDAT", packed) + Chunk("IEND", "");
}

TEST(Png, RefusesASizeBeyondAnyScreenOrBeyondItsDataBeforeAllocatingIt) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  };
  const Case cases[] = {
      // Decoding this one used to allocate 3 GB first.
      {"32768 x 32768 in a few bytes", CraftedPng(32768, 32768, 8, PNG_COLOR_TYPE_RGB, 1),
       "the picture is 32768 x 32768 pixels, more than the 16384 pixels a side"},
      {"a side too long, all its data present", CraftedPng(16385, 1, 8, PNG_COLOR_TYPE_GRAY, 1 + 16385),
       "the picture is 16385 x 1 pixels, more than"},
      {"too many pixels, all their data present", CraftedPng(8200, 8200, 1, PNG_COLOR_TYPE_GRAY, 8200 * (1 + 1025)),
       "the picture is 8200 x 8200 pixels, more than"},
      {"within the limits but far more than its data", CraftedPng(4000, 4000, 8, PNG_COLOR_TYPE_RGB, 1),
       "the picture declares 4000 x 4000 pixels, more than its "},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir / "big.png", std::ios::binary) << c.bytes;
    Image image(2, 2, Rgb(255, 0, 0));
    std::string error;
    EXPECT_FALSE(ReadPng(dir / "big.png", image, &error));
    EXPECT_THAT(error, HasSubstr((dir / "big.png").string() + ": " + c.why));
    EXPECT_EQ(image, Image(2, 2, Rgb(255, 0, 0)));
  }
  // The longest side the limits allow, its data present, reads.
  std::ofstream(dir / "wide.png", std::ios::binary) << CraftedPng(16384, 2, 8, PNG_COLOR_TYPE_GRAY, 2 * (1 + 16384));
  Image wide;
  std::string error;
  ASSERT_TRUE(ReadPng(dir / "wide.png", wide, &error)) << error;
  EXPECT_EQ(wide, Image(16384, 2));
}

TEST(Png, AFailedWriteNamesTheFile) {
  TempDir dir;
  for (const auto& [path, image] : {std::pair{dir / "empty.png", Image()},
                                     std::pair{dir / "no-such-folder" / "x.png", Pattern(2, 2)}}) {
    SCOPED_TRACE(path.string());
    std::string error;
    EXPECT_FALSE(WritePng(path, image, &error));
    EXPECT_THAT(error, HasSubstr(path.string() + ": "));
    EXPECT_FALSE(fs::exists(path));
  }
}

}  // namespace
}  // namespace tw
