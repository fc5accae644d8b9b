/*
 * Keeps the best plays a search accepts in a buffer of at most twice the capacity, trims it back
 * to the capacity each time it fills, and sorts it at the end. Anchor-search plays are rebuilt
 * from their order key through the search; word-driven plays are stored whole, and the key indexes
 * their record.
 */
#include "solver/accepted_plays.h"

#include <algorithm>

#include "solver/anchor_search.h"

namespace tw {

void AcceptedPlays::Clear() {
  accepted_ = 0;
  kept_.clear();
  plays_.clear();
  search_.reset();
  // Most searches find far fewer plays than the capacity; a few double it as they go.
  kept_.reserve(std::min(2 * capacity_, std::size_t{1} << 16));
}

void AcceptedPlays::Add(const Play& play) {
  // Trimming first compacts plays_, so the new play's key, plays_.size(), points at the slot it is
  // about to fill.
  if (capacity_ > 0 && kept_.size() == 2 * capacity_) Trim();
  Add(play.Value(), plays_.size());
  if (capacity_ > 0) plays_.push_back(play);
}

void AcceptedPlays::Trim() {
  if (kept_.size() <= capacity_) return;
  // Moves the best `capacity_` entries to the front, unordered; with capacity 100 and 200 kept,
  // 100 stay.
  std::nth_element(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(capacity_), kept_.end(), ListedBefore);
  kept_.resize(capacity_);
  if (plays_.empty()) return;
  std::vector<Play> plays;
  plays.reserve(2 * capacity_);
  // Each kept record moves into the new list, and its key is renumbered to match.
  for (Kept& kept : kept_) {
    plays.push_back(std::move(plays_[kept.key]));
    kept.key = plays.size() - 1;
  }
  plays_ = std::move(plays);
}

void AcceptedPlays::Finish(std::shared_ptr<const AnchorSearch> search) {
  search_ = std::move(search);
  if (kept_.size() > capacity_) {
    // Only the kept front needs ordering.
    std::partial_sort(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(capacity_), kept_.end(),
                      ListedBefore);
    kept_.resize(capacity_);
  } else {
    std::sort(kept_.begin(), kept_.end(), ListedBefore);
  }
}

void AcceptedPlays::Build(std::size_t i, Play& play) const {
  if (search_) search_->Build(kept_[i].key, play);
  else play = plays_[kept_[i].key];
}

}  // namespace tw
