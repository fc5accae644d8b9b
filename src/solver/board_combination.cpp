#include "solver/board_combination.h"

#include "solver/placement_search.h"

namespace tw {

BoardRect CBoardCombination::Preview() const {
  PreviewHighlight& highlight = board->Highlight();
  for (int i = 0; i < tilesUsed; ++i) {
    board->SetCell(cells[i], placed[i]);
    highlight.cells[i] = cells[i];
  }
  highlight.count = tilesUsed;
  highlight.phase = 2;
  return Rect();
}

BoardRect CBoardCombination::Withdraw() const {
  for (int i = 0; i < tilesUsed; ++i) board->SetCell(cells[i], kEmptyCell);
  PreviewHighlight& highlight = board->Highlight();
  highlight.count = 0;
  highlight.phase = 0;
  return Rect();
}

namespace {
// Enough for the longest cross-word text a play can form: seven cross words of 15 letters, each
// with 15 blanks listed, and the separators. Reserved once per slot so adding never allocates.
constexpr std::size_t kCrossTextReserve = 7 * (15 + 2 + 15 + 1) + 6 * 3;
}  // namespace

CBoardCombinationBag::CBoardCombinationBag(const CDictionary& dictionary, CBoardModel& board)
    : dictionary_(dictionary), board_(board), slots_(kCapacity) {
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

void CBoardCombinationBag::Search(const BoardGrid& snapshot, std::string_view rack,
                                  const SearchCallbacks& callbacks) {
  Clear();
  PlacementSearch(snapshot, rack, dictionary_, board_, callbacks).Run(*this);
}

}  // namespace tw
