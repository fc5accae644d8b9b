// The position file: any text parsed onto a board, the board written as a file's text and
// parsed again, and the board saved to a real file and read back. Whatever a load makes of a
// file, a save of that board must read back as the same board, without a skipped line.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "model/position_file.h"

using namespace tw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText(data, size);

  const BoardGrid parsed = ParsePosition(text);
  // Every line a save writes is a tile that a load reads: none is skipped.
  std::size_t skipped = 0;
  TW_FUZZ_CHECK(ParsePosition(FormatPosition(parsed), &skipped) == parsed);
  TW_FUZZ_CHECK(skipped == 0);

  // The same text as a file, read as the program reads one, saved and read back.
  const std::filesystem::path input = fuzz::ScratchFolder() / "input.tsb";
  fuzz::WriteBytes(input, text);
  BoardGrid loaded = EmptyBoard();
  if (!ReadPositionFile(input, loaded)) return 0;

  const std::filesystem::path saved = fuzz::ScratchFolder() / "saved.tsb";
  std::string error;
  TW_FUZZ_CHECK(WritePositionFile(saved, loaded, &error));
  BoardGrid reread = EmptyBoard();
  TW_FUZZ_CHECK(ReadPositionFile(saved, reread, &error, &skipped));
  TW_FUZZ_CHECK(reread == loaded);
  TW_FUZZ_CHECK(skipped == 0);
  return 0;
}
