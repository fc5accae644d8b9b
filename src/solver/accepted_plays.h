#pragma once
// Every play a search accepts, as a listing of all of them needs it: the best `capacity` plays by
// the listing's order (higher value first, then the one accepted earlier), each with its number
// in the order of acceptance; the others are only counted.
//
// While the search runs only a play's value and its place in the search's order are kept, and
// the full play is built when asked for, after the search: the anchor search hands on millions
// of plays on an empty board with blanks, and building each into a record, cross-word text
// included, cost far more than finding it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "solver/play_store.h"

namespace tw {

class AnchorSearch;

class AcceptedPlays {
 public:
  explicit AcceptedPlays(std::size_t capacity) : capacity_(capacity) {}

  // How many plays the search accepted, kept or not.
  long Accepted() const { return accepted_; }
  // The plays kept, in the listing's order.
  std::size_t size() const { return kept_.size(); }
  int Value(std::size_t i) const { return kept_[i].value; }
  // The play's number in the order of acceptance, from 0.
  long Index(std::size_t i) const { return kept_[i].index; }
  // Fills `play` with the kept play `i`; the word list searched must still be there.
  void Build(std::size_t i, Play& play) const;

 private:
  friend class PlayStore;
  friend class AnchorSearch;

  struct Kept {
    uint64_t key;    // the play's place in the anchor search's order, or its record in plays_
    int value;
    uint32_t index;  // a store counts its plays in an int, so they fit
  };
  static bool ListedBefore(const Kept& a, const Kept& b) {
    return a.value != b.value ? a.value > b.value : a.index < b.index;
  }

  void Clear();
  void Add(int value, uint64_t order) {
    const auto index = static_cast<uint32_t>(accepted_++);
    if (capacity_ == 0) return;
    if (kept_.size() == 2 * capacity_) Trim();
    kept_.push_back({order, value, index});
  }
  void Add(const Play& play);
  // Keeps the best `capacity_` of what came so far; `kept_` never grows past twice that.
  void Trim();
  // Sorts what is kept; `search` builds the anchor search's plays from their place in its order.
  void Finish(std::shared_ptr<const AnchorSearch> search);

  std::size_t capacity_;
  long accepted_ = 0;
  std::vector<Kept> kept_;
  std::vector<Play> plays_;  // the word-driven search's plays, which it hands on whole
  std::shared_ptr<const AnchorSearch> search_;
};

}  // namespace tw
