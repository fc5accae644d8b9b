#pragma once
// The value of the tiles a play keeps on the rack (its "leave"), in points, as a sum of a few
// features of the leave: each kind of tile kept, each duplicate of a kind, the mix of vowels and
// consonants, and each pair of kinds kept together. Score plus the leave's value is the play's
// equity.
//
// The values are learned by self-play with one word list and belong to it: the file records the
// digest of the list's words, and with another list the values are not used at all.
//
// The file is text, one "NAME VALUE" a line, "#" starting a comment:
//   words 1f3a...      the digest of the word list (16 hexadecimal digits), required
//   a 1.25             a tile of a kind kept ("?" a blank)
//   a+ -3.5            each further tile of that kind
//   v2c3 0.8           two vowels and three consonants kept (blanks neither; Y a consonant)
//   qu 4.1             a Q kept with a U (any two kinds, in alphabetical order, "?" first)
// A feature not named is worth nothing.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solver/play_store.h"

namespace tw {

class WordList;

class LeaveValues {
 public:
  static constexpr int kKinds = 27;  // "a".."z", then the blank
  static constexpr int kMostKept = kRackSize - 1;
  // Kinds, duplicates, one per (vowels, consonants) mix of up to kMostKept tiles, pairs of kinds.
  static constexpr int kBalanceCount = (kMostKept + 1) * (kMostKept + 2) / 2;
  static constexpr int kPairCount = kKinds * (kKinds - 1) / 2;
  static constexpr int kFeatureCount = 2 * kKinds + kBalanceCount + kPairCount;

  // The features of a leave, as counts: the vector a value is the dot product of.
  using Features = std::array<float, kFeatureCount>;
  static void FeaturesOf(std::string_view leave, Features& features);
  static std::string FeatureName(int feature);

  LeaveValues() = default;
  LeaveValues(uint64_t wordsDigest, const std::vector<double>& weights);

  // "leave-values.txt" in the folder of the program's executable.
  static std::string DefaultPath();

  // Reads a leave file; on failure nothing changes and `error` says what is wrong and where.
  bool Load(const std::string& path, std::string* error);
  bool Parse(std::string_view text, std::string* error);
  std::string Text() const;
  bool Save(const std::string& path, std::string* error) const;

  uint64_t WordsDigest() const { return wordsDigest_; }
  // Whether the values were learned with this word list.
  bool FitsList(const WordList& list) const;

  // The leave's value: rack letters in lower case, "?" for a blank.
  double Value(std::string_view leave) const;
  double Weight(int feature) const { return weights_[feature]; }

 private:
  uint64_t wordsDigest_ = 0;
  std::array<double, kFeatureCount> weights_{};
};

// What stays on `rack` after `play`: the rack less its placed tiles (a blank placed as a letter
// is a "?" off the rack).
std::string LeaveAfter(std::string_view rack, const Play& play);

// The leave values the program uses with a word list: those of the shipped file when they were
// learned with that list, else none, with the reason, which the user is told.
struct LeaveChoice {
  std::optional<LeaveValues> values;
  std::string reason;  // empty when values are in use
};
LeaveChoice ChooseLeaveValues(const WordList& list, const std::string& path = LeaveValues::DefaultPath());

// Equity: the play's score plus the value of its leave; the score alone without values.
inline double Equity(const Play& play, std::string_view rack, const LeaveValues* values) {
  return play.Value() + (values ? values->Value(LeaveAfter(rack, play)) : 0.0);
}

}  // namespace tw
