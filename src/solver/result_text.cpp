/*
 * Builds the texts of a play's Word, Place and Subword columns in the result list.
 */
#include "solver/result_text.h"

#include "base/ascii.h"

namespace tw {

std::string WordColumnText(const Play& play) {
  std::string text(play.Word());
  std::string blanks;
  for (char c : play.Word())
    if (IsBlankCell(c)) blanks += c;
  // Blanks are collected while still upper case, then the whole text is lowered, so a word "cAt"
  // with a blank A shows as "cat (a)".
  if (!blanks.empty()) text += " (" + blanks + ")";
  return AsciiLower(std::move(text));
}

std::string PlaceColumnText(const Play& play) {
  const std::string row = std::to_string(play.row + 1);
  const std::string column(1, static_cast<char>('A' + play.column));
  // Across puts the row number first and down puts the column letter first: row 7, column 3 gives
  // "8D" across and "D8" down.
  return play.direction == Across ? row + column : column + row;
}

std::string SubwordColumnText(const Play& play) { return AsciiLower(play.crossText); }

}  // namespace tw
