// The refused-word file: any bytes loaded as the file; what loads is saved with a word more and
// read back as the same words and that one, each once, in lower case and in order.

#include <algorithm>
#include <cstdint>
#include <string>

#include "dictionary/refused_words.h"
#include "fuzz_support.h"

using namespace tw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::filesystem::path file = fuzz::ScratchFolder() / "refused.txt";
  fuzz::WriteBytes(file, fuzz::AsText(data, size));
  RefusedWords refused;
  std::string error;
  if (!refused.Load(file, &error)) {
    TW_FUZZ_CHECK(!error.empty());
    return 0;
  }
  std::vector<std::string> words = refused.Words();
  TW_FUZZ_CHECK(std::is_sorted(words.begin(), words.end()));
  TW_FUZZ_CHECK(std::adjacent_find(words.begin(), words.end()) == words.end());
  TW_FUZZ_CHECK(refused.Add("Zzyzx", &error));
  if (!std::binary_search(words.begin(), words.end(), "zzyzx"))
    words.insert(std::lower_bound(words.begin(), words.end(), "zzyzx"), "zzyzx");
  RefusedWords again;
  TW_FUZZ_CHECK(again.Load(file, &error));
  TW_FUZZ_CHECK(again.Words() == words);
  return 0;
}
