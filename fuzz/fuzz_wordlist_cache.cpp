// The word list's cache file: whatever it holds, loading the list beside it must give a sound
// list, from the cache or from the list itself, that the search can walk.
//
// Input: the cache's body. The target puts the header in front, with the list's size and hash and
// the body's own hash made right, so that every input reaches the checks of the body's counts and
// indices (a damaged file with a wrong hash never gets that far). The list beside it is fixed.

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "dictionary/word_list.h"
#include "fuzz_support.h"
#include "solver/play_store.h"

using namespace tw;

namespace {

constexpr std::string_view kList = "cat\nact\nCat\nzebra\nat\nta\nqi\ncats\n";

template <typename T>
void Put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view body = fuzz::AsText(data, size);
  std::string cache("TWGRAPH\n", 8);
  Put<uint32_t>(cache, 0x01020304);
  Put<uint32_t>(cache, 2);
  Put<uint64_t>(cache, kList.size());
  Put<uint64_t>(cache, XXH3_64bits(kList.data(), kList.size()));
  Put<uint64_t>(cache, body.size());
  Put<uint64_t>(cache, XXH3_64bits(body.data(), body.size()));
  cache += body;

  const std::string list = (fuzz::ScratchFolder() / "words.txt").string();
  fuzz::WriteBytes(list, kList);
  fuzz::WriteBytes(list + ".wordgraph", cache);
  WordList dictionary;
  TW_FUZZ_CHECK(dictionary.LoadFrom(list));
  if (!dictionary.FromCache()) {
    // Refused: the list itself was read, and a sound cache written in place of the input.
    TW_FUZZ_CHECK(dictionary.Total() == 8 && dictionary.Graph().Contains("zebra"));
    return 0;
  }
  // Taken: a cache with the right hashes is believed, but nothing in it may lead outside the
  // list, whatever its words.
  for (int length = WordList::kShortest; length <= WordList::kLongest; ++length) {
    const WordList::Words words = dictionary.WordsOfLength(length);
    for (int i = 0; i < words.size(); ++i) TW_FUZZ_CHECK(WordList::IsValidWord(words[i]));
  }
  BoardGrid board = EmptyBoard();
  PlayStore store(dictionary);
  for (const char* rack : {"??acest", "zebra??"}) {
    store.Search(board, rack);
    TW_FUZZ_CHECK(store.StoredCount() <= store.FoundCount());
  }
  board[CellIndex(7, 7)] = 'a';
  board[CellIndex(7, 8)] = 't';
  store.Search(board, "??acest");
  TW_FUZZ_CHECK(store.StoredCount() <= store.FoundCount());
  return 0;
}
