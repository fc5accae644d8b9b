#pragma once
// The texts the result list shows for a found play.

#include <string>

#include "solver/play_store.h"

namespace tw {

// The "Word" column: the word in lower case, followed by " (letters)" naming the letters that
// blanks stand for, in word order: "quIz" shows as "quiz (i)".
std::string WordColumnText(const Play& play);

// The "Subword" column: the cross-word text in lower case.
std::string SubwordColumnText(const Play& play);

}  // namespace tw
