#include "platform/image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "model/text_file.h"

namespace tw {

Image::Image(int width, int height, Colour fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  if (width_ == 0 || height_ == 0) {
    width_ = height_ = 0;
    return;
  }
  pixels_.resize(static_cast<std::size_t>(width_) * height_ * 3);
  // The resize made every byte 0: a black picture is already painted.
  if (fill == Rgb(0, 0, 0)) return;
  for (std::size_t i = 0; i < pixels_.size(); i += 3) {
    pixels_[i] = RedOf(fill);
    pixels_[i + 1] = GreenOf(fill);
    pixels_[i + 2] = BlueOf(fill);
  }
}

Image Image::Copy(const Rect& area) const {
  if (area.Width() > 0 && area.Height() > 0 && area.left >= 0 && area.top >= 0 && area.right < width_ &&
      area.bottom < height_) {
    // Wholly inside: the rows are appended as they are, with no black painted first to be
    // written over (a capture copies a whole window many times a second).
    Image out;
    out.width_ = area.Width();
    out.height_ = area.Height();
    const std::size_t bytes = static_cast<std::size_t>(out.width_) * 3;
    out.pixels_.reserve(bytes * out.height_);
    for (int y = area.top; y <= area.bottom; ++y) {
      const uint8_t* row = Row(y) + 3 * area.left;
      out.pixels_.insert(out.pixels_.end(), row, row + bytes);
    }
    return out;
  }
  Image out(area.Width(), area.Height());
  if (out.Empty()) return out;
  // Only the part that overlaps this picture is copied; the rest stays black.
  const int left = std::max(area.left, 0);
  const int right = std::min(area.right, width_ - 1);
  const int top = std::max(area.top, 0);
  const int bottom = std::min(area.bottom, height_ - 1);
  if (left > right || top > bottom) return out;
  const std::size_t bytes = static_cast<std::size_t>(right - left + 1) * 3;
  for (int y = top; y <= bottom; ++y) {
    std::memcpy(out.Row(y - area.top) + 3 * (left - area.left), Row(y) + 3 * left, bytes);
  }
  return out;
}

namespace {

struct PngError {
  std::jmp_buf jump;
  std::string message;
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngError*>(png_get_error_ptr(png));
  error->message = message;
  std::longjmp(error->jump, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

bool Fail(std::string* error, const std::filesystem::path& path, const std::string& why) {
  if (error) *error = path.string() + ": " + why;
  return false;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Everything libpng touches after setjmp lives here, outside the function that calls setjmp,
// so a longjmp out of libpng never skips a destructor or leaves a local indeterminate.
struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<uint8_t> pixels;
  std::vector<png_bytep> rows;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Deflate codes a run of 258 bytes in 2 bits at best, so one compressed byte never unpacks to
// more than this.
constexpr std::uint64_t kDeflateMaxRatio = 1032;

std::string SizeText(png_uint_32 width, png_uint_32 height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// Returns false with `error.message` set when libpng gives up on the file or the size it
// declares is refused. `fileSize` is the file's size in bytes, 0 when unknown (not a regular file).
bool DecodePng(std::FILE* file, std::uintmax_t fileSize, PngReader& r, PngError& error) {
  if (setjmp(error.jump)) return false;
  png_init_io(r.png, file);
  png_read_info(r.png, r.info);
  r.width = png_get_image_width(r.png, r.info);
  r.height = png_get_image_height(r.png, r.info);
  if (r.width == 0 || r.height == 0) {
    error.message = "unsupported picture size";
    return false;
  }
  const std::uint64_t pixels = std::uint64_t{r.width} * r.height;
  constexpr auto kMaxSide = static_cast<png_uint_32>(kMaxPictureSide);
  if (r.width > kMaxSide || r.height > kMaxSide || pixels > static_cast<std::uint64_t>(kMaxPicturePixels)) {
    error.message = "the picture is " + SizeText(r.width, r.height) + ", more than the " +
                    std::to_string(kMaxPictureSide) + " pixels a side and " + std::to_string(kMaxPicturePixels) +
                    " pixels in all that a screen or template can have";
    return false;
  }
  // The pixels' bits in the file's own format: its compressed data cannot be smaller than that
  // over the deflate ratio, so a shorter file is cut off or lies about its size.
  const std::uint64_t packedBytes =
      (pixels * png_get_bit_depth(r.png, r.info) * png_get_channels(r.png, r.info) + 7) / 8;
  if (fileSize != 0 && fileSize < packedBytes / kDeflateMaxRatio) {
    error.message = "the picture declares " + SizeText(r.width, r.height) + ", more than its " +
                    std::to_string(fileSize) + " bytes can hold";
    return false;
  }
  // Whatever the file holds (palette, grey, 16 bits, alpha), libpng hands out 8-bit RGB.
  png_set_expand(r.png);
  png_set_strip_16(r.png);
  png_set_gray_to_rgb(r.png);
  png_set_strip_alpha(r.png);
  png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  if (png_get_rowbytes(r.png, r.info) != std::size_t{r.width} * 3) {
    error.message = "unsupported pixel format";
    return false;
  }
  r.pixels.resize(std::size_t{r.width} * r.height * 3);
  r.rows.resize(r.height);
  for (png_uint_32 y = 0; y < r.height; ++y) r.rows[y] = r.pixels.data() + std::size_t{y} * r.width * 3;
  png_read_image(r.png, r.rows.data());
  png_read_end(r.png, nullptr);
  return true;
}

struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<png_bytep> rows;
  ~PngWriter() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
void NoFlush(png_structp) {}

bool EncodePng(std::string& bytes, PngWriter& w, const Image& image, PngError& error) {
  if (setjmp(error.jump)) return false;
  png_set_write_fn(w.png, &bytes, AppendToString, NoFlush);
  png_set_IHDR(w.png, w.info, image.Width(), image.Height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w.png, w.info);
  png_write_image(w.png, w.rows.data());
  png_write_end(w.png, nullptr);
  return true;
}

}  // namespace

bool ReadPngSize(const std::filesystem::path& path, Size& size) {
  std::uintmax_t fileSize = 0;
  std::string why;
  // Only a regular file: a pipe would keep the read waiting for ever, a device give bytes for ever.
  std::unique_ptr<std::FILE, FileCloser> file(OpenRegularFile(path, fileSize, why));
  // The signature, then the first chunk, which must be the header: its length, "IHDR", and the
  // width and height as big-endian 32-bit numbers.
  uint8_t head[24] = {};
  if (!file || std::fread(head, 1, sizeof head, file.get()) != sizeof head || png_sig_cmp(head, 0, 8) != 0 ||
      std::memcmp(head + 12, "IHDR", 4) != 0)
    return false;
  const auto number = [&](int at) {
    return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) | head[at + 3];
  };
  const uint32_t width = number(16);
  const uint32_t height = number(20);
  // A picture over the limits is refused by ReadPng, which says so, before anything is allocated.
  if (width > kMaxPictureSide || height > kMaxPictureSide || uint64_t{width} * height > kMaxPicturePixels) return false;
  size = {static_cast<int>(width), static_cast<int>(height)};
  return true;
}

bool ReadPng(const std::filesystem::path& path, Image& image, std::string* error) {
  std::uintmax_t fileSize = 0;
  std::string why;
  std::unique_ptr<std::FILE, FileCloser> file(OpenRegularFile(path, fileSize, why));
  if (!file) return Fail(error, path, why);
  uint8_t signature[8] = {};
  if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
      png_sig_cmp(signature, 0, sizeof signature) != 0) {
    return Fail(error, path, "not a PNG file");
  }
  PngError pngError;
  PngReader reader;
  reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &pngError, OnPngError, OnPngWarning);
  if (reader.png) reader.info = png_create_info_struct(reader.png);
  if (!reader.png || !reader.info) return Fail(error, path, "out of memory");
  png_set_sig_bytes(reader.png, sizeof signature);
  if (!DecodePng(file.get(), fileSize, reader, pngError)) return Fail(error, path, pngError.message);

