#include "solver/board_combination.h"

#include "solver/placement_search.h"

namespace tw {

namespace {
// Enough for the longest cross-word text a play can form: seven cross words of 15 letters, each
// with 15 blanks listed, and the separators. Reserved once per slot so adding never allocates.
constexpr std::size_t kCrossTextReserve = 7 * (15 + 2 + 15 + 1) + 6 * 3;
}  // namespace

CBoardCombinationBag::CBoardCombinationBag(const CDictionary& dictionary)
    : dictionary_(dictionary), slots_(kCapacity) {
  for (CBoardCombination& slot : slots_) slot.crossText.reserve(kCrossTextReserve);
}

void CBoardCombinationBag::Clear() {
  found_ = 0;
  stored_ = 0;
  worst_ = -1;
}

void CBoardCombinationBag::Add(const CBoardCombination& record) {
  const int value = record.Value();
  if (stored_ < kCapacity) {
    slots_[stored_] = record;
    if (worst_ == -1 || value < slots_[worst_].Value()) worst_ = stored_;
    ++stored_;
  } else if (value > slots_[worst_].Value()) {
    slots_[worst_] = record;
    FindWorst();
  }
  ++found_;
}

void CBoardCombinationBag::FindWorst() {
  worst_ = 0;
  for (int slot = 1; slot < stored_; ++slot)
    if (slots_[slot].Value() < slots_[worst_].Value()) worst_ = slot;
}

void CBoardCombinationBag::Search(const BoardGrid& board, std::string_view rack, const SearchCallbacks& callbacks) {
  Clear();
  PlacementSearch(board, rack, dictionary_, callbacks).Run(*this);
}

}  // namespace tw
