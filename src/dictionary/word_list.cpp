#include "dictionary/word_list.h"

#include <algorithm>
#include <numeric>

#include "base/ascii.h"
#include "base/paths.h"
#include "model/text_file.h"

namespace tw {
namespace {

// The rule of stricmp: letters compared as if lowercase, then by byte value; a prefix comes first.
int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(AsciiLower(a[i]));
    const auto cb = static_cast<unsigned char>(AsciiLower(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool LessNoCase(std::string_view a, std::string_view b) { return CompareNoCase(a, b) < 0; }

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Hands on each line of the text without its LF; ForEachLinePiece takes off a CR before it.
template <typename Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    fn(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
}

int CountOfLength(const std::vector<std::string>& words, int length) {
  const auto ofLength = [length](const std::string& word) { return static_cast<int>(word.size()) == length; };
  return static_cast<int>(std::count_if(words.begin(), words.end(), ofLength));
}

bool Contains(const std::vector<std::string>& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// Takes the word off the list; false when it was not there.
bool Withdraw(std::vector<std::string>& list, std::string_view word) {
  const auto it = std::find(list.begin(), list.end(), word);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

}  // namespace

std::string WordList::DefaultPath() { return PathToUtf8(ProgramDirectory() / "dictionary.dat"); }

bool WordList::IsValidWord(std::string_view text) {
  if (text.size() < kShortest || text.size() > kLongest) return false;
  return std::all_of(text.begin(), text.end(), IsAsciiLetter);
}

void WordList::Free() {
  for (Bucket& bucket : buckets_) bucket = Bucket{};
  total_ = 0;
  skipped_ = 0;
  readFromCapitals_ = false;
  fromCache_ = false;
  read_.reset();
  appliedAdditions_.clear();
  appliedRemovals_.clear();
  spellings_.clear();
  graph_ = WordGraph();
}

void WordList::SwapList(WordList& other) noexcept {
  std::swap(fileName_, other.fileName_);
  std::swap(total_, other.total_);
  std::swap(skipped_, other.skipped_);
  std::swap(readFromCapitals_, other.readFromCapitals_);
  std::swap(fromCache_, other.fromCache_);
  std::swap(buckets_, other.buckets_);
  std::swap(spellings_, other.spellings_);
  std::swap(graph_, other.graph_);
  std::swap(read_, other.read_);
  std::swap(appliedAdditions_, other.appliedAdditions_);
  std::swap(appliedRemovals_, other.appliedRemovals_);
}

bool WordList::Load() {
  Free();
  if (!fileName_.empty() && LoadFrom(fileName_) && HoldsWordList()) return true;
  fileName_ = DefaultPath();
  return LoadFrom(fileName_);
}

bool WordList::LoadFrom(const std::string& path, std::string* error) {
  Free();
  // A sound cache spares reading the list and building its graph; the list is only hashed, so
  // neither file is ever held whole beside the words (a start-up's peak of memory).
  std::size_t size = 0;
  uint64_t hash = 0;
  const bool cacheable = Fingerprint(path, size, hash);
  if (cacheable && LoadCache(path, size, hash)) {
    fileName_ = path;
    fromCache_ = true;
    read_ = FileState{size, hash};
    return true;
  }
  std::string text;
  if (!ReadWholeFile(PathFromUtf8(path), text, kWordListReadLimit, error)) return false;
  fileName_ = path;
  LoadText(text);
  // Named by what was read, in case the file changed since it was hashed. A list read from
  // capitals is cached in lower case, with a flag that says it came in capitals.
  read_ = FileState{text.size(), HashText(text)};
  if (cacheable) WriteCache(path, read_->size, read_->hash);
  return true;
}

void WordList::LoadText(std::string_view text) {
  Busy(true);
  Free();
  // Editors on some systems begin a UTF-8 file with a byte-order mark; it would glue itself to
  // the first word and make it no word.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  // Two passes, so that every bucket is allocated once at its final size. The first also counts
  // the lines that hold something other than words: an overlong line is read in pieces, and it
  // counts once however many of its pieces are no word.
  bool anyLower = false;
  ForEachLine(text, [this, &anyLower](std::string_view line) {
    bool lost = false;
    ForEachLinePiece(line, [this, &lost, &anyLower](std::string_view word) {
      if (!IsValidWord(word)) {
        lost = lost || !word.empty();
        return;
      }
      anyLower = anyLower || std::any_of(word.begin(), word.end(), IsAsciiLower);
      ++BucketOf(static_cast<int>(word.size())).count;
      ++total_;
    });
    if (lost) ++skipped_;
  });
  // A list in capitals alone is taken in lower case; a mixed one stays as written, its capitals
  // marking words (names, say) that are not to be played.
  readFromCapitals_ = total_ > 0 && !anyLower;
  const bool lower = readFromCapitals_;
  std::array<std::size_t, kLongest - kShortest + 1> fill{};
  for (int length = kShortest; length <= kLongest; ++length) {
    Bucket& bucket = BucketOf(length);
    bucket.data.assign(static_cast<std::size_t>(bucket.count) * (length + 1), '\0');
  }
  ForEachLinePiece(text, [this, &fill, lower](std::string_view word) {
    if (!IsValidWord(word)) return;
    const int length = static_cast<int>(word.size());
    std::size_t& next = fill[length - kShortest];
    const auto to = BucketOf(length).data.begin() + next;
    if (lower) std::transform(word.begin(), word.end(), to, [](char c) { return AsciiLower(c); });
    else std::copy(word.begin(), word.end(), to);
    next += length + 1;
  });
  SortBuckets();
  BuildGraph();
  Busy(false);
}

void WordList::SortBuckets() {
  for (int length = kShortest; length <= kLongest; ++length) {
    Bucket& bucket = BucketOf(length);
    const Words words = WordsOfLength(length);
    std::vector<int> order(bucket.count);
    std::iota(order.begin(), order.end(), 0);
    const auto less = [&words](int a, int b) { return LessNoCase(words[a], words[b]); };
    if (std::is_sorted(order.begin(), order.end(), less)) continue;
    // Stable, so that words equal but for case keep their file order.
    std::stable_sort(order.begin(), order.end(), less);
    std::vector<char> sorted(bucket.data.size());
    for (int i = 0; i < bucket.count; ++i)
      std::copy_n(words.data(order[i]), length + 1, sorted.begin() + static_cast<std::size_t>(i) * (length + 1));
    bucket.data = std::move(sorted);
  }
}

void WordList::BuildGraph() {
  // Lower-case copies of the buckets, in which the spellings can be compared and sorted.
  std::array<std::string, kLongest - kShortest + 1> lower;
  std::vector<std::pair<std::string_view, Spelling>> all;
  all.reserve(total_);
  for (int length = kShortest; length <= kLongest; ++length) {
    std::string& text = lower[length - kShortest];
    const Bucket& bucket = BucketOf(length);
    text.assign(bucket.data.begin(), bucket.data.end());
    for (char& c : text) c = AsciiLower(c);
    // The bucket is sorted without regard to case, so entries of one spelling are neighbours.
    for (int i = 0; i < bucket.count; ++i) {
      const std::string_view spelling(text.data() + static_cast<std::size_t>(i) * (length + 1), length);
      if (!all.empty() && all.back().first == spelling) ++all.back().second.count;
      else all.push_back({spelling, Spelling{static_cast<uint32_t>(i), 1, static_cast<uint32_t>(length)}});
    }
  }
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string_view> spellings;
  spellings.reserve(all.size());
  spellings_.clear();
  spellings_.reserve(all.size());
  for (const auto& [spelling, entries] : all) {
    spellings.push_back(spelling);
    spellings_.push_back(entries);
  }
  graph_ = WordGraph::Build(spellings);
}

WordList::Words WordList::WordsOfLength(int length) const {
  if (length < kShortest || length > kLongest) return Words(nullptr, 0, length);
  const Bucket& bucket = BucketOf(length);
  return Words(bucket.data.data(), bucket.count, length);
}

int WordList::EntriesWithCapitals() const {
  int count = 0;
  for (int length = kShortest; length <= kLongest; ++length) {
    const Words words = WordsOfLength(length);
    for (int i = 0; i < words.size(); ++i)
      if (std::any_of(words[i].begin(), words[i].end(), IsAsciiUpper)) ++count;
  }
  return count;
}

bool WordList::Lookup(std::string_view text) const {
  if (text.size() < kShortest || text.size() > kLongest) return false;
  const Words words = WordsOfLength(static_cast<int>(text.size()));
  int low = 0;
  int high = words.size();
  while (low < high) {
    const int mid = low + (high - low) / 2;
    const int order = CompareNoCase(words[mid], text);
    if (order == 0) return true;
    if (order < 0) low = mid + 1;
    else high = mid;
  }
  return false;
}

bool WordList::TakeInOtherSave(std::string* error) {
  std::size_t size = 0;
  uint64_t hash = 0;
  if (!read_ || !Fingerprint(fileName_, size, hash) || (size == read_->size && hash == read_->hash)) return true;
  std::string text;
  if (!ReadWholeFile(PathFromUtf8(fileName_), text, kWordListReadLimit, error)) return false;
  WordList merged;
  merged.LoadText(text);
  // The edits by the editor's own rules: an addition another save already made, or a removal of
  // a word it already took out, changes nothing.
  for (const std::string& word : appliedAdditions_) merged.StageAddition(word);
  for (const std::string& word : appliedRemovals_) merged.StageRemoval(word);
  merged.ApplyPendingEdits();
  merged.fileName_ = fileName_;
  SwapList(merged);
  return true;
}

bool WordList::Save(std::string* error) {
  Busy(true);
  if (!TakeInOtherSave(error)) {
    Busy(false);
    return false;
  }
  std::vector<std::string_view> all;
  all.reserve(total_);
  for (int length = kLongest; length >= kShortest; --length) {
    const Words words = WordsOfLength(length);
    for (int i = 0; i < words.size(); ++i) all.push_back(words[i]);
  }
  std::stable_sort(all.begin(), all.end(), LessNoCase);
  std::string text;
  for (std::string_view word : all) {
    text += word;
    text += '\n';
  }
  const bool saved = ReplaceFileContents(PathFromUtf8(fileName_), text, error);
  // The file now holds the words alone.
  if (saved) {
    skipped_ = 0;
    appliedAdditions_.clear();
    appliedRemovals_.clear();
    readFromCapitals_ = false;  // the file holds the words as the list does now
    // Named by the file as written: a save in text mode has other line ends on Windows.
    std::size_t size = 0;
    uint64_t hash = 0;
    read_.reset();
    if (Fingerprint(fileName_, size, hash)) {
      read_ = FileState{size, hash};
      WriteCache(fileName_, size, hash);
    }
  }
  Busy(false);
  return saved;
}

void WordList::ApplyPendingEdits() {
  Busy(true);
  // Kept until the next save, which may have to apply them to what another save wrote.
  appliedAdditions_.insert(appliedAdditions_.end(), additions_.begin(), additions_.end());
  appliedRemovals_.insert(appliedRemovals_.end(), removals_.begin(), removals_.end());
  total_ = 0;
  for (int length = kLongest; length >= kShortest; --length) {
    Bucket& bucket = BucketOf(length);
    const int additions = CountOfLength(additions_, length);
    if (additions > 0 || CountOfLength(removals_, length) > 0) {
      const Words old = WordsOfLength(length);
      std::vector<char> rebuilt;
      rebuilt.reserve(static_cast<std::size_t>(old.size() + additions) * (length + 1));
      const auto append = [&rebuilt](std::string_view word) {
        rebuilt.insert(rebuilt.end(), word.begin(), word.end());
        rebuilt.push_back('\0');
      };
      for (int i = 0; i < old.size(); ++i)
        if (!Withdraw(removals_, old[i])) append(old[i]);
      for (const std::string& word : additions_)
        if (static_cast<int>(word.size()) == length) append(word);
      bucket.count = static_cast<int>(rebuilt.size() / (length + 1));
      bucket.data = std::move(rebuilt);
    }
    total_ += bucket.count;
  }
  DiscardPendingEdits();
  SortBuckets();
  BuildGraph();
  Busy(false);
}

WordList::EditOutcome WordList::StageAddition(std::string word) {
  if (!IsValidWord(word)) return EditOutcome::NotAWord;
  if (Withdraw(removals_, word)) return EditOutcome::Unstaged;
  if (Lookup(word) || Contains(additions_, word)) return EditOutcome::AlreadyListed;
  additions_.push_back(std::move(word));
  return EditOutcome::Staged;
}

WordList::EditOutcome WordList::StageRemoval(std::string word) {
  if (Withdraw(additions_, word)) return EditOutcome::Unstaged;
  if (!Lookup(word) || Contains(removals_, word)) return EditOutcome::NotListed;
  removals_.push_back(std::move(word));
  return EditOutcome::Staged;
}

bool WordList::WillContain(std::string_view word) const {
  return Lookup(word) ? !Contains(removals_, word) : Contains(additions_, word);
}

void WordList::DiscardPendingEdits() {
  additions_.clear();
  removals_.clear();
}

}  // namespace tw
