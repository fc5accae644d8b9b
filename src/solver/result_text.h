#pragma once
// The texts the result list shows for a found play.

#include <string>

#include "solver/play_store.h"

namespace tw {

// The "Word" column: the word in lower case, followed by " (letters)" naming the letters that
// blanks stand for, in word order: "quIz" shows as "quiz (i)".
std::string WordColumnText(const Play& play);

// The "Place" column: where the play goes in the usual notation, the row number (1 to 15) before
// the column letter (A to O) for a play across, after it for a play down: "8H" runs across row 8
// from column H, "H8" down column H from row 8.
std::string PlaceColumnText(const Play& play);

// The "Subword" column: the cross-word text in lower case.
std::string SubwordColumnText(const Play& play);

}  // namespace tw
