/*
 * Checks how CDictionary loads word lists from files and from text, sorts them into per-length
 * buckets, looks words up, saves them, applies pending edits and reports busy states, plus the
 * shape of the default word list. Tests that touch files use the DictionaryFiles fixture, which
 * gives each test a fresh temporary folder. Results are read back through AllWords, which flattens
 * one bucket into a vector. Comparing that vector with an expected one checks both which words are
 * kept and their order.
 */
#include "dictionary/dictionary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/text_file.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

const std::string kData = TW_TEST_DATA;

// Copies the bucket for one length by index, so an expected vector checks the bucket's content and
// its sort order together.
std::vector<std::string> AllWords(const CDictionary& dictionary, int length) {
  std::vector<std::string> words;
  const CDictionary::Words bucket = dictionary.WordsOfLength(length);
  for (int i = 0; i < bucket.size(); ++i) words.emplace_back(bucket[i]);
  return words;
}

// Reads in binary mode so line ends are compared byte for byte. A file that cannot be opened
// yields an empty string, which the default-list test turns into a failure.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class DictionaryFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test so tests never share files. remove_all first
    // clears anything left by a run that stopped before TearDown.
    dir_ = fs::temp_directory_path() /
           ("tw-dictionary-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Returns the path as UTF-8, the form LoadFrom and SetFileName take.
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return PathToUtf8(path);
  }
  fs::path dir_;
};

TEST(Dictionary, KeepsOnlyWordsOfTwoToFifteenLetters) {
  CDictionary dictionary;
  ASSERT_TRUE(dictionary.LoadFrom(kData + "/wordlists/five-lines.txt"));
  EXPECT_EQ(dictionary.Total(), 2);
  EXPECT_EQ(AllWords(dictionary, 3), std::vector<std::string>{"cat"});
  EXPECT_EQ(AllWords(dictionary, 6), std::vector<std::string>{"zebras"});

  // Of these lines only "abcdefghijklmno" (15 letters) and "ab" survive. The 16-letter word, the
  // empty and blank lines, "ab1" and "café" are dropped. A Total of 2 rather than 4 shows LoadText
  // replaces the file's words.
  dictionary.LoadText("abcdefghijklmno\nabcdefghijklmnop\nab\n\n  \nab1\ncafé\n");
  EXPECT_EQ(dictionary.Total(), 2);
  EXPECT_EQ(AllWords(dictionary, 15), std::vector<std::string>{"abcdefghijklmno"});
}

TEST(Dictionary, SortsEveryBucketAndLooksUpCaseInsensitively) {
  CDictionary dictionary;
  ASSERT_TRUE(dictionary.LoadFrom(kData + "/wordlists/reverse-crlf.txt"));  // CR LF, no final line end
  EXPECT_EQ(dictionary.Total(), 5);
  EXPECT_EQ(AllWords(dictionary, 3), (std::vector<std::string>{"ant", "bee", "yak"}));
  for (const char* word : {"ant", "ANT", "Yak", "zebra", "ox"}) EXPECT_TRUE(dictionary.Lookup(word)) << word;
  for (const char* word : {"a", "an", "antz", "zebras", "abcdefghijklmnop", ""}) EXPECT_FALSE(dictionary.Lookup(word)) << word;
}

// Buckets sort case-insensitively, so "bac" precedes "BAD" and "Cab" comes last. Lowercase lookups
// still find the uppercase entries.
TEST(Dictionary, CaseInsensitiveOrderKeepsUppercaseWordsFindable) {
  CDictionary dictionary;
  dictionary.LoadText("Cab\nabc\nBAD\nbac\n");
  EXPECT_EQ(AllWords(dictionary, 3), (std::vector<std::string>{"abc", "bac", "BAD", "Cab"}));
  for (const char* word : {"cab", "bad", "ABC"}) EXPECT_TRUE(dictionary.Lookup(word)) << word;
}

