#include "dictionary/word_graph.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "base/ascii.h"
#include "base/paths.h"
#include "dictionary/word_list.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The rank a path spells, or -1 when the text is not a path to a word end.
long RankOf(const WordGraph& graph, std::string_view spelling) {
  WordGraph::Node node = graph.Root();
  long rank = 0;
  for (char c : spelling) {
    const int letter = c - 'a';
    if (!(graph.Letters(node) & (1u << letter))) return -1;
    rank += graph.RankStep(node, letter);
    node = graph.Child(node, letter);
  }
  return graph.Ends(node) ? rank : -1;
}

TEST(WordGraph, HoldsExactlyItsSpellingsEachAtItsRank) {
  const std::vector<std::string_view> spellings = {"at", "ats", "bat", "bats", "cat", "cats", "rat", "rats", "zz"};
  const WordGraph graph = WordGraph::Build(spellings);
  EXPECT_EQ(graph.Count(), spellings.size());
  for (std::size_t i = 0; i < spellings.size(); ++i) {
    EXPECT_TRUE(graph.Contains(spellings[i])) << spellings[i];
    EXPECT_EQ(RankOf(graph, spellings[i]), static_cast<long>(i)) << spellings[i];
  }
  for (const char* other : {"a", "b", "ba", "batss", "ca", "z", "zzz", "", "dog"})
    EXPECT_FALSE(graph.Contains(other)) << other;
  // Minimal: the root; one node after b, c or r; one after a, ba, ca or ra; one where at, bat,
  // cat and rat end; one after z; one where every other word ends.
  EXPECT_EQ(graph.NodeCount(), 6u);

  const WordGraph empty = WordGraph::Build({});
  EXPECT_EQ(empty.Count(), 0u);
  EXPECT_FALSE(empty.Contains("at"));
}

// The graph as bytes, with the three arrays (masks, first edges, targets) each behind its size.
std::string GraphBytes(const std::vector<uint32_t>& masks, const std::vector<uint32_t>& first,
                       const std::vector<uint32_t>& targets) {
  std::string bytes;
  for (const auto* words : {&masks, &first, &targets}) {
    const auto size = static_cast<uint32_t>(words->size());
    bytes.append(reinterpret_cast<const char*>(&size), sizeof size);
    bytes.append(reinterpret_cast<const char*>(words->data()), words->size() * sizeof(uint32_t));
  }
  return bytes;
}

TEST(WordGraph, ReadsBackWhatItWroteAndRefusesAnyGraphThatCouldMisleadIt) {
  const WordGraph graph = WordGraph::Build({"ab", "abc", "b"});
  std::string bytes;
  graph.AppendTo(bytes);
  std::string_view in = bytes;
  const std::optional<WordGraph> read = WordGraph::Read(in);
  ASSERT_TRUE(read);
  EXPECT_TRUE(in.empty());
  EXPECT_EQ(read->Count(), 3u);
  EXPECT_EQ(RankOf(*read, "abc"), 1);

  constexpr uint32_t kEnds = WordGraph::kWordEnds;
  constexpr uint32_t kA = 1;
  const struct {
    const char* name;
    std::string bytes;
  } bad[] = {
      {"a child that is not below its parent (a cycle)", GraphBytes({kEnds | kA}, {0}, {0})},
      {"a child past the last node", GraphBytes({kEnds, kA}, {0, 0}, {7})},
      {"edges past the last edge", GraphBytes({kEnds, kA | 2}, {0, 0}, {0})},
      {"a flag no node has", GraphBytes({kEnds | (1u << 28)}, {0}, {})},
      {"no node at all", GraphBytes({}, {}, {})},
      {"fewer first edges than nodes", GraphBytes({kEnds, kA}, {0}, {0})},
      {"cut short", bytes.substr(0, bytes.size() - 1)},
  };
  for (const auto& c : bad) {
    std::string_view badIn = c.bytes;
    EXPECT_FALSE(WordGraph::Read(badIn)) << c.name;
  }
}

