// The cache of a word list: its words by length and its automaton, ready to use, so that a
// start-up neither parses the list nor builds the graph. It lies beside the list as
// "<list>.wordgraph", or in the user's cache folder when the list's folder cannot be written.
//
// It is a copy that can always be made again, so it is trusted only as far as it is checked: it
// names the size and hash of the list text it was made from, the hash of its own contents, and
// every count and index in it is checked before use. Anything else is read as "no cache".
//
// Layout, native byte order (a file from a machine of the other order fails the order mark):
//   "TWGRAPH\n", u32 order mark, u32 format, u64 list size, u64 list hash, u64 body size,
//   u64 body hash, then the body: u32 total, u32 skipped, 14 x u32 word counts (lengths 2..15),
//   the words of each length (length + 1 bytes each, NUL-terminated), the spellings (u32 count,
//   then first, count, length per spelling) and the graph.

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

#include "base/ascii.h"
#include "base/paths.h"
#include "dictionary/word_list.h"
#include "model/text_file.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'T', 'W', 'G', 'R', 'A', 'P', 'H', '\n'};
constexpr uint32_t kOrderMark = 0x01020304;
constexpr uint32_t kFormat = 1;
constexpr std::size_t kHeaderSize = sizeof kMagic + 2 * sizeof(uint32_t) + 4 * sizeof(uint64_t);
// The words and the graph of a 64 MB list take well under four times its size.
constexpr std::size_t kMostCacheBytes = std::size_t{256} << 20;
static_assert(sizeof(WordList::Spelling) == 3 * sizeof(uint32_t), "spellings are written as three numbers");

template <typename T>
void Put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

uint64_t Hash(std::string_view bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

// Whether the bucket's bytes are words of `length` letters, each followed by a NUL: the NULs
// where the words end and as many as there are words, so none inside a word, and every other
// byte a letter. Simple passes, as a start-up checks a few million bytes.
bool AllWords(const std::vector<char>& bucket, int length) {
  static const std::array<uint8_t, 256> kind = [] {
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = IsAsciiLetter(static_cast<char>(c)) || c == 0;
    return table;
  }();
  std::size_t nuls = 0;
  uint8_t all = 1;
  for (const char c : bucket) {
    all &= kind[static_cast<unsigned char>(c)];
    nuls += c == '\0';
  }
  if (!all || nuls != bucket.size() / (length + 1)) return false;
  for (std::size_t end = length; end < bucket.size(); end += length + 1)
    if (bucket[end] != '\0') return false;
  return true;
}

template <typename T>
bool Take(WordGraph::Source& in, T& value) {
  return in.Take(&value, sizeof value);
}

// The cache's body straight from the file into the lists, hashed on the way: the file is never
// held whole in memory.
class FileSource : public WordGraph::Source {
 public:
  FileSource(std::ifstream& file, uint64_t size) : file_(file), left_(size), state_(XXH3_createState()) {
    XXH3_64bits_reset(state_);
  }
  ~FileSource() override { XXH3_freeState(state_); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  bool Take(void* into, std::size_t bytes) override {
    if (bytes > left_ || !file_.read(static_cast<char*>(into), static_cast<std::streamsize>(bytes))) return false;
    XXH3_64bits_update(state_, into, bytes);
    left_ -= bytes;
    return true;
  }
  uint64_t Left() const override { return left_; }
  uint64_t Hash() const { return XXH3_64bits_digest(state_); }

 private:
  std::ifstream& file_;
  uint64_t left_;
  XXH3_state_t* state_;
};

fs::path CacheBeside(const fs::path& list) {
  fs::path cache = list;
  cache += ".wordgraph";
  return cache;
}

// One file per list in the user's cache folder, named after the list and its absolute path.
fs::path CacheInUserFolder(const fs::path& list) {
  const fs::path folder = UserCacheDirectory();
  if (folder.empty()) return {};
  std::error_code ec;
  const fs::path absolute = fs::absolute(list, ec);
  const std::string where = PathToUtf8(ec ? list : absolute);
  char tag[17];
  std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(Hash(where)));
  return folder / PathFromUtf8(PathToUtf8(list.filename()) + "-" + tag + ".wordgraph");
}

}  // namespace

std::string WordList::CacheBytes(std::size_t listSize, uint64_t listHash) const {
  std::string body;
  Put<uint32_t>(body, static_cast<uint32_t>(total_));
  Put<uint32_t>(body, static_cast<uint32_t>(skipped_));
  for (const Bucket& bucket : buckets_) Put<uint32_t>(body, static_cast<uint32_t>(bucket.count));
  for (const Bucket& bucket : buckets_) body.append(bucket.data.data(), bucket.data.size());
  Put<uint32_t>(body, static_cast<uint32_t>(spellings_.size()));
  body.append(reinterpret_cast<const char*>(spellings_.data()), spellings_.size() * sizeof(Spelling));
  graph_.AppendTo(body);

  std::string bytes(kMagic, sizeof kMagic);
  Put(bytes, kOrderMark);
  Put(bytes, kFormat);
  Put<uint64_t>(bytes, listSize);
  Put<uint64_t>(bytes, listHash);
  Put<uint64_t>(bytes, body.size());
  Put<uint64_t>(bytes, Hash(body));
  return bytes + body;
}

