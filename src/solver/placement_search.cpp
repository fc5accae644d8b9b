#include "solver/placement_search.h"

#include <algorithm>
#include <cstring>

#include "base/ascii.h"
#include "dictionary/word_list.h"

namespace tw {
PlacementSearch::PlacementSearch(const BoardGrid& board, std::string_view rack, const WordList& dictionary,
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

void PlacementSearch::Run(PlayStore& store) {
  const int rackLength = static_cast<int>(rack_.size());
  const int longest = boardEmpty_ ? rackLength : kBoardSize;
  for (int length = longest; length >= WordList::kShortest; --length) {
    const std::vector<LinePattern> patterns =
        boardEmpty_ ? BuildFirstMovePatterns(length) : BuildGeneralPatterns(snapshot_, length, rackLength);
    const WordList::Words words = dictionary_.WordsOfLength(length);
    for (int i = 0; i < words.size(); ++i) {
      if (callbacks_.checkpoint) callbacks_.checkpoint();
      if (callbacks_.stopRequested && callbacks_.stopRequested()) return;
      progress_.Count();
      const char* word = words.data(i);
      if (patterns.empty() || !PassesLetterPool(word, length)) continue;
      for (const LinePattern& pattern : patterns) TryWord(word, pattern, store);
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

void PlacementSearch::TryWord(const char* word, const LinePattern& pattern, PlayStore& store) {
  // Tiles already in the line must show the word's letters; they count at face value.
  int mainSum = 0;
  for (const int* code = pattern.filled.data(); *code != kEndOfList; ++code) {
    const int position = PositionOf(*code);
    const int32_t cell = static_cast<signed char>(pattern.text[position]);
    if (LowerCell(cell) != word[position]) return;
    mainSum += LetterValue(cell);
  }

  Play& record = record_;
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
  const int rackLength = static_cast<int>(rack_.size());
  int wordFactor = 1;
  for (const int* code = pattern.empty.data(); *code != kEndOfList; ++code) {
    const int position = PositionOf(*code);
    const int premium = PremiumOf(*code);
    const char letter = word[position];
    char* tile = std::find(rack, rack + rackLength, letter);
    char placed = letter;
    if (tile == rack + rackLength) {
      tile = std::find(rack, rack + rackLength, kBlankTile);
      if (tile == rack + rackLength) return;
      placed = AsciiUpper(letter);
    }
    *tile = ' ';
    record.cells[record.tilesUsed] = pattern.CellAt(position);
    record.placed[record.tilesUsed] = placed;
    ++record.tilesUsed;
    record.word[position] = placed;
    mainSum += LetterValue(placed) * LetterMultiplier(premium);
    wordFactor *= WordMultiplier(premium);
  }
  record.mainScore = mainSum * wordFactor;
  record.row = pattern.row;
  record.column = pattern.column;
  record.direction = pattern.direction;

  for (const CrossWord& sub : pattern.crossWords) {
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