TEST(DictionaryGraph, GroupsTheEntriesOfASpellingWhateverTheirCase) {
  WordList dictionary;
  dictionary.LoadText("cat\nCat\nact\ncat\nzebra\nCAT\n");
  const WordGraph& graph = dictionary.Graph();
  ASSERT_EQ(graph.Count(), 3u);  // act, cat, zebra
  const WordList::Spelling& cat = dictionary.SpellingOfRank(static_cast<uint32_t>(RankOf(graph, "cat")));
  EXPECT_EQ(cat.length, 3u);
  ASSERT_EQ(cat.count, 4u);
  const WordList::Words words = dictionary.WordsOfLength(3);
  std::vector<std::string> entries;
  for (uint32_t i = cat.first; i < cat.first + cat.count; ++i) entries.emplace_back(words[static_cast<int>(i)]);
  EXPECT_EQ(entries, (std::vector<std::string>{"cat", "Cat", "cat", "CAT"}));

  // Edits reach the graph as soon as they are applied.
  ASSERT_EQ(dictionary.StageAddition("dog"), WordList::EditOutcome::Staged);
  ASSERT_EQ(dictionary.StageRemoval("zebra"), WordList::EditOutcome::Staged);
  dictionary.ApplyPendingEdits();
  EXPECT_TRUE(dictionary.Graph().Contains("dog"));
  EXPECT_FALSE(dictionary.Graph().Contains("zebra"));
}

class WordListCache : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tw-cache-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "lists");
    list_ = dir_ / "lists" / "words.txt";
    Write(list_, "cat\nact\nzebra\nCat\nnot a word\n");
    // The user's cache folder is the test's own.
    const char* old = std::getenv("XDG_CACHE_HOME");
    oldCache_ = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
  }
  void TearDown() override {
    if (oldCache_) setenv("XDG_CACHE_HOME", oldCache_->c_str(), 1);
    else unsetenv("XDG_CACHE_HOME");
    fs::remove_all(dir_);
  }
  static void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path Beside() const { return fs::path(list_) += ".wordgraph"; }

  // Loads the list and checks it holds what the file says, however it was loaded.
  void ExpectLoaded(WordList& dictionary, bool fromCache, const std::vector<std::string>& threes) {
    ASSERT_TRUE(dictionary.LoadFrom(PathToUtf8(list_)));
    EXPECT_EQ(dictionary.FromCache(), fromCache);
    std::vector<std::string> got;
    for (int i = 0; i < dictionary.WordsOfLength(3).size(); ++i) got.emplace_back(dictionary.WordsOfLength(3)[i]);
    EXPECT_EQ(got, threes);
    EXPECT_EQ(dictionary.Skipped(), 1);
    for (const std::string& word : threes) EXPECT_TRUE(dictionary.Graph().Contains(AsciiLower(word))) << word;
    EXPECT_TRUE(dictionary.Graph().Contains("zebra"));
  }

  fs::path dir_;
  fs::path list_;
  std::optional<std::string> oldCache_;
};

TEST_F(WordListCache, IsMadeOnceAndReadWhileTheListIsUnchanged) {
  WordList first;
  ExpectLoaded(first, false, {"act", "cat", "Cat"});
  ASSERT_TRUE(fs::exists(Beside()));
  WordList second;
  ExpectLoaded(second, true, {"act", "cat", "Cat"});

  // A changed list of the very same size is told apart by its hash.
  Write(list_, "cat\nact\nzebra\nCut\nnot a word\n");
  ExpectLoaded(second, false, {"act", "cat", "Cut"});
  ExpectLoaded(second, true, {"act", "cat", "Cut"});
}