TEST(Dictionary, IsValidWord) {
  for (const char* word : {"ab", "ZZ", "abcdefghijklmno"}) EXPECT_TRUE(CDictionary::IsValidWord(word)) << word;
  for (const char* word : {"a", "", "abcdefghijklmnop", "a b", "x-ray", "a1"})
    EXPECT_FALSE(CDictionary::IsValidWord(word)) << word;
}

// The 99 q's form a piece longer than 15 letters and are dropped, leaving only "tail", hence a
// Total of 1.
TEST(Dictionary, AnOverlongLineIsReadInPiecesOf99Characters) {
  CDictionary dictionary;
  // 99 letters, then "tail": the second piece is a word of its own.
  dictionary.LoadText(std::string(99, 'q') + "tail\n");
  EXPECT_EQ(dictionary.Total(), 1);
  EXPECT_TRUE(dictionary.Lookup("tail"));
}

// Load falls back to DefaultPath and records it as the file name. LoadFrom does not fall back: it
// stays empty and names the missing file in its error.
TEST_F(DictionaryFiles, AMissingFileFallsBackToTheDefaultList) {
  CDictionary dictionary;
  dictionary.SetFileName(PathToUtf8(dir_ / "missing.dic"));
  // The default list sits beside the test program, as it sits beside the real one.
  EXPECT_TRUE(dictionary.Load());
  EXPECT_EQ(dictionary.FileName(), CDictionary::DefaultPath());
  EXPECT_GT(dictionary.Total(), 200000);
  EXPECT_TRUE(dictionary.Lookup("quixotic"));

  CDictionary strict;
  std::string error;
  EXPECT_FALSE(strict.LoadFrom(PathToUtf8(dir_ / "missing.dic"), &error));
  EXPECT_EQ(strict.Total(), 0);
  EXPECT_NE(error.find("missing.dic"), std::string::npos) << error;
}

TEST_F(DictionaryFiles, ALoadReplacesTheWholeContent) {
  CDictionary dictionary;
  ASSERT_TRUE(dictionary.LoadFrom(Write("one.dic", "cat\ndog\n")));
  ASSERT_TRUE(dictionary.LoadFrom(Write("two.dic", "emu\n")));
  EXPECT_EQ(dictionary.Total(), 1);
  EXPECT_FALSE(dictionary.Lookup("cat"));
}

// Save writes back to the loaded file, merging all lengths in case-insensitive order. The
// byte-exact comparison expects LF line ends and runs only off Windows.
TEST_F(DictionaryFiles, SaveWritesAllLengthsTogetherInOrder) {
  CDictionary dictionary;
  ASSERT_TRUE(dictionary.LoadFrom(Write("list.dic", "abc\nabandon\nzz\nab\nAbbey\n")));
  ASSERT_TRUE(dictionary.Save());
#ifndef _WIN32
  EXPECT_EQ(ReadBytes(dir_ / "list.dic"), "ab\nabandon\nAbbey\nabc\nzz\n");
#endif
  CDictionary again;
  ASSERT_TRUE(again.LoadFrom(PathToUtf8(dir_ / "list.dic")));
  EXPECT_EQ(again.Total(), 5);
}

