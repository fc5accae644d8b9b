/*
 * Prices the tiles a play leaves on the rack as a weighted sum of features. ForEachFeature turns a
 * leave into features, each with a count: one per kind of tile present, one per kind for its
 * copies beyond the first, one for the vowel and consonant mix when few enough letters remain, and
 * one per pair of different kinds. Value adds up weight times count, and FeaturesOf writes the
 * counts into an array. Parse reads the weights from a text file of "words", feature and "end"
 * lines, and Text writes the same format back. ChooseLeaveValues uses the weights only when their
 * digest matches the word list.
 */
#include "solver/leave_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "base/ascii.h"
#include "base/paths.h"
#include "dictionary/word_list.h"
#include "model/text_file.h"

namespace tw {
namespace {

// Feature numbers run in four blocks: single kinds from 0, duplicates from kKinds, mixes from
// kBalance, and pairs from kPairs up to the last feature.
constexpr int kBlankKind = LeaveValues::kKinds - 1;
constexpr int kDuplicates = LeaveValues::kKinds;
constexpr int kBalance = 2 * LeaveValues::kKinds;
constexpr int kPairs = kBalance + LeaveValues::kBalanceCount;
// A leave file is a few hundred short lines; anything far larger is not one.
constexpr ReadLimit kLeaveFileLimit{64 * 1024, "a leave file", true};

// The pairs of kinds (a, b), a < b, in order of a, then b.
constexpr int PairFeature(int a, int b) {
  // Counts the pairs whose first kind is below a, then adds b's place after a. For a = 0, pair (0,
  // b) is kPairs + b - 1. For a = 1, the offset is (2·kKinds − 2)/2 = kKinds − 1, just past the
  // kKinds − 1 pairs that start at 0.
  return kPairs + a * (2 * LeaveValues::kKinds - a - 1) / 2 + (b - a - 1);
}
// Checks that the last pair lands on the last feature, so the pair block fills the rest of the
// array exactly.
static_assert(PairFeature(LeaveValues::kKinds - 2, LeaveValues::kKinds - 1) == LeaveValues::kFeatureCount - 1);

int KindOf(char tile) {
  // Only lower-case letters and the blank have a kind; any other character gives −1.
  if (tile == kBlankTile) return kBlankKind;
  return IsAsciiLower(tile) ? tile - 'a' : -1;
}

// 'y' counts as a consonant here.
bool IsVowel(char tile) { return tile == 'a' || tile == 'e' || tile == 'i' || tile == 'o' || tile == 'u'; }

// The mixes of up to kMostKept tiles in order of their size, then of their vowels.
int BalanceFeature(int vowels, int consonants) {
  const int size = vowels + consonants;
  // Each size takes size + 1 slots, one per vowel count, after all smaller sizes. One vowel and
  // one consonant: size 2 gives 3 + 1, so kBalance + 4.
  return kBalance + size * (size + 1) / 2 + vowels;
}

struct Counts {
  std::array<int, LeaveValues::kKinds> kinds{};
  int vowels = 0;
  int consonants = 0;
};

Counts CountLeave(std::string_view leave) {
  Counts counts;
  for (char tile : leave) {
    const int kind = KindOf(tile);
    if (kind < 0) continue;  // never on a rack the program fills; worth nothing
    ++counts.kinds[kind];
    // A blank is counted as a kind but is neither a vowel nor a consonant, so it never changes the
    // mix.
    if (kind == kBlankKind) continue;
    if (IsVowel(tile)) ++counts.vowels;
    else ++counts.consonants;
  }
  return counts;
}

template <typename Add>
void ForEachFeature(std::string_view leave, Add add) {
  const Counts counts = CountLeave(leave);
  std::array<int, LeaveValues::kKinds> kept;
  int kinds = 0;
  // Kinds are visited in ascending order, so kept is sorted and each pair below has a < b, as
  // PairFeature requires. For "eet?": e gets 1, e+ gets 1, t and the blank get 1 each, then v2c1,
  // then the pairs et, e? and t?.
  for (int kind = 0; kind < LeaveValues::kKinds; ++kind) {
    if (counts.kinds[kind] == 0) continue;
    add(kind, 1.0);
    if (counts.kinds[kind] > 1) add(kDuplicates + kind, counts.kinds[kind] - 1.0);
    kept[kinds++] = kind;
  }
  // A leave with more letters than kMostKept gets no mix feature at all.
  if (counts.vowels + counts.consonants <= LeaveValues::kMostKept)
    add(BalanceFeature(counts.vowels, counts.consonants), 1.0);
  for (int i = 0; i < kinds; ++i)
    for (int j = i + 1; j < kinds; ++j) add(PairFeature(kept[i], kept[j]), 1.0);
}

char KindLetter(int kind) { return kind == kBlankKind ? kBlankTile : static_cast<char>('a' + kind); }

// Every feature's name, by its number.
const std::vector<std::string>& FeatureNames() {
  // Built once, on first use, and shared by later calls.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all(LeaveValues::kFeatureCount);
    for (int kind = 0; kind < LeaveValues::kKinds; ++kind) {
      all[kind] = std::string(1, KindLetter(kind));
      all[kDuplicates + kind] = all[kind] + "+";
    }
    for (int size = 0; size <= LeaveValues::kMostKept; ++size)
      for (int vowels = 0; vowels <= size; ++vowels)
        all[BalanceFeature(vowels, size - vowels)] = {'v', static_cast<char>('0' + vowels), 'c',
                                                      static_cast<char>('0' + size - vowels)};
    for (int a = 0; a < LeaveValues::kKinds; ++a)
      for (int b = a + 1; b < LeaveValues::kKinds; ++b)
        // The blank, the last kind, is named first, as "?" sorts before the letters.
        all[PairFeature(a, b)] = b == kBlankKind ? std::string{KindLetter(b), KindLetter(a)}
                                                 : std::string{KindLetter(a), KindLetter(b)};
    return all;
  }();
  return names;
}

std::optional<int> FeatureNamed(std::string_view name) {
  const std::vector<std::string>& names = FeatureNames();
  // A linear search over every name, used only while parsing.
  const auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) return std::nullopt;
  return static_cast<int>(found - names.begin());
}

}  // namespace

