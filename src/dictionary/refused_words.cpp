#include "dictionary/refused_words.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "base/ascii.h"
#include "base/paths.h"
#include "model/text_file.h"

namespace tw {
namespace {

// A refused-word file is small: one word a line for each word a game refused.
constexpr ReadLimit kRefusedFileLimit{std::size_t{1} << 20, "a refused-word file"};

void InsertSorted(std::vector<std::string>& words, const std::string& word) {
  const auto at = std::lower_bound(words.begin(), words.end(), word);
  if (at == words.end() || *at != word) words.insert(at, word);
}

void EraseSorted(std::vector<std::string>& words, const std::string& word) {
  const auto at = std::lower_bound(words.begin(), words.end(), word);
  if (at != words.end() && *at == word) words.erase(at);
}

// The file's words, in lower case, sorted and each once; a missing file holds none.
bool ReadWords(const std::filesystem::path& file, std::vector<std::string>& words, std::string* error) {
  words.clear();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;
  std::string text;
  if (!ReadWholeFile(file, text, kRefusedFileLimit, error)) return false;
  ForEachLinePiece(text, [&words](std::string_view line) {
    const std::string word = AsciiLower(std::string(line));
    if (!word.empty()) InsertSorted(words, word);
  });
  return true;
}

}  // namespace

bool RefusedWords::Load(const std::filesystem::path& file, std::string* error) {
  file_ = file;
  added_.clear();
  removed_.clear();
  unreadable_ = !ReadWords(file, words_, error);  // an unreadable file leaves the list empty
  return !unreadable_;
}

bool RefusedWords::Contains(std::string_view word) const {
  return std::binary_search(words_.begin(), words_.end(), AsciiLower(std::string(word)));
}

bool RefusedWords::Add(std::string_view word, std::string* error) {
  const std::string lower = AsciiLower(std::string(word));
  if (lower.empty() || Contains(lower)) return true;
  InsertSorted(words_, lower);
  InsertSorted(added_, lower);
  EraseSorted(removed_, lower);
  return Save(error);
}

bool RefusedWords::Remove(std::string_view word, std::string* error) {
  const std::string lower = AsciiLower(std::string(word));
  if (!Contains(lower)) return true;
  EraseSorted(words_, lower);
  EraseSorted(added_, lower);
  InsertSorted(removed_, lower);
  return Save(error);
}

bool RefusedWords::Save(std::string* error) {
  // A file that could not be read stays as it is: writing this list over it would lose its words.
  if (unreadable_) {
    if (error) *error = PathToUtf8(file_) + " could not be read, so it is left as it is";
    return false;
  }
  // Another instance of the program may have refused words since this one read the file: they
  // stay, with this instance's own changes made on top.
  std::vector<std::string> merged;
  if (!ReadWords(file_, merged, error)) return false;
  for (const std::string& word : added_) InsertSorted(merged, word);
  for (const std::string& word : removed_) EraseSorted(merged, word);
  words_ = std::move(merged);
  std::string text;
  for (const std::string& word : words_) text += word + "\n";
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  return ReplaceFileContents(file_, text, error);
}

}  // namespace tw
