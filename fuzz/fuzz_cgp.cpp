// CGP positions: any text parsed; a position that parses is written back in canonical CGP (runs
// of empty squares as numbers, tiles upper case, blanks lower case, the rack ended by "/") and
// must parse to the same board and rack.

#include <cstdint>
#include <string>

#include "base/ascii.h"
#include "fuzz_support.h"
#include "model/cgp.h"

using namespace tw;

namespace {

std::string FormatCgp(const CgpPosition& position) {
  std::string text;
  for (int row = 0; row < kBoardSize; ++row) {
    if (row > 0) text += '/';
    int empty = 0;
    for (int column = 0; column < kBoardSize; ++column) {
      const int32_t code = position.board[CellIndex(row, column)];
      if (IsEmptyCell(code)) {
        ++empty;
        continue;
      }
      if (empty > 0) text += std::to_string(empty);
      empty = 0;
      const char c = static_cast<char>(code);
      text += IsAsciiLower(c) ? AsciiUpper(c) : AsciiLower(c);
    }
    if (empty > 0) text += std::to_string(empty);
  }
  if (position.rack) text += " " + *position.rack + "/";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  CgpPosition position;
  std::string error;
  if (!ParseCgp(fuzz::AsText(data, size), position, &error)) {
    TW_FUZZ_CHECK(!error.empty());
    return 0;
  }
  // A CGP board holds tiles and blanks only.
  for (const int32_t code : position.board)
    TW_FUZZ_CHECK(IsEmptyCell(code) || IsLetterTile(code) || IsBlankCell(code));

  CgpPosition again;
  TW_FUZZ_CHECK(ParseCgp(FormatCgp(position), again, &error));
  TW_FUZZ_CHECK(again.board == position.board);
  TW_FUZZ_CHECK(again.rack == position.rack);
  return 0;
}
