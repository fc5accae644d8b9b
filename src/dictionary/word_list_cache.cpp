// The cache of a word list: its words by length and its automaton, ready to use, so that a
// start-up neither parses the list nor builds the graph. It lies beside the list as
// "<list>.wordgraph", or in the user's cache folder when the list's folder cannot be written.
//
// It is a copy that can always be made again, so it is trusted only as far as it is checked: it
// names the size and hash of the list text it was made from, the hash of its own contents, and
// every count and index in it is checked before use. Anything else is read as "no cache". Those
// checks hold against damage, not against a forger, who can copy a list's size and hash into a
// cache of other words: so a cache someone else could have written (another user's file, one
// others may write, a link, or one in a folder others may write) is never read, and a cache is
// never written through a link.
//
// Layout, native byte order (a file from a machine of the other order fails the order mark):
//   "TWGRAPH\n", u32 order mark, u32 format, u64 list size, u64 list hash, u64 body size,
//   u64 body hash, then the body: u32 total, u32 skipped, 14 x u32 word counts (lengths 2..15),
//   the words of each length (length + 1 bytes each, NUL-terminated), the spellings (u32 count,
//   then first, count, length per spelling) and the graph.

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "base/ascii.h"
#include "base/paths.h"
#include "dictionary/word_list.h"
#include "model/text_file.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'T', 'W', 'G', 'R', 'A', 'P', 'H', '\n'};
constexpr uint32_t kOrderMark = 0x01020304;
// 2: a word of flags after the counts, which says whether the list was read from capitals.
constexpr uint32_t kFormat = 2;
constexpr uint32_t kReadFromCapitals = 1;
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
  FileSource(std::FILE* file, uint64_t size) : file_(file), left_(size), state_(XXH3_createState()) {
    XXH3_64bits_reset(state_);
  }
  ~FileSource() override { XXH3_freeState(state_); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  bool Take(void* into, std::size_t bytes) override {
    if (bytes > left_ || std::fread(into, 1, bytes, file_) != bytes) return false;
    XXH3_64bits_update(state_, into, bytes);
    left_ -= bytes;
    return true;
  }
  uint64_t Left() const override { return left_; }
  uint64_t Hash() const { return XXH3_64bits_digest(state_); }

 private:
  std::FILE* file_;
  uint64_t left_;
  XXH3_state_t* state_;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

#ifndef _WIN32
constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

// Whether nobody but this user (and the superuser) can add, replace or remove files in the
// folder. A sticky folder open to all (/tmp) lets others add files but not replace this user's,
// which is enough for a file whose owner is checked too; `allowSticky` says whether it serves.
bool FolderKeptByUser(const fs::path& folder, bool allowSticky) {
  struct stat info;
  if (stat((folder.empty() ? fs::path(".") : folder).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  if (info.st_uid != geteuid() && info.st_uid != 0) return false;
  return (info.st_mode & kWritableByOthers) == 0 || (allowSticky && (info.st_mode & S_ISVTX) != 0);
}
#endif

// Opens the cache for reading when it can only be this user's own: a regular file, not a link,
// owned by the user, written by nobody else, in a folder others cannot replace it in. The checks
// look at the file opened, so it cannot be swapped for another between check and read; a pipe
// planted in its place does not hang the open.
File OpenOwnCache(const fs::path& cache, uintmax_t& size) {
#ifdef _WIN32
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(cache, ec))) return nullptr;
  size = fs::file_size(cache, ec);
  if (ec) return nullptr;
  return File(_wfopen(cache.c_str(), L"rb"));
#else
  if (!FolderKeptByUser(cache.parent_path(), true)) return nullptr;
  const int fd = open(cache.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
      (info.st_mode & kWritableByOthers) != 0) {
    close(fd);
    return nullptr;
  }
  size = static_cast<uintmax_t>(info.st_size);
  std::FILE* file = fdopen(fd, "rb");
  if (!file) close(fd);
  return File(file);
#endif
}

// Only this user may read or write the cache; a group or others with write access to it would
// make it one that is never read.
const SaveOptions kCacheSave = [] {
  SaveOptions options(WriteMode::Binary);
  options.followLink = false;
  options.permissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::others_read;
  return options;
}();

// The user's cache folder, made private if it is new; empty when there is none, or when others
// could write in it (then a cache there could be another user's).
fs::path OwnCacheFolder() {
  const fs::path folder = UserCacheDirectory();
  if (folder.empty()) return {};
  std::error_code ec;
#ifdef _WIN32
  fs::create_directories(folder, ec);
  return ec ? fs::path() : folder;
#else
  // Each missing folder of the way is made for this user alone, as the cache rules ask of
  // ~/.cache too.
  std::vector<fs::path> missing;
  for (fs::path at = folder; !at.empty() && !fs::exists(fs::symlink_status(at, ec)); at = at.parent_path()) {
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) (void)mkdir(it->c_str(), 0700);
  return FolderKeptByUser(folder, false) ? folder : fs::path();
#endif
}

fs::path CacheBeside(const fs::path& list) {
  fs::path cache = list;
  cache += ".wordgraph";
  return cache;
}

// One file per list in the user's cache folder, named after the list and its absolute path.
fs::path CacheInUserFolder(const fs::path& list, const fs::path& folder) {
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
  Put<uint32_t>(body, readFromCapitals_ ? kReadFromCapitals : 0);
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
  uint32_t flags = 0;
  if (!Take(in, total) || !Take(in, skipped) || !Take(in, flags) || (flags & ~kReadFromCapitals) != 0) return false;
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
  readFromCapitals_ = (flags & kReadFromCapitals) != 0;
  return true;
}

bool WordList::LoadCache(const std::string& path, std::size_t listSize, uint64_t listHash) {
  const fs::path list = PathFromUtf8(path);
  for (const fs::path& cache : {CacheBeside(list), CacheInUserFolder(list, UserCacheDirectory())}) {
    if (cache.empty()) continue;
    uintmax_t size = 0;
    const File file = OpenOwnCache(cache, size);
    if (!file || size < kHeaderSize || size > kMostCacheBytes) continue;
    char magic[sizeof kMagic];
    uint32_t order = 0;
    uint32_t format = 0;
    uint64_t storedListSize = 0;
    uint64_t storedListHash = 0;
    uint64_t storedBodySize = 0;
    uint64_t storedBodyHash = 0;
    const auto take = [&file](auto& value) { return std::fread(&value, sizeof value, 1, file.get()) == 1; };
    if (!take(magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || !take(order) || !take(format) ||
        !take(storedListSize) || !take(storedListHash) || !take(storedBodySize) || !take(storedBodyHash))
      continue;
    if (order != kOrderMark || format != kFormat || storedListSize != listSize || storedListHash != listHash ||
        storedBodySize != size - kHeaderSize)
      continue;
    // Read into a list of its own, hashed as it is read: only a body found whole and sound, and
    // hashing right, replaces this list.
    FileSource body(file.get(), storedBodySize);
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

uint64_t WordList::WordsDigest() const {
  XXH3_state_t* state = XXH3_createState();
  XXH3_64bits_reset(state);
  for (const Bucket& bucket : buckets_) XXH3_64bits_update(state, bucket.data.data(), bucket.data.size());
  const uint64_t digest = XXH3_64bits_digest(state);
  XXH3_freeState(state);
  return digest;
}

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
  // Beside the list only where it will be read back: not in a folder others may write.
#ifndef _WIN32
  const bool besideKept = FolderKeptByUser(list.parent_path(), true);
#else
  const bool besideKept = true;
#endif
  if (besideKept && ReplaceFileContents(CacheBeside(list), bytes, nullptr, kCacheSave)) return;
  // A list in a folder the user cannot write (an installed program's) keeps its cache at home.
  const fs::path cache = CacheInUserFolder(list, OwnCacheFolder());
  if (cache.empty()) return;
  // Without a cache the next start builds the graph again; nothing is lost.
  (void)ReplaceFileContents(cache, bytes, nullptr, kCacheSave);
}

}  // namespace tw
