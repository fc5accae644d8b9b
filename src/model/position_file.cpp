#include "model/position_file.h"

#include <array>
#include <cstdio>

#include "base/ascii.h"
#include "model/text_file.h"

namespace tw {

std::string FormatPosition(const BoardGrid& board) {
  std::string text;
  for (int row = 0; row < kBoardSize; ++row) {
    for (int column = 0; column < kBoardSize; ++column) {
      const int32_t code = board[CellIndex(row, column)];
      if (IsEmptyCell(code)) continue;
      char line[16];
      std::snprintf(line, sizeof line, "%03d,%03d,%c\n", row, column, static_cast<char>(code));
      text += line;
    }
  }
  return text;
}

namespace {

// Up to three comma-separated fields; runs of commas (leading ones too) separate nothing.
int SplitFields(std::string_view line, std::array<std::string_view, 3>& fields) {
  int count = 0;
  std::size_t pos = 0;
  while (count < 3) {
    pos = line.find_first_not_of(',', pos);
    if (pos == std::string_view::npos) break;
    const std::size_t end = line.find(',', pos);
    fields[count++] = line.substr(pos, end == std::string_view::npos ? line.npos : end - pos);
    if (end == std::string_view::npos) break;
    pos = end;
  }
  return count;
}

// A row or column: leading digits (no sign, no space before them) worth 0 to 14; anything after
// the digits is ignored, as the reader has always done.
bool IsBoardNumber(std::string_view field) {
  return !field.empty() && IsAsciiDigit(field.front()) && LeadingDecimal(field) < kBoardSize;
}

// The codes a board holds for a tile, and so all that a save writes: a letter, or the "-" of a
// tile whose letter a scan could not read. Anything else (a control character, a byte above 127)
// is no tile, and a NUL or a CR could not even be written back as itself.
bool IsTileCode(char code) { return IsAsciiLetter(code) || code == '-'; }

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

BoardGrid ParsePosition(std::string_view text, std::size_t* skippedLines) {
  BoardGrid board = EmptyBoard();
  std::size_t skipped = 0;
  ForEachLinePiece(text, [&board, &skipped](std::string_view line) {
    if (IsBlankLine(line)) return;
    std::array<std::string_view, 3> fields;
    if (SplitFields(line, fields) < 3 || !IsBoardNumber(fields[0]) || !IsBoardNumber(fields[1]) ||
        !IsTileCode(fields[2].front())) {
      ++skipped;
      return;
    }
    board[CellIndex(LeadingDecimal(fields[0]), LeadingDecimal(fields[1]))] = fields[2].front();
  });
  if (skippedLines) *skippedLines = skipped;
  return board;
}

std::string SkippedLinesText(std::size_t skippedLines) {
  if (skippedLines == 0) return {};
  if (skippedLines == 1) return "1 line of the file was not a tile and was skipped.";
  return std::to_string(skippedLines) + " lines of the file were not tiles and were skipped.";
}

bool ReadPositionFile(const std::filesystem::path& path, BoardGrid& board, std::string* error,
                      std::size_t* skippedLines) {
  std::string text;
  if (!ReadWholeFile(path, text, kPositionReadLimit, error)) return false;
  board = ParsePosition(text, skippedLines);
  return true;
}

bool WritePositionFile(const std::filesystem::path& path, const BoardGrid& board, std::string* error) {
  return ReplaceFileContents(path, FormatPosition(board), error);
}

}  // namespace tw
