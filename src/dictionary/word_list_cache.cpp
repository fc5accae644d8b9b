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

#include <cstring>
#include <system_error>

#include "base/ascii.h"
#include "base/paths.h"
#include "dictionary/dictionary.h"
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

template <typename T>
void Put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
bool Take(std::string_view& in, T& value) {
  if (in.size() < sizeof value) return false;
  std::memcpy(&value, in.data(), sizeof value);
  in.remove_prefix(sizeof value);
  return true;
}

uint64_t Hash(std::string_view bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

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

std::string CDictionary::CacheBytes(std::string_view listText) const {
  std::string body;
  body.reserve(listText.size() * 3);
  Put<uint32_t>(body, static_cast<uint32_t>(total_));
  Put<uint32_t>(body, static_cast<uint32_t>(skipped_));
  for (const Bucket& bucket : buckets_) Put<uint32_t>(body, static_cast<uint32_t>(bucket.count));
  for (const Bucket& bucket : buckets_) body.append(bucket.data.data(), bucket.data.size());
  Put<uint32_t>(body, static_cast<uint32_t>(spellings_.size()));
  for (const Spelling& spelling : spellings_) {
    Put(body, spelling.first);
    Put(body, spelling.count);
    Put(body, spelling.length);
  }
  graph_.AppendTo(body);

  std::string bytes(kMagic, sizeof kMagic);
  Put(bytes, kOrderMark);
  Put(bytes, kFormat);
  Put<uint64_t>(bytes, listText.size());
  Put<uint64_t>(bytes, Hash(listText));
  Put<uint64_t>(bytes, body.size());
  Put<uint64_t>(bytes, Hash(body));
  return bytes + body;
}

bool CDictionary::ReadCacheBytes(std::string_view bytes, std::size_t listSize, uint64_t listHash) {
  uint32_t order = 0;
  uint32_t format = 0;
  uint64_t list_size = 0;
  uint64_t list_hash = 0;
  uint64_t body_size = 0;
  uint64_t body_hash = 0;
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
  bytes.remove_prefix(sizeof kMagic);
  Take(bytes, order);
  Take(bytes, format);
  Take(bytes, list_size);
  Take(bytes, list_hash);
  Take(bytes, body_size);
  Take(bytes, body_hash);
  if (order != kOrderMark || format != kFormat || list_size != listSize || list_hash != listHash ||
      body_size != bytes.size() || body_hash != Hash(bytes))
    return false;

  // Read into a list of its own, so that a cache found wrong halfway leaves this one empty.
  CDictionary read;
  uint32_t total = 0;
  uint32_t skipped = 0;
  if (!Take(bytes, total) || !Take(bytes, skipped)) return false;
  std::array<uint32_t, kLongest - kShortest + 1> counts{};
  uint64_t sum = 0;
  for (uint32_t& count : counts) {
    if (!Take(bytes, count)) return false;
    sum += count;
  }
  if (sum != total || total > INT32_MAX || skipped > INT32_MAX) return false;
  for (int length = kShortest; length <= kLongest; ++length) {
    const uint64_t size = uint64_t{counts[length - kShortest]} * (length + 1);
    if (size > bytes.size()) return false;
    const std::string_view words = bytes.substr(0, size);
    for (std::size_t at = 0; at < size; at += length + 1)
      if (!IsValidWord(words.substr(at, length)) || words[at + length] != '\0') return false;
    Bucket& bucket = read.BucketOf(length);
    bucket.data.assign(words.begin(), words.end());
    bucket.count = static_cast<int>(counts[length - kShortest]);
    bytes.remove_prefix(size);
  }
  uint32_t spellings = 0;
  if (!Take(bytes, spellings) || bytes.size() / (3 * sizeof(uint32_t)) < spellings) return false;
  read.spellings_.resize(spellings);
  for (Spelling& spelling : read.spellings_) {
    Take(bytes, spelling.first);
    Take(bytes, spelling.count);
    Take(bytes, spelling.length);
    if (spelling.length < kShortest || spelling.length > kLongest || spelling.count == 0) return false;
    if (uint64_t{spelling.first} + spelling.count > counts[spelling.length - kShortest]) return false;
  }
  std::optional<WordGraph> graph = WordGraph::Read(bytes);
  if (!graph || !bytes.empty() || graph->Count() != spellings) return false;

  read.graph_ = std::move(*graph);
  read.total_ = static_cast<int>(total);
  read.skipped_ = static_cast<int>(skipped);
  std::swap(buckets_, read.buckets_);
  std::swap(spellings_, read.spellings_);
  std::swap(graph_, read.graph_);
  total_ = read.total_;
  skipped_ = read.skipped_;
  return true;
}

bool CDictionary::LoadCache(const std::string& path, std::string_view listText) {
  const fs::path list = PathFromUtf8(path);
  const uint64_t list_hash = Hash(listText);
  for (const fs::path& cache : {CacheBeside(list), CacheInUserFolder(list)}) {
    std::string bytes;
    if (cache.empty() || !ReadWholeFile(cache, bytes, {kMostCacheBytes, "a word list cache"})) continue;
    if (ReadCacheBytes(bytes, listText.size(), list_hash)) return true;
  }
  return false;
}

void CDictionary::WriteCache(const std::string& path, std::string_view listText) const {
  const fs::path list = PathFromUtf8(path);
  const std::string bytes = CacheBytes(listText);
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
