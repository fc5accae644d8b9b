// The PNG reader: any bytes as a picture file. A picture that reads is written and read back
// and must come back pixel for pixel.
//
// libpng refuses a chunk whose CRC is wrong, so nearly every mutation would end at the chunk it
// touched. Each input is therefore read twice: as it is, and with the CRC of every whole chunk
// made right, so that mutations of the size, the pixel format and the other chunks reach the
// reader's own checks behind them.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/image.h"

using namespace tw;

namespace {

constexpr std::size_t kSignatureSize = 8;

uint32_t Crc32(const char* data, std::size_t size) {
  uint32_t crc = 0xffffffffu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= static_cast<uint8_t>(data[i]);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

uint32_t ReadBigEndian(const std::string& bytes, std::size_t at) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// Each chunk is its length, its type, its data and the CRC of type and data.
std::string WithChunkCrcsMadeRight(std::string_view input) {
  std::string bytes(input);
  std::size_t at = kSignatureSize;
  while (at + 12 <= bytes.size()) {
    const uint32_t length = ReadBigEndian(bytes, at);
    if (length > bytes.size() - at - 12) break;
    const uint32_t crc = Crc32(bytes.data() + at + 4, std::size_t{length} + 4);
    for (std::size_t i = 0; i < 4; ++i) bytes[at + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
    at += std::size_t{length} + 12;
  }
  return bytes;
}

void ReadAndRoundTrip(std::string_view bytes) {
  const std::filesystem::path input = fuzz::ScratchFolder() / "input.png";
  fuzz::WriteBytes(input, bytes);
  Image picture;
  std::string error;
  if (!ReadPng(input, picture, &error)) {
    TW_FUZZ_CHECK(!error.empty());
    return;
  }
  TW_FUZZ_CHECK(!picture.Empty());

  const std::filesystem::path copy = fuzz::ScratchFolder() / "copy.png";
  TW_FUZZ_CHECK(WritePng(copy, picture, &error));
  Image reread;
  TW_FUZZ_CHECK(ReadPng(copy, reread, &error));
  TW_FUZZ_CHECK(reread == picture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::AsText(data, size);
  ReadAndRoundTrip(bytes);
  const std::string mended = WithChunkCrcsMadeRight(bytes);
  if (mended != bytes) ReadAndRoundTrip(mended);
  return 0;
}
