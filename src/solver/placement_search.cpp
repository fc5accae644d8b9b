#include "solver/placement_search.h"

#include <algorithm>
#include <cstring>

#include "base/ascii.h"
#include "dictionary/dictionary.h"

namespace tw {
PlacementSearch::PlacementSearch(const BoardGrid& board, std::string_view rack, const CDictionary& dictionary,
                                 const SearchCallbacks& callbacks)
    : snapshot_(board),
      rack_(rack.substr(0, kRackSize)),
      dictionary_(dictionary),
      callbacks_(callbacks),
      boardEmpty_(BoardIsEmpty(board)),
      progress_(dictionary.Total(), callbacks.progressStep) {
  // The pool: the lowercase form of every board cell (empty ones too, which no word letter
  // matches) and every rack character but the blanks.
  if (!boardEmpty_)
    for (int32_t cell : snapshot_) ++pool_[static_cast<uint8_t>(LowerCell(cell))];
  for (char c : rack_) {
    if (c == kBlankTile) ++blanks_;
    else ++pool_[static_cast<uint8_t>(c)];
  }
  record_.crossText.reserve(256);
}

void PlacementSearch::Run(CBoardCombinationBag& store) {
  const int rack_length = static_cast<int>(rack_.size());
  const int longest = boardEmpty_ ? rack_length : kBoardSize;
  for (int length = longest; length >= CDictionary::kShortest; --length) {
    const std::vector<CLinePattern> patterns =
        boardEmpty_ ? BuildFirstMovePatterns(length) : BuildGeneralPatterns(snapshot_, length, rack_length);
    const CDictionary::Words words = dictionary_.WordsOfLength(length);
    for (int i = 0; i < words.size(); ++i) {
      if (callbacks_.beforeWord) callbacks_.beforeWord();
      if (callbacks_.stopRequested && callbacks_.stopRequested()) return;
      progress_.Count();
      const char* word = words.data(i);
      if (patterns.empty() || !PassesLetterPool(word, length)) continue;
      for (const CLinePattern& pattern : patterns) TryWord(word, pattern, store);
    }
  }
}

bool PlacementSearch::PassesLetterPool(const char* word, int length) const {
  const int needed = length - blanks_;
  if (needed <= 0) return true;
  // Word letters are ASCII letters, so only that part of the pool can be used up.
  std::array<uint8_t, 128> left;
  std::copy_n(pool_.begin(), left.size(), left.begin());
  int found = 0;
  for (int i = 0; i < length; ++i) {
    const auto c = static_cast<uint8_t>(word[i]);
    if (c < left.size() && left[c] > 0) {
      --left[c];
      if (++found == needed) return true;
    }
  }
  return false;
}

void PlacementSearch::TryWord(const char* word, const CLinePattern& pattern, CBoardCombinationBag& store) {
  // Tiles already in the line must show the word's letters; they count at face value.
  int main_sum = 0;
  for (const int* code = pattern.filled.data(); *code != kEndOfList; ++code) {
    const int position = PositionOf(*code);
    const int32_t cell = static_cast<signed char>(pattern.text[position]);
    if (LowerCell(cell) != word[position]) return;
    main_sum += LetterValue(cell);
  }

  CBoardCombination& record = record_;
  record.tilesUsed = 0;
  record.mainScore = 0;
  record.crossScore = 0;
  record.crossText.clear();
  record.length = pattern.length;
  record.pattern = pattern.text;
  record.word = pattern.text;

  // Empty cells in ascending position code, so real tiles go to the cheaper squares and blanks to
  // the dearer ones: a blank is only used where the rack lacks the letter.
  char rack[kRackSize + 1];
  std::memcpy(rack, rack_.data(), rack_.size());
  const int rack_length = static_cast<int>(rack_.size());
  int word_factor = 1;
  for (const int* code = pattern.empty.data(); *code != kEndOfList; ++code) {
    const int position = PositionOf(*code);
    const int premium = PremiumOf(*code);
    const char letter = word[position];
    char* tile = std::find(rack, rack + rack_length, letter);
    char placed = letter;
    if (tile == rack + rack_length) {
      tile = std::find(rack, rack + rack_length, kBlankTile);
      if (tile == rack + rack_length) return;
      placed = AsciiUpper(letter);
    }
    *tile = ' ';
    record.cells[record.tilesUsed] = pattern.CellAt(position);
    record.placed[record.tilesUsed] = placed;
    ++record.tilesUsed;
    record.word[position] = placed;
    main_sum += LetterValue(placed) * LetterMultiplier(premium);
    word_factor *= WordMultiplier(premium);
  }
  record.mainScore = main_sum * word_factor;
  record.row = pattern.row;
  record.column = pattern.column;
  record.direction = pattern.direction;

  for (const CSubWord& sub : pattern.crossWords) {
    char cross[16];
    std::memcpy(cross, sub.word.data(), sub.length);
    const char placed = record.word[sub.patternPosition];
    cross[sub.crossPosition] = placed;
    if (!dictionary_.Lookup(std::string_view(cross, sub.length))) return;
    AppendCrossWordText(record.crossText, std::string_view(cross, sub.length));
    record.crossScore += sub.wordMultiplier * (LetterValue(placed) * sub.letterMultiplier + sub.baseScore);
  }

  if (callbacks_.accepted) callbacks_.accepted(record);
  store.Add(record);
}

}  // namespace tw