TEST_F(WordListCache, ADamagedCacheIsNeverTrustedAndIsMadeAgain) {
  WordList dictionary;
  ExpectLoaded(dictionary, false, {"act", "cat", "Cat"});
  const std::string good = Read(Beside());
  const std::size_t header = 48;
  const struct {
    const char* name;
    std::string bytes;
  } damaged[] = {
      {"empty", ""},
      {"cut in the header", good.substr(0, 20)},
      {"cut in the body", good.substr(0, good.size() - 5)},
      {"one byte more", good + "x"},
      {"a byte of the body changed", [&] {
         std::string b = good;
         b[header + 70] ^= 0x20;
         return b;
       }()},
      {"the list size changed", [&] {
         std::string b = good;
         b[16] ^= 1;
         return b;
       }()},
      {"another format", [&] {
         std::string b = good;
         b[12] = 9;
         return b;
       }()},
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.name);
    Write(Beside(), c.bytes);
    ExpectLoaded(dictionary, false, {"act", "cat", "Cat"});
    EXPECT_EQ(Read(Beside()), good);
  }
}

TEST_F(WordListCache, GoesToTheUserCacheFolderWhenTheListsFolderTakesNone) {
  // A folder where the cache file should be stands for a place that cannot be written (which a
  // read-only folder is not, for the superuser the tests may run as).
  fs::create_directory(Beside());
  WordList dictionary;
  ExpectLoaded(dictionary, false, {"act", "cat", "Cat"});
  ASSERT_TRUE(fs::exists(dir_ / "cache" / "tilewright"));
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir_ / "cache" / "tilewright")) {
    ++files;
    EXPECT_TRUE(entry.path().filename().string().starts_with("words.txt-")) << entry.path();
  }
  EXPECT_EQ(files, 1);
  ExpectLoaded(dictionary, true, {"act", "cat", "Cat"});
}

// A cache's checks hold against damage, not against a forger: a cache made from other words with
// the list's size and hash copied into its header passes them. So a cache that someone else could
// have written is never read, however sound it looks.
TEST_F(WordListCache, ACacheSomeoneElseCouldHaveWrittenIsNeverRead) {
  // A cache of other words, its header naming this list.
  const fs::path otherList = dir_ / "lists" / "other.txt";
  Write(otherList, "dog\nemu\nzebra\n");
  WordList other;
  ASSERT_TRUE(other.LoadFrom(PathToUtf8(otherList)));
  WordList dictionary;
  ExpectLoaded(dictionary, false, {"act", "cat", "Cat"});
  const std::string real = Read(Beside());
  std::string forged = Read(fs::path(otherList) += ".wordgraph");
  ASSERT_GE(forged.size(), 32u);
  forged.replace(16, 16, real.substr(16, 16));  // the list's size and hash

  struct Case {
    const char* name;
    std::function<void(const fs::path& cache)> spoil;
    std::function<void()> undo;
  };
  const fs::path lists = dir_ / "lists";
  const Case cases[] = {
      {"owned by another user", [](const fs::path& cache) { ASSERT_EQ(chown(cache.c_str(), 12345, 12345), 0); }, [] {}},
      {"writable by the group", [](const fs::path& cache) { ASSERT_EQ(chmod(cache.c_str(), 0664), 0); }, [] {}},
      {"writable by all", [](const fs::path& cache) { ASSERT_EQ(chmod(cache.c_str(), 0646), 0); }, [] {}},
      {"in a folder others may write", [&](const fs::path&) { ASSERT_EQ(chmod(lists.c_str(), 0777), 0); },
       [&] { ASSERT_EQ(chmod(lists.c_str(), 0755), 0); }},
      {"in a folder of another user", [&](const fs::path&) { ASSERT_EQ(chown(lists.c_str(), 12345, 12345), 0); },
       [&] { ASSERT_EQ(chown(lists.c_str(), geteuid(), getegid()), 0); }},
  };
  const bool superuser = geteuid() == 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!superuser && std::string(c.name).find("another user") != std::string::npos) continue;
    fs::remove(Beside());
    fs::remove_all(dir_ / "cache");  // where a refused cache's real one goes
    Write(Beside(), forged);
    ASSERT_EQ(chmod(Beside().c_str(), 0644), 0);
    c.spoil(Beside());
    WordList reader;
    ExpectLoaded(reader, false, {"act", "cat", "Cat"});
    EXPECT_FALSE(reader.Graph().Contains("dog"));
    c.undo();
  }
  // The forged cache as this user's own file is believed, as any sound cache is: the cases above
  // are told apart by who could have written the file alone.
  fs::remove_all(dir_ / "cache");
  Write(Beside(), forged);
  WordList believed;
  ASSERT_TRUE(believed.LoadFrom(PathToUtf8(list_)));
  EXPECT_TRUE(believed.Graph().Contains("dog"));
}

