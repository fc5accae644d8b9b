/*
 * Tests for WordList: which lines of a list become words, how each length's bucket is sorted and
 * searched, how staged edits are applied, saved and merged with another save, and how RefusedWords
 * keeps its file. Each test builds a fresh WordList and fills it through LoadText, LoadFrom or
 * Load, then checks Total, Skipped and the buckets read back through AllWords. Edits follow one
 * order throughout: StageAddition or StageRemoval, then ApplyPendingEdits, then Save. Tests that
 * need files use the WordListFiles fixture, which gives each test its own empty folder. Three
 * parameterised suites cover the skipped-line count, the editor's staging rules and WillContain.
 */
#include "dictionary/refused_words.h"
#include "dictionary/word_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "base/paths.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// TW_TEST_DATA must expand to something a std::string can be built from. The tests append
// "/wordlists/<name>" to it, so it names the folder that holds the sample lists.
const std::string kData = TW_TEST_DATA;

// Copies one length's bucket out in the bucket's own order, so a comparison with an expected
// vector checks the sort order as well as the contents. A bucket with no words gives an empty
// vector.
std::vector<std::string> AllWords(const WordList& dictionary, int length) {
  std::vector<std::string> words;
  const WordList::Words bucket = dictionary.WordsOfLength(length);
  for (int i = 0; i < bucket.size(); ++i) words.emplace_back(bucket[i]);
  return words;
}

// Opens in binary mode so that CR LF line ends reach the test unchanged. A file that cannot be
// opened gives an empty string, which is why the default-list test asserts the text is not empty
// before reading it.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets a folder of its own under the temporary folder, named after the test, so tests
// never see one another's files.
class WordListFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tw-dictionary-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears anything left by an earlier run that ended before TearDown could remove it.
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

// The sample file yields two words, cat and zebras; the lines that are too short, hold a space or
// hold a hyphen are dropped.
TEST(WordList, KeepsOnlyWordsOfTwoToFifteenLetters) {
  WordList dictionary;
  ASSERT_TRUE(dictionary.LoadFrom(kData + "/wordlists/five-lines.txt"));
  EXPECT_EQ(dictionary.Total(), 2);
  EXPECT_EQ(AllWords(dictionary, 3), std::vector<std::string>{"cat"});
  EXPECT_EQ(AllWords(dictionary, 6), std::vector<std::string>{"zebras"});

  // The 15-letter line is kept and the 16-letter one is not, and "ab" is the shortest length kept.
  // Total is 2, not 4, so a load replaces what the earlier load read.
  dictionary.LoadText("abcdefghijklmno\nabcdefghijklmnop\nab\n\n  \nab1\ncafé\n");
  EXPECT_EQ(dictionary.Total(), 2);
  EXPECT_EQ(AllWords(dictionary, 15), std::vector<std::string>{"abcdefghijklmno"});
}

// Lookup ignores case but not length: "zebra" is found while "zebras" is not.
TEST(WordList, SortsEveryBucketAndLooksUpCaseInsensitively) {
  WordList dictionary;
  ASSERT_TRUE(dictionary.LoadFrom(kData + "/wordlists/reverse-crlf.txt"));  // CR LF, no final line end
  EXPECT_EQ(dictionary.Total(), 5);
  EXPECT_EQ(AllWords(dictionary, 3), (std::vector<std::string>{"ant", "bee", "yak"}));
  for (const char* word : {"ant", "ANT", "Yak", "zebra", "ox"}) EXPECT_TRUE(dictionary.Lookup(word)) << word;
  for (const char* word : {"a", "an", "antz", "zebras", "abcdefghijklmnop", ""}) EXPECT_FALSE(dictionary.Lookup(word)) << word;
}

// The expected order comes from comparing the letters in lower case. In plain byte order, "BAD"
// and "Cab" would come before "abc", because ASCII capitals sort below lower case.
TEST(WordList, CaseInsensitiveOrderKeepsUppercaseWordsFindable) {
  WordList dictionary;
  dictionary.LoadText("Cab\nabc\nBAD\nbac\n");
  EXPECT_EQ(AllWords(dictionary, 3), (std::vector<std::string>{"abc", "bac", "BAD", "Cab"}));
  for (const char* word : {"cab", "bad", "ABC"}) EXPECT_TRUE(dictionary.Lookup(word)) << word;
}