bool WordList::ReadCacheBody(WordGraph::Source& in) {
  uint32_t total = 0;
  uint32_t skipped = 0;
  if (!Take(in, total) || !Take(in, skipped)) return false;
  std::array<uint32_t, kLongest - kShortest + 1> counts{};
  uint64_t sum = 0;
  for (uint32_t& count : counts) {
    if (!Take(in, count)) return false;
    sum += count;
  }
  if (sum != total || total > INT32_MAX || skipped > INT32_MAX) return false;
  for (int length = kShortest; length <= kLongest; ++length) {
    const uint64_t size = uint64_t{counts[length - kShortest]} * (length + 1);
    Bucket& bucket = BucketOf(length);
    if (size > in.Left()) return false;
    bucket.data.resize(size);
    if (size > 0 && !in.Take(bucket.data.data(), size)) return false;
    if (!AllWords(bucket.data, length)) return false;
    bucket.count = static_cast<int>(counts[length - kShortest]);
  }
  uint32_t spellings = 0;
  if (!Take(in, spellings) || in.Left() / sizeof(Spelling) < spellings) return false;
  spellings_.resize(spellings);
  if (spellings > 0 && !in.Take(spellings_.data(), spellings * sizeof(Spelling))) return false;
  for (const Spelling& spelling : spellings_) {
    if (spelling.length < kShortest || spelling.length > kLongest || spelling.count == 0) return false;
    if (uint64_t{spelling.first} + spelling.count > counts[spelling.length - kShortest]) return false;
  }
  std::optional<WordGraph> graph = WordGraph::Read(in);
  if (!graph || in.Left() != 0 || graph->Count() != spellings) return false;

  graph_ = std::move(*graph);
  total_ = static_cast<int>(total);
  skipped_ = static_cast<int>(skipped);
  return true;
}

bool WordList::LoadCache(const std::string& path, std::size_t listSize, uint64_t listHash) {
  const fs::path list = PathFromUtf8(path);
  for (const fs::path& cache : {CacheBeside(list), CacheInUserFolder(list)}) {
    if (cache.empty()) continue;
    std::error_code ec;
    const uintmax_t size = fs::file_size(cache, ec);
    if (ec || size < kHeaderSize || size > kMostCacheBytes) continue;
    std::ifstream file(cache, std::ios::binary);
    char magic[sizeof kMagic];
    uint32_t order = 0;
    uint32_t format = 0;
    uint64_t storedListSize = 0;
    uint64_t storedListHash = 0;
    uint64_t storedBodySize = 0;
    uint64_t storedBodyHash = 0;
    const auto take = [&file](auto& value) {
      return static_cast<bool>(file.read(reinterpret_cast<char*>(&value), sizeof value));
    };
    if (!take(magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || !take(order) || !take(format) ||
        !take(storedListSize) || !take(storedListHash) || !take(storedBodySize) || !take(storedBodyHash))
      continue;
    if (order != kOrderMark || format != kFormat || storedListSize != listSize || storedListHash != listHash ||
        storedBodySize != size - kHeaderSize)
      continue;
    // Read into a list of its own, hashed as it is read: only a body found whole and sound, and
    // hashing right, replaces this list.
    FileSource body(file, storedBodySize);
    WordList read;
    if (read.ReadCacheBody(body) && body.Hash() == storedBodyHash) {
      SwapList(read);
      fileName_ = read.fileName_;
      return true;
    }
  }
  return false;
}

uint64_t WordList::HashText(std::string_view text) { return Hash(text); }

bool WordList::Fingerprint(const std::string& path, std::size_t& size, uint64_t& hash) {
  // Only a regular file can be read twice: a pipe would be used up by the hashing.
  std::error_code ec;
  if (!fs::is_regular_file(PathFromUtf8(path), ec)) return false;
  std::ifstream file(PathFromUtf8(path), std::ios::binary);
  if (!file) return false;
  XXH3_state_t* state = XXH3_createState();
  XXH3_64bits_reset(state);
  char buffer[1 << 16];
  size = 0;
  while (size <= kWordListReadLimit.bytes) {
    file.read(buffer, sizeof buffer);
    const auto got = static_cast<std::size_t>(file.gcount());
    if (got == 0) break;
    XXH3_64bits_update(state, buffer, got);
    size += got;
  }
  hash = XXH3_64bits_digest(state);
  XXH3_freeState(state);
  return !file.bad() && size <= kWordListReadLimit.bytes;
}

void WordList::WriteCache(const std::string& path, std::size_t listSize, uint64_t listHash) const {
  const fs::path list = PathFromUtf8(path);
  const std::string bytes = CacheBytes(listSize, listHash);
  // A list of random letters shares few word ends: its cache would be too large to be read back.
  if (bytes.size() > kMostCacheBytes) return;
  if (ReplaceFileContents(CacheBeside(list), bytes, nullptr, WriteMode::Binary)) return;
  // A list in a folder the user cannot write (an installed program's) keeps its cache at home.
  const fs::path cache = CacheInUserFolder(list);
  if (cache.empty()) return;
  std::error_code ec;
  fs::create_directories(cache.parent_path(), ec);
  // Without a cache the next start builds the graph again; nothing is lost.
  (void)ReplaceFileContents(cache, bytes, nullptr, WriteMode::Binary);
}

}  // namespace tw
