/*
 * Reads a screen sample text of "name: value" lines into a ScreenSample, checking each value and
 * stopping at the first bad line with its file and line number. Parsing fills a local copy and
 * assigns it to the caller's `sample` only on success, so a failed read leaves `sample` unchanged.
 * A name given twice keeps its last value. SampleRow writes a board row back in the same notation.
 */
#include "screen_sample.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "base/ascii.h"
#include "base/paths.h"
#include "model/text_file.h"

namespace tw {

namespace {

// For example, "  ab c \t" gives "ab c". The cast to unsigned char keeps `isspace` defined for
// bytes above 127.
std::string Trim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

// Exactly two integers: "12 -3" passes, "12" fails, and "12 3 4" fails on the extra word.
bool ReadPoint(const std::string& value, Point& point) {
  std::istringstream in(value);
  std::string rest;
  return static_cast<bool>(in >> point.x >> point.y) && !(in >> rest);
}

// Board rows accept '.', a-z, A-Z and '-'; rack rows accept '.', a-z and '?'.
bool ValidRow(const std::string& row, std::size_t length, bool rack) {
  if (row.size() != length) return false;
  for (char c : row) {
    const bool ok = c == '.' || IsAsciiLower(c) || (rack ? c == '?' : IsAsciiUpper(c) || c == '-');
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool ReadScreenSample(const std::filesystem::path& path, ScreenSample& sample, std::string* error) {
  std::string text;
  if (!ReadWholeFile(path, text, {std::size_t{1} << 20, "a screen sample"}, error)) return false;
  ScreenSample read;
  // The default picture shares the sample's name with a .png extension. A picture line replaces it
  // with a path relative to the sample's folder.
  read.picture = std::filesystem::path(path).replace_extension(".png");
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // The reported number counts physical lines, board rows included.
  auto fail = [&](const std::string& why) {
    if (error) *error = path.string() + ":" + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    line = Trim(line);
    // A line is a comment only when '#' is its first character after trimming.
    if (line.empty() || line[0] == '#') continue;
    // Only the first colon splits the line, so a value such as a title may itself contain colons.
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return fail("expected \"name: value\"");
    const std::string name = Trim(line.substr(0, colon));
    const std::string value = Trim(line.substr(colon + 1));
    if (name == "picture") {
      if (value.empty()) return fail("no picture named");
      read.picture = path.parent_path() / PathFromUtf8(value);
    } else if (name == "origin") {
      if (!ReadPoint(value, read.origin)) return fail("origin needs two numbers");
    } else if (name == "scale") {
      const std::optional<double> scale = ParseDecimal(value);
      // The negated range test also rejects NaN, which fails both comparisons.
      if (!scale || !(*scale >= 1.0 && *scale <= 2.0)) return fail("scale is a number from 1 to 2");
      read.scale = *scale;
    } else if (name == "anchor") {
      Point anchor;
      if (!ReadPoint(value, anchor)) return fail("anchor needs two numbers");
      read.anchor = anchor;
    } else if (name == "kind") {
      // Exactly one digit from 1 to 7.
      if (value.size() != 1 || value[0] < '1' || value[0] > '7') return fail("kind is 1 to 7");
      read.kind = value[0] - '0';
    } else if (name == "title") {
      read.title = value;
    } else if (name == "turn") {
      if (value != "player" && value != "opponent") return fail("turn is player or opponent");
      read.playersTurn = value == "player";
    } else if (name == "rack") {
      // The length passed is the value's own, so ValidRow only checks the characters. An empty
      // rack is accepted.
      if (value.size() > 7 || !ValidRow(value, value.size(), true)) return fail("rack: up to 7 of a-z, ? and .");
      read.rack = value;
    } else if (name == "buttons") {
      std::istringstream words(value);
      std::string button;
      // Buttons are kept in the order written, and repeats are not rejected.
      while (words >> button) {
        if (button != "play" && button != "recall" && button != "list" && button != "close")
          return fail("buttons are play, recall, list and close, not \"" + button + "\"");
        read.buttons.push_back(button);
      }
    } else if (name == "board") {
      std::array<std::string, 15> board;
      for (std::string& row : board) {
        ++number;
        if (!std::getline(lines, row)) return fail("the board needs 15 rows");
        row = Trim(row);
        if (!ValidRow(row, 15, false)) return fail("a board row is 15 of ., -, a-z and A-Z");
      }
      read.board = board;
    } else {
      return fail("unknown name \"" + name + "\"");
    }
  }
  // Kind 0 stands for "not given", since only 1 to 7 are accepted.
  if (read.kind == 0) return fail("no kind given");
  sample = std::move(read);
  return true;
}

// An empty cell is written as '.'; any other cell's value is written as its character.
std::string SampleRow(const BoardGrid& board, int row) {
  std::string text;
  for (int column = 0; column < kBoardSize; ++column) {
    const int32_t cell = board[CellIndex(row, column)];
    text += IsEmptyCell(cell) ? '.' : static_cast<char>(cell);
  }
  return text;
}

}  // namespace tw
