#pragma once
// Board position files: one line "row,column,code" per occupied cell (row and column as three
// digits with leading zeros), cells in row-major order, nothing else. Only the cells are stored.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/board.h"

namespace tw {

// The file text for a board; an empty board gives an empty text.
std::string FormatPosition(const BoardGrid& board);

// Reads position text onto an empty board. Lines are cut into fields at commas (runs of commas
// count as one); a line needs three fields; row and column are the leading digits of the first
// two fields (a field must start with a digit: "-1" or " 3" is no row) and must lie in 0..14; the
// code is the first character of the third field and must be a letter or "-". Other lines are
// skipped and, when `skippedLines` is given, counted there; blank lines are neither read nor
// counted. A later line for the same cell wins.
BoardGrid ParsePosition(std::string_view text, std::size_t* skippedLines = nullptr);

// Reads a position file as ParsePosition reads its text. A file that cannot be read returns false
// and leaves `board` untouched.
bool ReadPositionFile(const std::filesystem::path& path, BoardGrid& board, std::string* error = nullptr,
                      std::size_t* skippedLines = nullptr);

// What the user is told about the lines a read skipped: "1 line of the file was not a tile and
// was skipped." Empty for none.
std::string SkippedLinesText(std::size_t skippedLines);

// Writes a position file; the old file stays as it was if the write fails.
bool WritePositionFile(const std::filesystem::path& path, const BoardGrid& board,
                       std::string* error = nullptr);

}  // namespace tw
