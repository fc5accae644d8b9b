#include "dictionary/refused_words.h"

#include <algorithm>
#include <system_error>

#include "base/ascii.h"
#include "model/text_file.h"

namespace tw {
namespace {

// A refused-word file is small: one word a line for each word a game refused.
constexpr ReadLimit kRefusedFileLimit{std::size_t{1} << 20, "a refused-word file"};

}  // namespace

bool RefusedWords::Load(const std::filesystem::path& file, std::string* error) {
  file_ = file;
  words_.clear();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;
  std::string text;
  if (!ReadWholeFile(file, text, kRefusedFileLimit, error)) return false;
  ForEachLinePiece(text, [this](std::string_view line) {
    const std::string word = AsciiLower(std::string(line));
    if (!word.empty() && !Contains(word)) words_.insert(std::lower_bound(words_.begin(), words_.end(), word), word);
  });
  return true;
}

bool RefusedWords::Contains(std::string_view word) const {
  return std::binary_search(words_.begin(), words_.end(), AsciiLower(std::string(word)));
}

bool RefusedWords::Add(std::string_view word, std::string* error) {
  const std::string lower = AsciiLower(std::string(word));
  if (lower.empty() || Contains(lower)) return true;
  words_.insert(std::lower_bound(words_.begin(), words_.end(), lower), lower);
  return Save(error);
}

bool RefusedWords::Remove(std::string_view word, std::string* error) {
  const std::string lower = AsciiLower(std::string(word));
  const auto it = std::lower_bound(words_.begin(), words_.end(), lower);
  if (it == words_.end() || *it != lower) return true;
  words_.erase(it);
  return Save(error);
}

bool RefusedWords::Save(std::string* error) {
  std::string text;
  for (const std::string& word : words_) text += word + "\n";
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  return ReplaceFileContents(file_, text, error);
}

}  // namespace tw
