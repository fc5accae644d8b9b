#include "solve_cli.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dictionary/word_list.h"
#include "solver/leave_values.h"

namespace tw {
namespace {

const std::string kData = TW_TEST_DATA;
const std::string kHeader = "index\tword\tsubword\tscore\trow\tcol\tdir\tmain\tcross\ttiles\ttext";

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome Solve(std::vector<std::string> args, const std::string& defaultDictionary = kData + "/wordlists/cat.txt",
              std::size_t mostListed = kMostPlaysListed, const std::string& defaultLeaves = "no-leave-values.txt") {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunSolveCommand(args, defaultDictionary, out, err, mostListed, defaultLeaves);
  return {status, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(SolveCommand, ListsFirstMovesBestFirstInTheStoresOrder) {
  // Words by length, longest first, then in list order; each across at starts 5, 6, 7 of row 7,
  // then down column 7. The centre doubles every word: act = (1 + 3 + 1) x 2, at = (1 + 1) x 2.
  const Outcome run = Solve({"--rack", "cat"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[0], kHeader);
  EXPECT_EQ(lines[1], "0\tact\t\t10\t7\t5\tacross\t10\t0\t3\tact");
  EXPECT_EQ(lines[4], "3\tact\t\t10\t5\t7\tdown\t10\t0\t3\tact");
  EXPECT_EQ(lines[7], "6\tcat\t\t10\t7\t5\tacross\t10\t0\t3\tcat");
  EXPECT_EQ(lines[13], "12\tat\t\t4\t7\t6\tacross\t4\t0\t2\tat");
  EXPECT_EQ(lines[16], "15\tat\t\t4\t7\t7\tdown\t4\t0\t2\tat");
  EXPECT_THAT(Lines(run.err).back(), ::testing::MatchesRegex("found 16 plays, stored 16, in [0-9]+\\.[0-9][0-9][0-9] ms"));
}

TEST(SolveCommand, ShowsBlanksInTheWordColumnAndTheText) {
  // The blank takes the a at 7,5 (a plain square, so it costs the word nothing but its points):
  // act = (0 + 3 + 1) x 2.
  const Outcome run = Solve({"--rack", "C?T", "--limit", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "0\tact (a)\t\t8\t7\t5\tacross\t8\t0\t3\tAct");
}

TEST(SolveCommand, ReadsBoardFilesAndCgpTheSameWay) {
  // cat across row 7 from column 6; the rack's s makes cats (c3 a1 t1 s1) and as down (a1 s1).
  const std::string dict = kData + "/wordlists/cats.txt";
  const std::string cgp = "15/15/15/15/15/15/15/6CAT6/15/15/15/15/15/15/15 S/ 0/0 0";
  const Outcome fromCgp = Solve({"--dict", dict, "--cgp", cgp});
  ASSERT_EQ(fromCgp.status, 0) << fromCgp.err;
  EXPECT_EQ(Lines(fromCgp.out), (std::vector<std::string>{kHeader, "0\tcats\t\t6\t7\t6\tacross\t6\t0\t1\tcats",
                                                          "1\tas\t\t2\t7\t7\tdown\t2\t0\t1\tas"}));
  const Outcome fromCgpRack = Solve({"--dict", dict, "--cgp", cgp, "--rack", "x"});
  EXPECT_EQ(Lines(fromCgpRack.out).size(), 1u) << "--rack replaces the position's rack";

  const Outcome fromBoard = Solve({"--dict", dict, "--board", kData + "/cat-across.tsb", "--rack", "s"});
  ASSERT_EQ(fromBoard.status, 0) << fromBoard.err;
  EXPECT_EQ(fromBoard.out, fromCgp.out);
}

TEST(SolveCommand, AllListsEveryAcceptedPlayBeyondTheStore) {
  // With the full word list an empty board and aeinst? give far more than 2000 plays.
  const Outcome stored = Solve({"--rack", "aeinst?"}, WordList::DefaultPath());
  const Outcome all = Solve({"--rack", "aeinst?", "--all"}, WordList::DefaultPath());
  ASSERT_EQ(stored.status, 0) << stored.err;
  ASSERT_EQ(all.status, 0) << all.err;
  const std::string last = Lines(all.err).back();
  const int found = std::stoi(last.substr(last.find("found ") + 6));
  EXPECT_GT(found, 2000);
  EXPECT_NE(last.find("stored 2000,"), std::string::npos) << last;
  EXPECT_EQ(Lines(stored.out).size(), 2001u);
  EXPECT_EQ(Lines(all.out).size(), static_cast<std::size_t>(found) + 1);
  // The best plays are the same either way; only the index differs in meaning.
  const auto withoutIndex = [](const std::string& line) { return line.substr(line.find('\t')); };
  EXPECT_EQ(withoutIndex(Lines(stored.out)[1]), withoutIndex(Lines(all.out)[1]));

  const Outcome limited = Solve({"--rack", "aeinst?", "--all", "--limit", "3"}, WordList::DefaultPath());
  const std::vector<std::string> allLines = Lines(all.out);
  EXPECT_EQ(Lines(limited.out), std::vector<std::string>(allLines.begin(), allLines.begin() + 4));

  // A huge word list can give more plays than the memory holds: --all keeps the best of them, the
  // same rows in the same order as far as they go, and says so.
  const Outcome capped = Solve({"--rack", "aeinst?", "--all"}, WordList::DefaultPath(), 50);
  ASSERT_EQ(capped.status, 0) << capped.err;
  EXPECT_EQ(Lines(capped.out), std::vector<std::string>(allLines.begin(), allLines.begin() + 51));
  const std::string warning = "warning: --all lists the best 50 of " + std::to_string(found) + " plays";
  EXPECT_NE(capped.err.find(warning), std::string::npos) << capped.err;
  EXPECT_EQ(all.err.find("warning"), std::string::npos) << all.err;
  // The word-driven search hands on whole plays, which the cap drops as it goes.
  const Outcome cappedReference = Solve({"--rack", "aeinst?", "--all", "--word-driven"}, WordList::DefaultPath(), 50);
  EXPECT_EQ(cappedReference.out, capped.out);
}

// A search repeated in one process gives the same rows, and its median time.
TEST(SolveCommand, RepeatGivesTheMedianOfWarmSearches) {
  const std::string board = kData + "/midgame.tsb";
  for (const char* list : {"", "--all"}) {
    std::vector<std::string> args = {"--board", board, "--rack", "??abcde"};
    if (*list) args.push_back(list);
    const Outcome once = Solve(args, WordList::DefaultPath());
    args.insert(args.end(), {"--repeat", "3"});
    const Outcome repeated = Solve(args, WordList::DefaultPath());
    ASSERT_EQ(repeated.status, 0) << repeated.err;
    EXPECT_GT(Lines(once.out).size(), 2000u);
    EXPECT_EQ(repeated.out, once.out);
    EXPECT_THAT(Lines(repeated.err).back(),
                ::testing::MatchesRegex("found [0-9]+ plays, stored 2000, in [0-9]+\\.[0-9][0-9][0-9] ms, "
                                        "the median of 3 searches"));
  }
  EXPECT_EQ(Solve({"--rack", "cat", "--repeat", "0"}).status, 2);
}

// The word-driven search stays as a reference: it lists the same rows, indices included.
TEST(SolveCommand, WordDrivenSearchListsTheSameRows) {
  for (const std::vector<std::string>& position :
       {std::vector<std::string>{"--board", kData + "/midgame-blanks.tsb", "--rack", "?ertsa"},
        std::vector<std::string>{"--board", kData + "/midgame.tsb", "--rack", "eioqrxz", "--all"}}) {
    const Outcome anchor = Solve(position, WordList::DefaultPath());
    std::vector<std::string> args = position;
    args.push_back("--word-driven");
    const Outcome reference = Solve(args, WordList::DefaultPath());
    ASSERT_EQ(anchor.status, 0) << anchor.err;
    ASSERT_EQ(reference.status, 0) << reference.err;
    EXPECT_GT(Lines(anchor.out).size(), 10u);
    EXPECT_EQ(anchor.out, reference.out);
  }
}

TEST(SolveCommand, RackCharactersAreTakenAsTheRackFieldTakesThem) {
  const Outcome odd = Solve({"--rack", "ca-t"});
  ASSERT_EQ(odd.status, 0);
  EXPECT_NE(odd.err.find("warning"), std::string::npos);
  EXPECT_EQ(Lines(odd.out), Lines(Solve({"--rack", "cat"}).out)) << "the stray character is never placed";

  const Outcome longRack = Solve({"--rack", "abcdefghij"});
  ASSERT_EQ(longRack.status, 0);
  EXPECT_NE(longRack.err.find("\"abcdefg\""), std::string::npos) << longRack.err;
}

// A file of the test's own, in the system's temporary folder.
std::string WriteTemp(const std::string& name, const std::string& text) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("tw-solve-cli-" + name);
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

TEST(SolveCommand, SaysHowItReadsWordsInCapitals) {
  struct Case {
    const char* name;
    const char* list;
    std::size_t rows;  // header included
    const char* says;
  };
  const Case cases[] = {
      {"capitals alone", "ACT\nCAT\nAT\n", 17, "are in capital letters; they are read as lower case"},
      {"mixed", "act\nCAT\nAt\n", 7, "2 entries of"},
      {"one in capitals", "act\nCAT\n", 7, "1 entry of"},
  };
  for (const Case& c : cases) {
    const Outcome run = Solve({"--dict", WriteTemp("capitals.txt", c.list), "--rack", "cat"});
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_EQ(Lines(run.out).size(), c.rows) << c.name;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
  }
  EXPECT_EQ(Solve({"--rack", "cat"}).err.find("capital"), std::string::npos) << "a list in lower case is not mentioned";
}

TEST(SolveCommand, SaysHowManyLinesOfTheBoardFileWereSkipped) {
  const std::string board = WriteTemp("junk.tsb", "007,007,c\nhello\n99,1,a\n");
  const Outcome run = Solve({"--board", board, "--rack", "at"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("2 lines of the file were not tiles and were skipped."), std::string::npos) << run.err;
  EXPECT_EQ(Solve({"--board", kData + "/cat-across.tsb", "--rack", "s"}).err.find("skipped"), std::string::npos);
}

// --equity adds the column "equity" after "score": the score plus the value of the leave, with the
// values learned for the list in use; with values of another list, a file that is not one or none
// at all, the score again, and a word on standard error that says why.
TEST(SolveCommand, EquityPrintsScorePlusTheLeavesValueBesideTheScore) {
  const std::string dict = kData + "/wordlists/cat.txt";
  WordList words;
  ASSERT_TRUE(words.LoadFrom(dict));
  char digest[17];
  std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(words.WordsDigest()));
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tw_solve_cli_equity";
  std::filesystem::create_directories(folder);
  const auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(folder / name) << text;
    return (folder / name).string();
  };
  const std::string fits = write("fits.txt", std::string("words ") + digest + "\nq -5.5\nc 2.25\nend 2\n");
  const std::string other = write("other.txt", "words 0123456789abcdef\nq -5.5\nend 1\n");
  const std::string malformed = write("malformed.txt", std::string("words ") + digest + "\nq minus\n");

  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> rows;  // the first two after the header: act keeps q, at keeps c and q
    const char* says;               // on standard error, "" for nothing
  };
  const std::vector<std::string> rack = {"--dict", dict, "--rack", "catq", "--equity", "--limit", "20"};
  const auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = rack;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const Case cases[] = {
      {"values of this list", with({"--leaves", fits}),
       {"0\tact\t\t10\t4.5\t7\t5\tacross\t10\t0\t3\tact", "12\tat\t\t4\t0.8\t7\t6\tacross\t4\t0\t2\tat"}, ""},
      {"values of another list", with({"--leaves", other}),
       {"0\tact\t\t10\t10.0\t7\t5\tacross\t10\t0\t3\tact", "12\tat\t\t4\t4.0\t7\t6\tacross\t4\t0\t2\tat"},
       "the leave values were learned with another word list: equity is the score alone"},
      {"a malformed file", with({"--leaves", malformed}),
       {"0\tact\t\t10\t10.0\t7\t5\tacross\t10\t0\t3\tact", "12\tat\t\t4\t4.0\t7\t6\tacross\t4\t0\t2\tat"},
       "malformed.txt: line 2: \"minus\" is not a value in points"},
      {"no file", rack,
       {"0\tact\t\t10\t10.0\t7\t5\tacross\t10\t0\t3\tact", "12\tat\t\t4\t4.0\t7\t6\tacross\t4\t0\t2\tat"},
       "no-leave-values.txt"},
  };
  for (const Case& c : cases) {
    const Outcome run = Solve(c.args);
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 14u) << c.name;
    EXPECT_EQ(lines[0], "index\tword\tsubword\tscore\tequity\trow\tcol\tdir\tmain\tcross\ttiles\ttext") << c.name;
    EXPECT_EQ(lines[1], c.rows[0]) << c.name;
    EXPECT_EQ(lines[13], c.rows[1]) << c.name;
    if (*c.says) EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
    else EXPECT_EQ(Lines(run.err).size(), 1u) << c.name << ": " << run.err;
  }
  std::filesystem::remove_all(folder);
}

TEST(SolveCommand, BadInputIsAClearErrorNeverACrash) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* mentions;
  };
  const std::string missing = kData + "/no-such-file.txt";
  const Case cases[] = {
      {"unknown option", {"--colour"}, 2, "colour"},
      {"missing value", {"--rack"}, 2, "rack"},
      {"stray argument", {"aeinst"}, 2, "aeinst"},
      {"board and cgp", {"--board", "x.tsb", "--cgp", "15"}, 2, "together"},
      {"bad limit", {"--limit", "ten"}, 2, "ten"},
      {"negative limit", {"--limit", "-1"}, 2, "-1"},
      {"unreadable word list", {"--dict", missing}, 1, "no-such-file.txt"},
      {"unreadable board", {"--board", missing}, 1, "no-such-file.txt"},
      {"malformed cgp", {"--cgp", "15/15/15 A/"}, 1, "row 4"},
#ifndef _WIN32
      {"endless word list", {"--dict", "/dev/zero"}, 1, "/dev/zero is larger than 64 MB, the most a word list can be"},
      {"endless board", {"--board", "/dev/zero"}, 1, "/dev/zero is larger than 1 MB, the most a position file can be"},
#endif
  };
  for (const Case& c : cases) {
    const Outcome run = Solve(c.args);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_TRUE(run.out.empty()) << c.name;
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.name << ": " << run.err;
  }
}

}  // namespace
}  // namespace tw