// Most published lists are in capitals; the search compares letters exactly, so such a list
// would give no plays. A list in capitals alone is taken in lower case; in a mixed one capitals
// mark entries that are never played, and they are counted.
TEST(WordList, AListInCapitalsAloneIsReadInLowerCase) {
  // The expected results for each text: whether it was taken as capitals alone, its three-letter
  // bucket, and how many entries hold capitals.
  struct Case {
    const char* name;
    const char* text;
    bool readFromCapitals;
    std::vector<std::string> threes;
    int withCapitals;
  };
  // "QI" lands in the two-letter bucket, not in threes. "x-ray" is skipped rather than counted as
  // lower case, so the second list still counts as capitals alone. In "mixed", Paris and DOG are
  // the two entries with capitals; only DOG is three letters, and it stays in capitals.
  const Case cases[] = {
      {"capitals", "CAT\nDOG\nQI\n", true, {"cat", "dog"}, 0},
      {"capitals and no words", "CAT\nx-ray\n", true, {"cat"}, 0},
      {"lower case", "cat\ndog\n", false, {"cat", "dog"}, 0},
      {"mixed", "cat\nParis\nDOG\n", false, {"cat", "DOG"}, 2},
      {"empty", "", false, {}, 0},
  };
  for (const Case& c : cases) {
    WordList dictionary;
    dictionary.LoadText(c.text);
    EXPECT_EQ(dictionary.ReadFromCapitals(), c.readFromCapitals) << c.name;
    EXPECT_EQ(AllWords(dictionary, 3), c.threes) << c.name;
    EXPECT_EQ(dictionary.EntriesWithCapitals(), c.withCapitals) << c.name;
  }
}

// A word is 2 to 15 ASCII letters of either case; a space, hyphen, digit or missing letter refuses
// it.
TEST(WordList, IsValidWord) {
  for (const char* word : {"ab", "ZZ", "abcdefghijklmno"}) EXPECT_TRUE(WordList::IsValidWord(word)) << word;
  for (const char* word : {"a", "", "abcdefghijklmnop", "a b", "x-ray", "a1"})
    EXPECT_FALSE(WordList::IsValidWord(word)) << word;
}

// The byte order mark is dropped, and the CR before each LF is not part of a word, so nothing is
// skipped.
TEST(WordList, AByteOrderMarkIsNoPartOfTheFirstWord) {
  WordList dictionary;
  dictionary.LoadText("\xEF\xBB\xBF" "cat\r\ndog\r\n");
  EXPECT_EQ(dictionary.Total(), 2);
  EXPECT_TRUE(dictionary.Lookup("cat"));
  EXPECT_EQ(dictionary.Skipped(), 0);
  // Only at the very start: elsewhere it is no letter.
  dictionary.LoadText("cat\n\xEF\xBB\xBF" "dog\n");
  // The mark in the middle makes that line a skipped line, not the word "dog".
  EXPECT_FALSE(dictionary.Lookup("dog"));
  EXPECT_EQ(dictionary.Skipped(), 1);
}

// The expected Total, Skipped count and HoldsWordList result for one text.
struct SkippedCase {
  const char* name;
  std::string text;
  int words;
  int skipped;
  bool holdsWordList;
};

class WordListSkipped : public ::testing::TestWithParam<SkippedCase> {};

// The cases fix the verdict: two words against two skipped lines hold a list, two words against
// three do not, and a text with no words never does.
TEST_P(WordListSkipped, CountsTheLinesThatAreNotWords) {
  const SkippedCase& c = GetParam();
  WordList dictionary;
  dictionary.LoadText(c.text);
  EXPECT_EQ(dictionary.Total(), c.words);
  EXPECT_EQ(dictionary.Skipped(), c.skipped);
  EXPECT_EQ(dictionary.HoldsWordList(), c.holdsWordList);
}

