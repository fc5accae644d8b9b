// The PNG reader: any bytes as a picture file. A picture that reads is written and read back
// and must come back pixel for pixel.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/image.h"

using namespace tw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::filesystem::path input = fuzz::ScratchFolder() / "input.png";
  fuzz::WriteBytes(input, fuzz::AsText(data, size));
  Image picture;
  std::string error;
  if (!ReadPng(input, picture, &error)) {
    TW_FUZZ_CHECK(!error.empty());
    return 0;
  }
  TW_FUZZ_CHECK(!picture.Empty());

  const std::filesystem::path copy = fuzz::ScratchFolder() / "copy.png";
  TW_FUZZ_CHECK(WritePng(copy, picture, &error));
  Image reread;
  TW_FUZZ_CHECK(ReadPng(copy, reread, &error));
  TW_FUZZ_CHECK(reread == picture);
  return 0;
}
