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

}  // namespace

BoardGrid ParsePosition(std::string_view text) {
  BoardGrid board = EmptyBoard();
  ForEachLinePiece(text, [&board](std::string_view line) {
    std::array<std::string_view, 3> fields;
    if (SplitFields(line, fields) < 3) return;
    const int row = LeadingDecimal(fields[0]);
    const int column = LeadingDecimal(fields[1]);
    if (!OnBoard(row, column)) return;
    // A char is sign-extended into the cell, as everywhere else a cell comes from a character.
    board[CellIndex(row, column)] = static_cast<signed char>(fields[2].front());
  });
  return board;
}

bool ReadPositionFile(const std::filesystem::path& path, BoardGrid& board, std::string* error) {
  std::string text;
  if (!ReadWholeFile(path, text, kPositionReadLimit, error)) return false;
  board = ParsePosition(text);
  return true;
}

bool WritePositionFile(const std::filesystem::path& path, const BoardGrid& board, std::string* error) {
  return ReplaceFileContents(path, FormatPosition(board), error);
}

}  // namespace tw
