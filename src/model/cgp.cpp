/*
 * Parses CGP text into a local board, so the caller's position changes only on success. Digits add
 * runs of empty squares and letters place tiles with their case swapped; every row must come to
 * exactly 15 squares. After the 15 rows, the next whitespace-separated word, if there is one,
 * becomes the rack.
 */
#include "model/cgp.h"

#include <cctype>

#include "base/ascii.h"

namespace tw {
namespace {

// Offsets are reported counting from 1, so index 0 reads as character 1.
bool Fail(std::string* error, std::size_t offset, const std::string& what) {
  if (error) *error = "CGP character " + std::to_string(offset + 1) + ": " + what;
  return false;
}

}  // namespace

bool ParseCgp(std::string_view text, CgpPosition& position, std::string* error) {
  BoardGrid board = EmptyBoard();
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;

  for (int row = 0; row < kBoardSize; ++row) {
    if (row > 0) {
      if (i >= text.size() || text[i] != '/')
        return Fail(error, i, "expected \"/\" before row " + std::to_string(row + 1));
      ++i;
    }
    int column = 0;
    const std::size_t rowStart = i;
    while (i < text.size() && text[i] != '/' && !std::isspace(static_cast<unsigned char>(text[i]))) {
      const char c = text[i];
      if (IsAsciiDigit(c)) {
        int run = 0;
        while (i < text.size() && IsAsciiDigit(text[i]) && run <= kBoardSize) run = run * 10 + (text[i++] - '0');
        if (run == 0) return Fail(error, i - 1, "an empty run of 0 squares");
        column += run;
      } else if (IsAsciiLetter(c)) {
        if (column < kBoardSize)
          board[CellIndex(row, column)] = IsAsciiUpper(c) ? AsciiLower(c) : AsciiUpper(c);
        ++column;
        ++i;
      } else {
        return Fail(error, i, std::string("unexpected \"") + c + "\" in row " + std::to_string(row + 1));
      }
      if (column > kBoardSize)
        return Fail(error, rowStart, "row " + std::to_string(row + 1) + " is longer than 15 squares");
    }
    if (column != kBoardSize)
      return Fail(error, rowStart, "row " + std::to_string(row + 1) + " has " + std::to_string(column) +
                                        " squares, not 15");
  }

  std::optional<std::string> rack;
  // A 16th row is refused; anything after the rack word is never read.
  if (i < text.size() && text[i] == '/') return Fail(error, i, "more than 15 rows");
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size()) {
    rack.emplace();
    for (; i < text.size() && text[i] != '/' && !std::isspace(static_cast<unsigned char>(text[i])); ++i) {
      const char c = text[i];
      // Characters are only lowered, so '?' and any other symbol are kept as they are.
      rack->push_back(AsciiLower(c));
    }
  }

  position.board = board;
  position.rack = std::move(rack);
  return true;
}

}  // namespace tw