// After a failed save the file name is kept and the default list's size is unchanged.
TEST_F(DictionaryFiles, AFailedSaveReportsFailureAndTouchesNoOtherFile) {
  CDictionary dictionary;
  dictionary.LoadText("cat\n");
  dictionary.SetFileName(PathToUtf8(dir_ / "no-such-folder" / "list.dic"));
  std::string error;
  const auto before = fs::file_size(PathFromUtf8(CDictionary::DefaultPath()));
  EXPECT_FALSE(dictionary.Save(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(dictionary.FileName(), PathToUtf8(dir_ / "no-such-folder" / "list.dic"));
  EXPECT_EQ(fs::file_size(PathFromUtf8(CDictionary::DefaultPath())), before);
}

// Counts are per length: length 3 has "emu" added and "dog" removed, and length 4 has "gnus"
// added.
TEST(DictionaryEdits, PendingListsTrackAdditionsAndRemovals) {
  CDictionary dictionary;
  dictionary.LoadText("cat\ndog\n");
  dictionary.AddPendingAddition("emu");
  dictionary.AddPendingAddition("gnus");
  dictionary.AddPendingRemoval("dog");
  EXPECT_EQ(dictionary.IndexInPendingAdditions("gnus"), 1);
  EXPECT_EQ(dictionary.IndexInPendingAdditions("GNUS"), -1);  // exact comparison
  EXPECT_EQ(dictionary.IndexInPendingRemovals("dog"), 0);
  EXPECT_EQ(dictionary.CountPending(3).additions, 1);
  EXPECT_EQ(dictionary.CountPending(3).removals, 1);
  EXPECT_EQ(dictionary.CountPending(4).additions, 1);
  // Lookups see only applied edits.
  EXPECT_FALSE(dictionary.Lookup("emu"));
  EXPECT_TRUE(dictionary.Lookup("dog"));

  dictionary.RemovePendingEntry(CDictionary::PendingList::Additions, 0);
  EXPECT_EQ(dictionary.PendingAdditions(), std::vector<std::string>{"gnus"});
  dictionary.ClearPending();
  EXPECT_TRUE(dictionary.PendingAdditions().empty());
  EXPECT_TRUE(dictionary.PendingRemovals().empty());
}

// Trace: removing "cat" once leaves cat, dog, yak; adding "ant" gives four three-letter words;
// "zebra" fills length 5, so the Total is 5.
TEST(DictionaryEdits, ApplyingMergesSortsAndEmptiesThePendingLists) {
  CDictionary dictionary;
  dictionary.LoadText("cat\ncat\ndog\nyak\n");
  dictionary.AddPendingRemoval("cat");   // one removal drops one of the two entries
  dictionary.AddPendingRemoval("YAK");   // exact comparison: removes nothing
  dictionary.AddPendingAddition("ant");
  dictionary.AddPendingAddition("zebra");
  dictionary.AddPendingAddition("x");    // not a length a bucket holds: discarded
  dictionary.ApplyPendingEdits();
  EXPECT_EQ(AllWords(dictionary, 3), (std::vector<std::string>{"ant", "cat", "dog", "yak"}));
  EXPECT_EQ(AllWords(dictionary, 5), std::vector<std::string>{"zebra"});
  EXPECT_EQ(dictionary.Total(), 5);
  EXPECT_TRUE(dictionary.PendingAdditions().empty());
  EXPECT_TRUE(dictionary.PendingRemovals().empty());
  EXPECT_TRUE(dictionary.Lookup("zebra"));
}

// Each of LoadText and ApplyPendingEdits reports busy, then not busy, giving two true/false pairs.
TEST(DictionaryEdits, LongOperationsAnnounceThemselves) {
  CDictionary dictionary;
  std::vector<bool> states;
  dictionary.SetBusyHandler([&states](bool busy) { states.push_back(busy); });
  dictionary.LoadText("cat\n");
  dictionary.ApplyPendingEdits();
  EXPECT_EQ(states, (std::vector<bool>{true, false, true, false}));
}

// Every line must end in a line feed, be a valid lowercase word and sort strictly after the one
// before it. Loading must then keep every line, so Total equals the line count.
TEST(DefaultWordList, IsLowercaseSortedAndComplete) {
  const std::string text = ReadBytes(CDictionary::DefaultPath());
  ASSERT_FALSE(text.empty()) << CDictionary::DefaultPath();
  std::string previous;
  std::size_t lines = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    ASSERT_NE(end, std::string::npos) << "last line has no line end";
    const std::string word = text.substr(start, end - start);
    ASSERT_TRUE(CDictionary::IsValidWord(word)) << word;
    ASSERT_EQ(word.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << word;
    // A strict comparison also rejects duplicate lines.
    ASSERT_LT(previous, word);
    previous = word;
    ++lines;
    start = end + 1;
  }
  EXPECT_EQ(lines, 267751u);
  CDictionary dictionary;
  ASSERT_TRUE(dictionary.LoadFrom(CDictionary::DefaultPath()));
  EXPECT_EQ(dictionary.Total(), 267751);
}

}  // namespace
}  // namespace tw