void LeaveValues::FeaturesOf(std::string_view leave, Features& features) {
  // Clears the array first, so features the leave lacks read 0.
  features.fill(0.0f);
  ForEachFeature(leave, [&](int feature, double count) { features[feature] += static_cast<float>(count); });
}

std::string LeaveValues::FeatureName(int feature) { return FeatureNames()[feature]; }

LeaveValues::LeaveValues(uint64_t wordsDigest, const std::vector<double>& weights) : wordsDigest_(wordsDigest) {
  // Weights past kFeatureCount are ignored. A shorter vector fills only the first features.
  std::copy_n(weights.begin(), std::min<std::size_t>(weights.size(), kFeatureCount), weights_.begin());
}

std::string LeaveValues::DefaultPath() { return PathToUtf8(ProgramDirectory() / "leave-values.txt"); }

bool LeaveValues::Load(const std::string& path, std::string* error) {
  std::string text;
  std::string readError;
  if (!ReadWholeFile(PathFromUtf8(path), text, kLeaveFileLimit, &readError)) {
    if (error) *error = path + ": " + readError;
    return false;
  }
  std::string parseError;
  if (!Parse(text, &parseError)) {
    if (error) *error = path + ": " + parseError;
    return false;
  }
  return true;
}

bool LeaveValues::Parse(std::string_view text, std::string* error) {
  // Reports the first bad line and stops. Nothing is stored unless the whole text passes, so a
  // failed parse leaves the old digest and weights in place.
  const auto fail = [&](int line, const std::string& what) {
    if (error) *error = "line " + std::to_string(line) + ": " + what;
    return false;
  };
  std::optional<uint64_t> digest;
  std::array<double, kFeatureCount> weights{};
  std::array<bool, kFeatureCount> named{};
  bool ended = false;
  std::istringstream lines{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Text from '#' onward is a comment, and a line that is blank after that is skipped.
    if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream fields(line);
    std::string name, value, extra;
    if (!(fields >> name)) continue;
    if (!(fields >> value) || (fields >> extra)) return fail(number, "expected a name and a value, found \"" + line + "\"");
    const char* first = value.data();
    const char* last = value.data() + value.size();
    // This check runs after the field check, so a malformed line after "end" is reported as
    // malformed.
    if (ended) return fail(number, "nothing may follow the \"end\" line, found \"" + line + "\"");
    if (name == "end") {
      // The count of values the file holds: a file cut short at a line's end is refused.
      uint64_t count = 0;
      const auto [end, status] = std::from_chars(first, last, count);
      if (status != std::errc() || end != last) return fail(number, "\"end\" needs the count of values, not \"" + value + "\"");
      // The count compares against the feature lines read, not all lines. A file that stops after
      // some whole lines, "end" included, is refused.
      const auto given = static_cast<uint64_t>(std::count(named.begin(), named.end(), true));
      if (count != given)
        return fail(number, "the file says it holds " + value + " values, and " + std::to_string(given) + " came before");
      ended = true;
      continue;
    }
    if (name == "words") {
      uint64_t parsed = 0;
      const auto [end, status] = std::from_chars(first, last, parsed, 16);
      // The length check requires all 16 digits, so a shorter digest is refused even when its
      // value would parse.
      if (status != std::errc() || end != last || value.size() != 16)
        return fail(number, "the word list's digest must be 16 hexadecimal digits, not \"" + value + "\"");
      digest = parsed;
      continue;
    }
    const std::optional<int> feature = FeatureNamed(name);
    if (!feature) {
      const std::string reversed(name.rbegin(), name.rend());
      return fail(number, "no leave feature is named \"" + name + "\"" +
                              (name.size() == 2 && FeatureNamed(reversed)
                                   ? " (a pair is named in alphabetical order, \"" + reversed + "\")"
                                   : ""));
    }
    if (named[*feature]) return fail(number, "\"" + name + "\" is given twice");
    const std::optional<double> parsed = ParseDecimal(value);
    // Values must be finite and at most 1000 points either way.
    if (!parsed || !std::isfinite(*parsed) || std::fabs(*parsed) > 1000)
      return fail(number, "\"" + value + "\" is not a value in points");
    weights[*feature] = *parsed;
    named[*feature] = true;
  }
  if (!digest) {
    if (error) *error = "no \"words\" line names the word list the values were learned with";
    return false;
  }
  if (!ended) {
    if (error) *error = "the file has no \"end\" line after its values: it may have been cut short";
    return false;
  }
  wordsDigest_ = *digest;
  // Features the file does not name get weight 0.
  weights_ = weights;
  return true;
}

