#pragma once
// The word-driven search: for each word length from the longest possible down to 2, build the
// candidate segments of that length, then try every word of that length against each of them.
//
// The order of discovery is part of the result: it decides which plays survive in a full store
// and each play's slot. Lengths run longest first, words in their list order, segments in the
// order built. A faster search must keep that order.

#include <array>
#include <string>
#include <string_view>

#include "base/progress.h"
#include "solver/play_store.h"
#include "solver/line_pattern.h"

namespace tw {

class WordList;

class PlacementSearch {
 public:
  // Copies the board: plays found refer to its cells by index, whatever happens to the caller's
  // board during the search.
  PlacementSearch(const BoardGrid& board, std::string_view rack, const WordList& dictionary,
                  const SearchCallbacks& callbacks);

  // Hands every legal play to `store`, in the order of discovery.
  void Run(PlayStore& store);

 private:
  // A cheap necessary condition: the word's letters, less as many as there are blanks, must be
  // found among the board's letters and the rack's.
  bool PassesLetterPool(const char* word, int length) const;
  void TryWord(const char* word, const LinePattern& pattern, PlayStore& store);

  const BoardGrid snapshot_;
  std::string rack_;  // at most 7 characters
  const WordList& dictionary_;
  const SearchCallbacks& callbacks_;
  bool boardEmpty_;
  int blanks_ = 0;
  std::array<uint8_t, 256> pool_{};  // how many of each character the letter pool holds
  ProgressCounter progress_;
  Play record_;  // the one working record, copied into the store on acceptance
};

}  // namespace tw