// Another user who may write the list's folder (a shared one) or the user's cache folder could
// plant a link where the cache goes, and have the next load write over whatever it points to.
TEST_F(WordListCache, IsNeverWrittenThroughALinkNorInACacheFolderOthersMayWrite) {
  const fs::path precious = dir_ / "precious";
  Write(precious, "the user's own file\n");
  fs::create_symlink(precious, Beside());
  WordList dictionary;
  ExpectLoaded(dictionary, false, {"act", "cat", "Cat"});
  EXPECT_EQ(Read(precious), "the user's own file\n");
  // The link itself was replaced by the cache, which is then read.
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(Beside())));
  ExpectLoaded(dictionary, true, {"act", "cat", "Cat"});

  // A list whose folder takes no cache: the user's cache folder is made for the user alone.
  fs::remove(Beside());
  fs::create_directory(Beside());
  ExpectLoaded(dictionary, false, {"act", "cat", "Cat"});
  const fs::path folder = dir_ / "cache" / "tilewright";
  EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
  ExpectLoaded(dictionary, true, {"act", "cat", "Cat"});

  // A cache folder others may write is neither read nor written, nor anything a link there leads to.
  fs::remove_all(folder);
  fs::create_directory(folder);
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  ExpectLoaded(dictionary, false, {"act", "cat", "Cat"});
  EXPECT_TRUE(fs::is_empty(folder));
  ExpectLoaded(dictionary, false, {"act", "cat", "Cat"});
}

// A list from a pipe can be read once only: it is read whole, as there can be no cache of it (a
// second read, after hashing it, would wait for a writer that is gone).
TEST_F(WordListCache, AListFromAPipeIsReadWhole) {
  const fs::path pipe = dir_ / "lists" / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::thread writer([&pipe] { std::ofstream(pipe, std::ios::binary) << "cat\nact\nzebra\n"; });
  WordList dictionary;
  const bool loaded = dictionary.LoadFrom(PathToUtf8(pipe));
  writer.join();
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(dictionary.FromCache());
  EXPECT_EQ(dictionary.Total(), 3);
  EXPECT_TRUE(dictionary.Graph().Contains("zebra"));
}

// A pipe that nothing writes to is no list, and is said to be none at once: the program does not
// wait for a writer that may never come.
TEST_F(WordListCache, APipeNobodyWritesToIsNoListAndIsNotWaitedFor) {
  const fs::path pipe = dir_ / "lists" / "silent";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  WordList dictionary;
  dictionary.LoadFrom(PathToUtf8(pipe));
  EXPECT_EQ(dictionary.Total(), 0);
  EXPECT_FALSE(dictionary.HoldsWordList());
}

TEST_F(WordListCache, ASavedListGetsItsCacheAtOnce) {
  WordList dictionary;
  ExpectLoaded(dictionary, false, {"act", "cat", "Cat"});
  ASSERT_EQ(dictionary.StageAddition("dog"), WordList::EditOutcome::Staged);
  dictionary.ApplyPendingEdits();
  ASSERT_TRUE(dictionary.Save());
  WordList reloaded;
  ASSERT_TRUE(reloaded.LoadFrom(PathToUtf8(list_)));
  EXPECT_TRUE(reloaded.FromCache());
  EXPECT_TRUE(reloaded.Graph().Contains("dog"));
  EXPECT_EQ(reloaded.Skipped(), 0);
}

}  // namespace
}  // namespace tw