std::string LeaveValues::Text() const {
  std::string text = "# Leave values in points, learned by tilewright-selfplay for the word list of this digest\n";
  char line[64];
  std::snprintf(line, sizeof line, "words %016llx\n", static_cast<unsigned long long>(wordsDigest_));
  text += line;
  int count = 0;
  for (int feature = 0; feature < kFeatureCount; ++feature) {
    // Zero weights are left out. They read back as 0 anyway, and the "end" count matches the lines
    // written, so Parse accepts Text's output.
    if (weights_[feature] == 0.0) continue;
    text += FeatureName(feature) + " " + DecimalText(weights_[feature], 3) + "\n";
    ++count;
  }
  return text + "end " + std::to_string(count) + "\n";
}

bool LeaveValues::Save(const std::string& path, std::string* error) const {
  std::string why;
  if (ReplaceFileContents(PathFromUtf8(path), Text(), &why)) return true;
  if (error) *error = path + ": " + why;
  return false;
}

bool LeaveValues::FitsList(const WordList& list) const { return list.WordsDigest() == wordsDigest_; }

double LeaveValues::Value(std::string_view leave) const {
  double value = 0.0;
  ForEachFeature(leave, [&](int feature, double count) { value += weights_[feature] * count; });
  return value;
}

std::string LeaveAfter(std::string_view rack, const Play& play) {
  // Only the first kRackSize tiles count. Each placed tile removes one matching tile, with an
  // upper-case placed letter standing for a blank. A tile the leave lacks leaves it unchanged.
  std::string leave(rack.substr(0, kRackSize));
  for (int i = 0; i < play.tilesUsed; ++i) {
    const char placed = play.placed[i];
    const char tile = IsAsciiUpper(placed) ? kBlankTile : placed;
    if (const auto at = leave.find(tile); at != std::string::npos) leave.erase(at, 1);
  }
  return leave;
}

LeaveChoice ChooseLeaveValues(const WordList& list, const std::string& path) {
  LeaveChoice choice;
  LeaveValues values;
  std::string error;
  // On either failure, values is left unset and reason says why, so equity falls back to the score
  // alone.
  if (!values.Load(path, &error)) {
    choice.reason = "no leave values (" + error + "): equity is the score alone";
  } else if (!values.FitsList(list)) {
    choice.reason = "the leave values were learned with another word list: equity is the score alone";
  } else {
    choice.values = values;
  }
  return choice;
}

}  // namespace tw
