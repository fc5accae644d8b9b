#pragma once
// The CGP notation that Scrabble engines exchange positions in: 15 rows separated by "/", each a
// run of letters and numbers (a number n is n empty squares), upper case for tiles and lower case
// for blanks -- the opposite of our cell codes -- then a space and the rack ("?" for a blank)
// ended by "/". Whatever follows the rack (the other rack, scores, operations) is ignored.

#include <optional>
#include <string>
#include <string_view>

#include "model/board.h"

namespace tw {

struct CgpPosition {
  BoardGrid board{};
  std::optional<std::string> rack;  // lower case, "?" for blanks; absent when the text has none
};

// On failure returns false and says in `error` where the text went wrong.
bool ParseCgp(std::string_view text, CgpPosition& position, std::string* error);

}  // namespace tw
