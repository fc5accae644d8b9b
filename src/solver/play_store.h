#pragma once
// One found play and the store that keeps the best 2000 plays of a search. A play is a plain
// value: where its tiles go and what it scores. Showing it on a board is the caller's business.

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/board.h"

namespace tw {

inline constexpr int kRackSize = 7;
inline constexpr char kBlankTile = '?';  // a blank on the rack
inline constexpr int kBingoBonus = 50;

struct Play {
  uint16_t tilesUsed = 0;
  Direction direction = Across;
  int row = 0;
  int column = 0;
  // Cells (grid indices) receiving the placed tiles, in placement order: ascending
  // premium code, then position along the word. The first tilesUsed entries are valid.
  std::array<int, kRackSize> cells{};
  std::array<char, kRackSize> placed{};  // lowercase for a letter tile, uppercase for a blank
  int length = 0;                        // of the main word; pattern and word both have it
  std::array<char, 16> pattern{};        // the main word's cells before the play, " " where it fills
  std::array<char, 16> word{};           // the main word after the play; blanks in uppercase
  // The cross words as the "Subword" column shows them, e.g. "at + Eh (E)". Grows as needed: it is
  // never cut, whatever the board holds.
  std::string crossText;
  int mainScore = 0;
  int crossScore = 0;

  // What ranking compares and the "Score" column shows.
  int Value() const { return mainScore + crossScore + (tilesUsed == kRackSize ? kBingoBonus : 0); }
  std::string_view Word() const { return {word.data(), static_cast<std::size_t>(length)}; }
  std::string_view Pattern() const { return {pattern.data(), static_cast<std::size_t>(length)}; }
  // The main word's first and last cells.
  BoardCell Start() const { return {row, column}; }
  BoardCell End() const {
    return direction == Across ? BoardCell{row, column + length - 1} : BoardCell{row + length - 1, column};
  }
};

// Appends a cross word as it reads after the play to a play's cross-word text: " + " between
// words, and after a word holding blanks (upper case) those letters in brackets: "at + Eh (E)".
void AppendCrossWordText(std::string& crossText, std::string_view crossWord);

// Callbacks a search makes to its caller, so that a user interface stays alive and shows progress
// without the engine knowing about it. Each may be empty.
struct SearchCallbacks {
  // Where the search lets its caller in, each time just before it asks stopRequested: before each
  // word the word-driven search tries, before each line and progress step of the anchor search.
  // A user interface dispatches its pending events here.
  std::function<void()> checkpoint;
  std::function<void()> progressStep;  // one fiftieth of the word list has been tried
  std::function<void(const Play&)> accepted;  // every legal play, before the store sees it
  std::function<bool()> stopRequested;  // asked at each checkpoint; true ends the search early
};

class WordList;
class AcceptedPlays;

// How a search finds the plays. Both find the same plays, in the same order; the word-driven
// search tries every word of the list against every candidate segment and is kept as the
// reference the anchor search is checked against.
enum class SearchMethod { Anchor, WordDriven };

class PlayStore {
 public:
  static constexpr int kCapacity = 2000;

  explicit PlayStore(const WordList& dictionary);

  void Clear();
  // Stores a copy of the record or drops it; always counts it as found. Below capacity it takes
  // the next slot; at capacity it replaces the first lowest-valued record, but only when its
  // value is strictly higher.
  void Add(const Play& record) {
    if (const int slot = Place(record.Value()); slot >= 0) slots_[slot] = record;
  }
  // All Add does but copying the record: the slot a play of this value goes into, which the
  // caller then fills, or -1 when it is dropped.
  int Place(int value) {
    ++found_;
    if (stored_ < kCapacity) {
      const int slot = stored_;
      values_[slot] = value;
      if (worst_ == -1 || value < values_[worst_]) worst_ = slot;
      if (++stored_ == kCapacity) BuildTournament();
      return slot;
    }
    if (value <= values_[worst_]) return -1;
    const int slot = worst_;
    values_[slot] = value;
    Replay(slot);
    worst_ = tournament_[1];
    return slot;
  }

  // Clears the store and finds every legal play for `rack` (at most 7 characters are read) on
  // `board`. The search reads only its own copy, so the caller's board may change meanwhile.
  // `every`, when given, is cleared and receives every play the search accepts.
  void Search(const BoardGrid& board, std::string_view rack, const SearchCallbacks& callbacks = {},
              SearchMethod method = SearchMethod::Anchor, AcceptedPlays* every = nullptr);

  int FoundCount() const { return found_; }
  int StoredCount() const { return stored_; }
  int WorstIndex() const { return worst_; }
  // Slots 0 .. StoredCount() - 1 are valid; the slot number is the play's index in the results.
  const Play& operator[](int slot) const { return slots_[slot]; }
  Play& operator[](int slot) { return slots_[slot]; }

  const WordList& Dictionary() const { return dictionary_; }

 private:
  // A full store finds its worst record again after every replacement. A tournament over the
  // slots (each inner entry the better-losing of its two: lower value, then lower slot) gives the
  // first slot of the lowest value in a few steps instead of a scan of all 2000.
  static constexpr int kLeaves = 2048;
  void BuildTournament();
  void Replay(int slot);
  int Loser(int a, int b) const {
    return values_[b] < values_[a] || (values_[b] == values_[a] && b < a) ? b : a;
  }

  const WordList& dictionary_;
  int found_ = 0;
  int stored_ = 0;
  int worst_ = -1;
  std::vector<Play> slots_;  // allocated once, kCapacity records
  std::vector<int> values_;               // each slot's Value(); slots past the last hold INT_MAX
  std::vector<int> tournament_;           // [1] the worst slot; leaves at kLeaves + slot
};

}  // namespace tw