// The name lambda names each case after its name field, and the empty first argument leaves no
// prefix. AProgram's text is built with an explicit length of 17, so the NUL bytes inside it stay
// part of the text instead of ending it.
INSTANTIATE_TEST_SUITE_P(
    , WordListSkipped,
    ::testing::Values(
        // Empty lines are no loss; a line of spaces is.
        SkippedCase{"WordsAndEmptyLines", "cat\r\n\r\ndog\n\n", 2, 0, true},
        SkippedCase{"FiveLines", "cat\na\nzebras\nhello world\nx-ray\n", 2, 3, false},
        SkippedCase{"AsManySkippedAsWords", "cat\nx-ray\n  \nemu\n", 2, 2, true},
        // 200 letters are read as pieces of 99, 99 and 2: the last is a word, the line counts once.
        SkippedCase{"AnOverlongLineCountsOnce", std::string(200, 'q') + "\ncat\n", 2, 1, true},
        SkippedCase{"ATextDocument", "Dear Sam,\nthe tiles came today.\nThanks\n", 1, 2, false},
        SkippedCase{"AProgram", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\n\x03\0>\0\x01\0", 17), 0, 2, false},
        SkippedCase{"AnEmptyFile", "", 0, 0, false}),
    [](const ::testing::TestParamInfo<SkippedCase>& info) { return std::string(info.param.name); });

TEST(WordList, AnOverlongLineIsReadInPiecesOf99Characters) {
  WordList dictionary;
  // 99 letters, then "tail": the second piece is a word of its own.
  dictionary.LoadText(std::string(99, 'q') + "tail\n");
  // The first piece, 99 letters, is longer than 15 and is no word, so Total is 1.
  EXPECT_EQ(dictionary.Total(), 1);
  EXPECT_TRUE(dictionary.Lookup("tail"));
}

// Load falls back when the configured file is missing, and FileName then names the default list,
// not the missing one.
TEST_F(WordListFiles, AMissingFileFallsBackToTheDefaultList) {
  WordList dictionary;
  dictionary.SetFileName(PathToUtf8(dir_ / "missing.dic"));
  // The default list sits beside the test program, as it sits beside the real one.
  EXPECT_TRUE(dictionary.Load());
  EXPECT_EQ(dictionary.FileName(), WordList::DefaultPath());
  EXPECT_GT(dictionary.Total(), 200000);
  EXPECT_TRUE(dictionary.Lookup("quixotic"));

  // LoadFrom does not fall back: it fails, leaves the list empty and names the file in its error.
  WordList strict;
  std::string error;
  EXPECT_FALSE(strict.LoadFrom(PathToUtf8(dir_ / "missing.dic"), &error));
  EXPECT_EQ(strict.Total(), 0);
  EXPECT_NE(error.find("missing.dic"), std::string::npos) << error;
}

// The letter holds no word list, so Load falls back. Skipped is then 0, the default list's count,
// not the two lines the letter would have given.
TEST_F(WordListFiles, AConfiguredFileThatIsNoWordListFallsBackToTheDefaultList) {
  WordList dictionary;
  dictionary.SetFileName(Write("letter.txt", "Dear Sam,\nthe tiles came today.\nThanks\n"));
  EXPECT_TRUE(dictionary.Load());
  EXPECT_EQ(dictionary.FileName(), WordList::DefaultPath());
  EXPECT_TRUE(dictionary.Lookup("quixotic"));
  EXPECT_EQ(dictionary.Skipped(), 0);
}

// A list in capitals is cached like any other, in lower case, and its cache says it came in
// capitals; a list in lower case beside it is cached as it is.
TEST_F(WordListFiles, AListInCapitalsIsCachedAndSaysSoAtEveryLoad) {
  // Each list is loaded twice. The first load writes the cache and the second reads it, and
  // ReadFromCapitals must be the same both times, so that verdict travels with the cache. "DOGS"
  // comes back in lower case either way.
  for (const auto& [name, text, capitals] : {std::tuple{"capitals.dic", "CAT\nDOGS\n", true},
                                              std::tuple{"lower.dic", "cat\ndogs\n", false}}) {
    const std::string path = Write(name, text);
    for (int load = 1; load <= 2; ++load) {
      WordList dictionary;
      ASSERT_TRUE(dictionary.LoadFrom(path));
      EXPECT_EQ(dictionary.FromCache(), load == 2) << name << ", load " << load;
      EXPECT_EQ(dictionary.ReadFromCapitals(), capitals) << name << ", load " << load;
      EXPECT_EQ(AllWords(dictionary, 4), std::vector<std::string>{"dogs"}) << name;
    }
  }
}

// The words a game refused are kept in a file of their own, in lower case, and come back with it.
TEST_F(WordListFiles, RefusedWordsAreKeptInTheirFile) {
  // Loading a file that does not exist yet succeeds and gives an empty list.
  const fs::path file = dir_ / "refused" / "list.txt";  // its folder is made when needed
  RefusedWords refused;
  ASSERT_TRUE(refused.Load(file));
  EXPECT_TRUE(refused.Words().empty());
  EXPECT_TRUE(refused.Add("JIVIER"));
  EXPECT_TRUE(refused.Add("howdie"));
  // Adding a word already refused, in another case, still succeeds but keeps one entry, stored in
  // lower case.
  EXPECT_TRUE(refused.Add("jivier"));
  EXPECT_EQ(refused.Words(), (std::vector<std::string>{"howdie", "jivier"}));
  EXPECT_TRUE(refused.Contains("Jivier"));

  // A second RefusedWords reads back what the first one wrote. Reloading the first then shows the
  // removal made through the second, so Remove writes to the file.
  RefusedWords again;
  ASSERT_TRUE(again.Load(file));
  EXPECT_EQ(again.Words(), refused.Words());
  EXPECT_TRUE(again.Remove("HOWDIE"));
  EXPECT_FALSE(again.Contains("howdie"));
  ASSERT_TRUE(refused.Load(file));
  EXPECT_EQ(refused.Words(), std::vector<std::string>{"jivier"});
}

// Two instances of the program refuse words into the same file: neither loses the other's, and a
// word allowed again in one stays allowed.
TEST_F(WordListFiles, RefusedWordsOfTwoInstancesAreMerged) {
  // Both objects load the empty file before either adds a word. The second's list afterwards holds
  // the first's word, so Add takes in what the file gained since the load. The first's Remove
  // leaves "zax", a word it never added itself, and the file holds exactly that word with its line
  // end.
  const fs::path file = dir_ / "refused.txt";
  RefusedWords first, second;
  ASSERT_TRUE(first.Load(file));
  ASSERT_TRUE(second.Load(file));
  ASSERT_TRUE(first.Add("qiviut"));
  ASSERT_TRUE(second.Add("zax"));
  EXPECT_EQ(second.Words(), (std::vector<std::string>{"qiviut", "zax"}));
  ASSERT_TRUE(first.Remove("qiviut"));
  EXPECT_EQ(first.Words(), std::vector<std::string>{"zax"});
  EXPECT_EQ(ReadBytes(file), "zax\n");
}

// A refused-word file that cannot be read (too large, say) is reported and left as it is: the
// next refused word does not overwrite it.
TEST_F(WordListFiles, AnUnreadableRefusedWordFileIsNeverOverwritten) {
  // Two MiB of text, over the 1 MB limit the error names.
  const std::string huge(std::size_t{1} << 21, 'a');
  const fs::path file = Write("refused.txt", huge);
  RefusedWords refused;
  std::string error;
  EXPECT_FALSE(refused.Load(file, &error));
  EXPECT_NE(error.find("larger than 1 MB"), std::string::npos) << error;
  EXPECT_FALSE(refused.Add("zax", &error));
  EXPECT_NE(error.find("could not be read, so it is left as it is"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(file).size(), huge.size());
  EXPECT_TRUE(refused.Contains("zax"));  // for this run, all the same
}

// The file name, words and skipped count change places, while the staged "emu" stays with the
// object it was staged in; "chosen" gets no pending edits.
TEST_F(WordListFiles, SwappingExchangesTheListsAndKeepsThePendingEdits) {
  WordList inUse;
  ASSERT_TRUE(inUse.LoadFrom(Write("one.dic", "cat\ndog\n")));
  inUse.StageAddition("emu");
  WordList chosen;
  ASSERT_TRUE(chosen.LoadFrom(Write("two.dic", "gnu\nx-ray\n")));
  inUse.SwapList(chosen);
  EXPECT_EQ(inUse.FileName(), PathToUtf8(dir_ / "two.dic"));
  EXPECT_EQ(inUse.Total(), 1);
  EXPECT_EQ(inUse.Skipped(), 1);
  EXPECT_TRUE(inUse.Lookup("gnu"));
  EXPECT_FALSE(inUse.Lookup("cat"));
  EXPECT_EQ(inUse.PendingAdditions(), std::vector<std::string>{"emu"});
  EXPECT_EQ(chosen.FileName(), PathToUtf8(dir_ / "one.dic"));
  EXPECT_TRUE(chosen.Lookup("dog"));
  EXPECT_FALSE(chosen.HasPendingEdits());
}

// The byte order mark and the comment line go, words come out sorted one per line, and Skipped
// drops to 0 since the file now holds only words.
TEST_F(WordListFiles, ASaveWritesTheWordsAloneAndLeavesNothingSkipped) {
  WordList dictionary;
  ASSERT_TRUE(dictionary.LoadFrom(Write("list.dic", "\xEF\xBB\xBF" "dog\n# my list\ncat\n")));
  EXPECT_EQ(dictionary.Skipped(), 1);
  ASSERT_TRUE(dictionary.Save());
  EXPECT_EQ(dictionary.Skipped(), 0);
#ifndef _WIN32
  EXPECT_EQ(ReadBytes(dir_ / "list.dic"), "cat\ndog\n");
#endif
}

// Two instances edit the same list: the second save takes in the words the first one saved
// instead of writing over them, and the list it holds afterwards is what the file holds.
TEST_F(WordListFiles, ASaveKeepsTheWordsAnotherSaveWroteSinceTheListWasRead) {
  // Both objects read cat, dog, emu. The first saves cat, emu, yak. The second then adds owl and
  // yak and removes emu. The merged save keeps the first's removal of dog, applies the second's
  // removal of emu and writes yak once: cat, owl, yak.
  const std::string path = Write("list.dic", "cat\ndog\nemu\n");
  WordList first, second;
  ASSERT_TRUE(first.LoadFrom(path));
  ASSERT_TRUE(second.LoadFrom(path));

  ASSERT_EQ(first.StageAddition("yak"), WordList::EditOutcome::Staged);
  ASSERT_EQ(first.StageRemoval("dog"), WordList::EditOutcome::Staged);
  first.ApplyPendingEdits();
  ASSERT_TRUE(first.Save());

  // The second adds a word of its own and removes one; it adds the first one's word too, which
  // the file then already holds.
  ASSERT_EQ(second.StageAddition("owl"), WordList::EditOutcome::Staged);
  ASSERT_EQ(second.StageAddition("yak"), WordList::EditOutcome::Staged);
  ASSERT_EQ(second.StageRemoval("emu"), WordList::EditOutcome::Staged);
  second.ApplyPendingEdits();
  std::string error;
  ASSERT_TRUE(second.Save(&error)) << error;
#ifndef _WIN32
  EXPECT_EQ(ReadBytes(dir_ / "list.dic"), "cat\nowl\nyak\n");
#endif
  EXPECT_TRUE(second.Lookup("yak"));
  EXPECT_FALSE(second.Lookup("dog"));
  EXPECT_EQ(second.Total(), 3);

  // Saved again with no change in between, the list is written as it is.
  ASSERT_EQ(second.StageAddition("ant"), WordList::EditOutcome::Staged);
  second.ApplyPendingEdits();
  ASSERT_TRUE(second.Save(&error)) << error;
  WordList reread;
  ASSERT_TRUE(reread.LoadFrom(path));
  EXPECT_EQ(reread.Total(), 4);
  EXPECT_TRUE(reread.Lookup("ant") && reread.Lookup("owl") && reread.Lookup("yak") && reread.Lookup("cat"));
}

TEST_F(WordListFiles, ALoadReplacesTheWholeContent) {
  WordList dictionary;
  ASSERT_TRUE(dictionary.LoadFrom(Write("one.dic", "cat\ndog\n")));
  ASSERT_TRUE(dictionary.LoadFrom(Write("two.dic", "emu\n")));
  EXPECT_EQ(dictionary.Total(), 1);
  EXPECT_FALSE(dictionary.Lookup("cat"));
}

// All lengths share one case-insensitive order, so ab, abandon, Abbey, abc, zz interleave two-,
// three- and seven-letter words.
TEST_F(WordListFiles, SaveWritesAllLengthsTogetherInOrder) {
  WordList dictionary;
  ASSERT_TRUE(dictionary.LoadFrom(Write("list.dic", "abc\nabandon\nzz\nab\nAbbey\n")));
  ASSERT_TRUE(dictionary.Save());
#ifndef _WIN32
  EXPECT_EQ(ReadBytes(dir_ / "list.dic"), "ab\nabandon\nAbbey\nabc\nzz\n");
#endif
  WordList again;
  ASSERT_TRUE(again.LoadFrom(PathToUtf8(dir_ / "list.dic")));
  EXPECT_EQ(again.Total(), 5);
}

// A save into a folder that does not exist fails with a message, keeps the chosen file name
// instead of falling back, and leaves the default list's size unchanged.
TEST_F(WordListFiles, AFailedSaveReportsFailureAndTouchesNoOtherFile) {
  WordList dictionary;
  dictionary.LoadText("cat\n");
  dictionary.SetFileName(PathToUtf8(dir_ / "no-such-folder" / "list.dic"));
  std::string error;
  const auto before = fs::file_size(PathFromUtf8(WordList::DefaultPath()));
  EXPECT_FALSE(dictionary.Save(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(dictionary.FileName(), PathToUtf8(dir_ / "no-such-folder" / "list.dic"));
  EXPECT_EQ(fs::file_size(PathFromUtf8(WordList::DefaultPath())), before);
}

using Outcome = WordList::EditOutcome;

// The editor's list: "Yak" is listed in capitals, so that a listed word is seen whatever its case.
constexpr char kEditorList[] = "cat\ndog\nYak\n";

// Each step is "+word" to stage an addition or "-word" to stage a removal; returns the outcome of
// the last one.
Outcome Stage(WordList& dictionary, const std::vector<std::string>& steps) {
  // An empty list of steps returns Staged. Each step needs at least its sign, since substr(1) on
  // an empty string throws std::out_of_range.
  Outcome last = Outcome::Staged;
  for (const std::string& step : steps) {
    const std::string word = step.substr(1);
    last = step[0] == '+' ? dictionary.StageAddition(word) : dictionary.StageRemoval(word);
  }
  return last;
}

// The steps to stage, the outcome of the last one, and the pending additions and removals expected
// afterwards.
struct StagingCase {
  std::string name;
  std::vector<std::string> steps;
  Outcome last;
  std::vector<std::string> additions;
  std::vector<std::string> removals;
};

class WordListStaging : public ::testing::TestWithParam<StagingCase> {};

TEST_P(WordListStaging, FollowsTheEditorsRules) {
  const StagingCase& c = GetParam();
  WordList dictionary;
  dictionary.LoadText(kEditorList);
  EXPECT_EQ(Stage(dictionary, c.steps), c.last);
  EXPECT_EQ(dictionary.PendingAdditions(), c.additions);
  EXPECT_EQ(dictionary.PendingRemovals(), c.removals);
  // HasPendingEdits must be true exactly when either pending list is non-empty.
  EXPECT_EQ(dictionary.HasPendingEdits(), !c.additions.empty() || !c.removals.empty());
  // Staging never touches the list itself.
  EXPECT_EQ(dictionary.Total(), 3);
  for (const char* word : {"cat", "dog", "yak"}) EXPECT_TRUE(dictionary.Lookup(word)) << word;
}

// A proposed addition is checked against the list without regard to case ("+yak" against "Yak"),
// but against earlier staged additions exactly, so "emu" and "EMU" are both staged. Staging the
// opposite edit of a staged word takes it back and returns Unstaged.
INSTANTIATE_TEST_SUITE_P(
    , WordListStaging,
    ::testing::Values(
        StagingCase{"AnUnlistedWordIsStagedForAddition", {"+emu"}, Outcome::Staged, {"emu"}, {}},
        StagingCase{"AListedWordIsRefusedForAddition", {"+cat"}, Outcome::AlreadyListed, {}, {}},
        StagingCase{"AListedWordIsRecognisedInAnyCase", {"+yak"}, Outcome::AlreadyListed, {}, {}},
        StagingCase{"AWordStagedForAdditionIsRefusedAgain", {"+emu", "+emu"}, Outcome::AlreadyListed, {"emu"}, {}},
        StagingCase{"StagedWordsCompareExactly", {"+emu", "+EMU"}, Outcome::Staged, {"emu", "EMU"}, {}},
        StagingCase{"AOneLetterAdditionIsRefused", {"+emu", "+x"}, Outcome::NotAWord, {"emu"}, {}},
        StagingCase{"AnAdditionWithADigitIsRefused", {"+ab1"}, Outcome::NotAWord, {}, {}},
        StagingCase{"AnAdditionOf16LettersIsRefused", {"+abcdefghijklmnop"}, Outcome::NotAWord, {}, {}},
        StagingCase{"AnAdditionWithAnAccentIsRefused", {"+caf\xC3\xA9"}, Outcome::NotAWord, {}, {}},
        StagingCase{"AListedWordIsStagedForRemoval", {"-dog"}, Outcome::Staged, {}, {"dog"}},
        StagingCase{"ACapitalisedListedWordIsStagedForRemoval", {"-yak"}, Outcome::Staged, {}, {"yak"}},
        StagingCase{"AnUnlistedWordIsRefusedForRemoval", {"-emu"}, Outcome::NotListed, {}, {}},
        StagingCase{"AWordStagedForRemovalIsRefusedAgain", {"-dog", "-dog"}, Outcome::NotListed, {}, {"dog"}},
        StagingCase{"AddingAWordStagedForRemovalTakesTheRemovalBack", {"-dog", "-cat", "+dog"}, Outcome::Unstaged,
                    {}, {"cat"}},
        StagingCase{"RemovingAWordStagedForAdditionTakesTheAdditionBack", {"+emu", "+gnu", "-emu"},
                    Outcome::Unstaged, {"gnu"}, {}},
        StagingCase{"AnAdditionTakenBackCanBeStagedAgain", {"+emu", "-emu", "+emu"}, Outcome::Staged, {"emu"}, {}},
        StagingCase{"ARemovalTakenBackCanBeStagedAgain", {"-dog", "+dog", "-dog"}, Outcome::Staged, {}, {"dog"}}),
    [](const ::testing::TestParamInfo<StagingCase>& info) { return info.param.name; });

struct SearchCase {
  std::string name;
  std::vector<std::string> steps;
  std::string word;
  bool found;
};

class WordListSearch : public ::testing::TestWithParam<SearchCase> {};

// WillContain answers for the list with the staged additions and removals already applied.
TEST_P(WordListSearch, SeesTheListAsItWillBeAfterSaving) {
  const SearchCase& c = GetParam();
  WordList dictionary;
  dictionary.LoadText(kEditorList);
  Stage(dictionary, c.steps);
  EXPECT_EQ(dictionary.WillContain(c.word), c.found);
}

INSTANTIATE_TEST_SUITE_P(
    , WordListSearch,
    ::testing::Values(SearchCase{"AListedWord", {}, "cat", true},
                      SearchCase{"AListedWordInOtherCase", {}, "YAK", true},
                      SearchCase{"AnUnlistedWord", {}, "emu", false},
                      SearchCase{"AWordStagedForAddition", {"+emu"}, "emu", true},
                      SearchCase{"AWordStagedForRemoval", {"-dog"}, "dog", false},
                      SearchCase{"AnotherWordsRemoval", {"-dog"}, "cat", true},
                      SearchCase{"ARemovalTakenBack", {"-dog", "+dog"}, "dog", true},
                      SearchCase{"AnAdditionTakenBack", {"+emu", "-emu"}, "emu", false}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

// After applying, three-letter words are ant, cat, dog and yak, plus zebra: five in all.
TEST(WordListEdits, ApplyingMergesSortsAndEmptiesThePendingLists) {
  WordList dictionary;
  dictionary.LoadText("cat\ncat\ndog\nyak\n");
  dictionary.StageRemoval("cat");   // one removal drops one of the two entries
  dictionary.StageRemoval("YAK");   // listed, but applied by exact comparison: removes nothing
  dictionary.StageAddition("ant");
  dictionary.StageAddition("zebra");
  dictionary.StageAddition("x");    // not a length a bucket holds: refused
  dictionary.ApplyPendingEdits();
  EXPECT_EQ(AllWords(dictionary, 3), (std::vector<std::string>{"ant", "cat", "dog", "yak"}));
  EXPECT_EQ(AllWords(dictionary, 5), std::vector<std::string>{"zebra"});
  EXPECT_EQ(dictionary.Total(), 5);
  EXPECT_FALSE(dictionary.HasPendingEdits());
  EXPECT_TRUE(dictionary.Lookup("zebra"));
}

// Applying after a discard changes nothing, so Total stays 3.
TEST(WordListEdits, DiscardingEmptiesThePendingListsAndKeepsTheList) {
  WordList dictionary;
  dictionary.LoadText(kEditorList);
  Stage(dictionary, {"+emu", "-dog"});
  dictionary.DiscardPendingEdits();
  EXPECT_FALSE(dictionary.HasPendingEdits());
  EXPECT_TRUE(dictionary.WillContain("dog"));
  EXPECT_FALSE(dictionary.WillContain("emu"));
  dictionary.ApplyPendingEdits();
  EXPECT_EQ(dictionary.Total(), 3);
}

// LoadText and ApplyPendingEdits each report busy and then not busy, even when nothing is pending,
// giving four states for the two calls.
TEST(WordListEdits, LongOperationsAnnounceThemselves) {
  WordList dictionary;
  std::vector<bool> states;
  dictionary.SetBusyHandler([&states](bool busy) { states.push_back(busy); });
  dictionary.LoadText("cat\n");
  dictionary.ApplyPendingEdits();
  EXPECT_EQ(states, (std::vector<bool>{true, false, true, false}));
}

// Walks the default file line by line: each line must end in a line end, be a valid word in lower
// case and sort strictly after the one before, which also rules out duplicates.
TEST(DefaultWordList, IsLowercaseSortedAndComplete) {
  const std::string text = ReadBytes(WordList::DefaultPath());
  ASSERT_FALSE(text.empty()) << WordList::DefaultPath();
  std::string previous;
  std::size_t lines = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    ASSERT_NE(end, std::string::npos) << "last line has no line end";
    const std::string word = text.substr(start, end - start);
    ASSERT_TRUE(WordList::IsValidWord(word)) << word;
    ASSERT_EQ(word.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << word;
    // The first comparison is against the empty string, which every valid word sorts after.
    ASSERT_LT(previous, word);
    previous = word;
    ++lines;
    start = end + 1;
  }
  // The loaded Total must equal the line count, so no line of the default list is skipped.
  EXPECT_EQ(lines, 267751u);
  WordList dictionary;
  ASSERT_TRUE(dictionary.LoadFrom(WordList::DefaultPath()));
  EXPECT_EQ(dictionary.Total(), 267751);
}

}  // namespace
}  // namespace tw
