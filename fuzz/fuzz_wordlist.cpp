// The word list: a file loaded, edits staged, applied, saved and the saved file loaded again.
//
// Input: the file's bytes up to the first NUL; after it, one edit a line: "+word" stages an
// addition, "-word" a removal, "=" applies the edits staged so far, "~" discards them. Whatever
// is still staged is applied at the end. After every load and every application the list must
// be in the shape the solver relies on, and the saved list must load back word for word (from
// the cache its save wrote).

#include <cstdint>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "dictionary/word_list.h"
#include "fuzz_support.h"

using namespace tw;

namespace {

bool LessNoCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return lower(a[i]) < lower(b[i]);
  return a.size() < b.size();
}

// Every word of 2 to 15 letters in the group of its length, each group sorted without regard
// to case, every word found by Lookup and its spelling in the automaton, and the total the sum
// of the groups.
void CheckShape(const WordList& dictionary) {
  int total = 0;
  uint32_t spellings = 0;
  for (int length = WordList::kShortest; length <= WordList::kLongest; ++length) {
    const WordList::Words words = dictionary.WordsOfLength(length);
    for (int i = 0; i < words.size(); ++i) {
      TW_FUZZ_CHECK(WordList::IsValidWord(words[i]));
      TW_FUZZ_CHECK(words.data(i)[length] == '\0');
      TW_FUZZ_CHECK(i == 0 || !LessNoCase(words[i], words[i - 1]));
      TW_FUZZ_CHECK(dictionary.Lookup(words[i]));
      TW_FUZZ_CHECK(dictionary.Graph().Contains(AsciiLower(std::string(words[i]))));
      if (i == 0 || LessNoCase(words[i - 1], words[i])) ++spellings;
    }
    total += words.size();
  }
  TW_FUZZ_CHECK(total == dictionary.Total());
  TW_FUZZ_CHECK(spellings == dictionary.Graph().Count());
}

void CheckSameWords(const WordList& a, const WordList& b) {
  TW_FUZZ_CHECK(a.Total() == b.Total());
  for (int length = WordList::kShortest; length <= WordList::kLongest; ++length) {
    const WordList::Words x = a.WordsOfLength(length);
    const WordList::Words y = b.WordsOfLength(length);
    TW_FUZZ_CHECK(x.size() == y.size());
    for (int i = 0; i < x.size(); ++i) TW_FUZZ_CHECK(x[i] == y[i]);
  }
}

void Apply(WordList& dictionary) {
  dictionary.ApplyPendingEdits();
  TW_FUZZ_CHECK(!dictionary.HasPendingEdits());
  CheckShape(dictionary);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  const std::size_t nul = input.find('\0');
  const std::string_view file = input.substr(0, nul);
  std::string_view edits = nul == std::string_view::npos ? std::string_view{} : input.substr(nul + 1);

  const std::string path = (fuzz::ScratchFolder() / "words.txt").string();
  fuzz::WriteBytes(path, file);
  WordList dictionary;
  if (!dictionary.LoadFrom(path)) return 0;
  CheckShape(dictionary);

  while (!edits.empty()) {
    const std::size_t end = edits.find('\n');
    const std::string_view line = edits.substr(0, end);
    edits = end == std::string_view::npos ? std::string_view{} : edits.substr(end + 1);
    if (line.empty()) continue;
    const std::string word(line.substr(1));
    // Whatever the outcome, the editor's search agrees with the edit just asked for (an addition
    // of what the list cannot hold may be refused).
    switch (line.front()) {
      case '+':
        dictionary.StageAddition(word);
        if (WordList::IsValidWord(word)) TW_FUZZ_CHECK(dictionary.WillContain(word));
        break;
      case '-':
        dictionary.StageRemoval(word);
        TW_FUZZ_CHECK(!dictionary.WillContain(word));
        break;
      case '=': Apply(dictionary); break;
      case '~': dictionary.DiscardPendingEdits(); break;
      default: break;
    }
  }
  Apply(dictionary);

  std::string error;
  TW_FUZZ_CHECK(dictionary.Save(&error));
  WordList reloaded;
  TW_FUZZ_CHECK(reloaded.LoadFrom(path, &error));
  TW_FUZZ_CHECK(reloaded.FromCache());
  CheckShape(reloaded);
  CheckSameWords(dictionary, reloaded);
  return 0;
}