  Image decoded(static_cast<int>(reader.width), static_cast<int>(reader.height));
  std::memcpy(decoded.Row(0), reader.pixels.data(), reader.pixels.size());
  image = std::move(decoded);
  return true;
}

bool EncodePng(const Image& image, std::string& bytes, std::string* error) {
  const auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (image.Empty()) return fail("the picture is empty");
  PngError pngError;
  PngWriter writer;
  writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngError, OnPngError, OnPngWarning);
  if (writer.png) writer.info = png_create_info_struct(writer.png);
  if (!writer.png || !writer.info) return fail("out of memory");
  writer.rows.resize(image.Height());
  for (int y = 0; y < image.Height(); ++y) writer.rows[y] = const_cast<uint8_t*>(image.Row(y));
  std::string encoded;
  if (!EncodePng(encoded, writer, image, pngError)) return fail(pngError.message);
  bytes = std::move(encoded);
  return true;
}

bool WritePng(const std::filesystem::path& path, const Image& image, std::string* error) {
  std::string bytes;
  std::string why;
  if (!EncodePng(image, bytes, &why)) return Fail(error, path, why);
  // The safe save: written beside the target and moved over it once complete, so a failed write
  // never leaves a half picture where a good one was; never a device or a pipe, never through a
  // link planted where the temporary file goes.
  if (!ReplaceFileContents(path, bytes, &why, WriteMode::Binary)) return Fail(error, path, why);
  return true;
}

}  // namespace tw
