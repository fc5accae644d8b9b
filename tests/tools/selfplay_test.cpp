#include "selfplay_cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dictionary/word_list.h"
#include "match.h"

namespace tw {
namespace {

// A list no rack makes a word of: every game is six exchanges and a draw at 0 : 0.
std::string NoPlayList() {
  const std::string path = testing::TempDir() + "selfplay-no-plays.txt";
  std::ofstream(path) << "zzzzzzzz\n";
  return path;
}

TEST(Match, PlaysEachSeedTwiceWithTheSeatsSwappedAndCountsADrawHalf) {
  WordList words;
  ASSERT_TRUE(words.LoadFrom(NoPlayList()));
  const ScoreStrategy score;
  MatchPlan plan;
  plan.seeds = 3;
  plan.threads = 2;
  int lastDone = -1;
  plan.progress = [&](int done, int total) {
    EXPECT_EQ(total, 6);
    lastDone = done;
  };
  const MatchSummary summary = PlayMatch(words, score, score, plan);
  EXPECT_EQ(summary.games, 6);
  EXPECT_EQ(summary.firstWins, 3.0);
  EXPECT_EQ(summary.spread, 0);
  EXPECT_EQ(lastDone, 6);
  const auto [low, high] = summary.WinInterval();
  EXPECT_LT(low, 0.5);
  EXPECT_GT(high, 0.5);
}

// The fit finds a value planted in what the players went on to score: a kept s is worth 10
// points more than a kept t, and an average leave nothing.
TEST(Match, FittingFindsTheValueOfAKeptTile) {
  std::vector<LeaveSample> samples;
  for (int i = 0; i < 60; ++i) {
    samples.push_back({"s", 40});
    samples.push_back({"t", 30});
    samples.push_back({"st", 40 + (i % 2)});
    samples.push_back({"tt", 30 + (i % 2)});
  }
  const LeaveValues values(0, FitLeaves(samples));
  EXPECT_NEAR(values.Value("s") - values.Value("t"), 10, 0.3);  // the damping takes a little
  EXPECT_NEAR(values.Value("st") - values.Value("tt"), 10, 0.3);
  double mean = 0;
  for (const LeaveSample& sample : samples) mean += values.Value(sample.leave);
  EXPECT_NEAR(mean / samples.size(), 0, 0.1);
}

// With the values the players played by, a leave also earns the value of what its player kept
// next: a kept t that scores 10 less but leads to keeping an s worth 10 is worth as much as an s.
TEST(Match, FittingAddsTheValueOfTheNextLeave) {
  std::vector<LeaveSample> samples;
  for (int i = 0; i < 60; ++i) {
    samples.push_back({"s", 40 + (i % 2), "", false});
    samples.push_back({"t", 30 + (i % 2), "s", true});
    samples.push_back({"e", 35 + (i % 2), "s", false});  // no tile drawn after it: s counts nothing
  }
  LeaveValues played;
  ASSERT_TRUE(played.Parse("words 0000000000000000\ns 10\nend 1\n", nullptr));
  const LeaveValues values(0, FitLeaves(samples, &played));
  EXPECT_NEAR(values.Value("s") - values.Value("t"), 0, 0.3);
  EXPECT_NEAR(values.Value("s") - values.Value("e"), 5, 0.3);
}

TEST(Match, LeaveSamplesAreTurnsAfterWhichThePlayerDrewAndPlayedAgain) {
  GameResult game;
  const auto turn = [](int seat, Move::Kind kind, int score, std::string leave, int inBagAfter) {
    return Turn{seat, kind, score, false, "", std::move(leave), inBagAfter};
  };
  game.turns = {turn(0, Move::Place, 20, "ab", 80),  turn(1, Move::Exchange, 0, "s", 74),
                turn(0, Move::Pass, 0, "abcdefg", 74), turn(1, Move::Place, 30, "e", 0),
                turn(0, Move::Place, 12, "", 0)};
  std::vector<LeaveSample> samples;
  CollectLeaveSamples(game, samples);
  // The pass keeps all seven, the play that emptied the bag draws no full rack, and the last
  // turns have no next turn of their player.
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_EQ(samples[0].leave, "ab");
  EXPECT_EQ(samples[0].nextScore, 0);
  EXPECT_FALSE(samples[0].nextDrew) << "a pass draws nothing";
  EXPECT_EQ(samples[1].leave, "s");
  EXPECT_EQ(samples[1].nextScore, 30);
  EXPECT_EQ(samples[1].nextLeave, "e");
  EXPECT_FALSE(samples[1].nextDrew) << "the bag was empty after it";
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome SelfPlay(std::vector<std::string> args, const std::string& leaves) {
  std::ostringstream out, err;
  const int status = RunSelfPlayCommand(args, NoPlayList(), leaves, out, err);
  return {status, out.str(), err.str()};
}

TEST(SelfPlayCommand, SumsUpTheGames) {
  const Outcome run = SelfPlay({"--first", "score", "--seeds", "2", "--quiet"}, "no-leaves.txt");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("games: 4 (2 seeds, each with the seats swapped), score against score\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("wins of score: 2.0, 50.0 % (95 % interval "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("mean spread: +0.0 (score less score)\n"), std::string::npos) << run.out;
  EXPECT_TRUE(run.err.empty()) << run.err;
}

// The equity player needs values learned with the list it plays with; it never falls back to the
// score silently, which would measure nothing.
TEST(SelfPlayCommand, RefusesLeaveValuesItCannotUse) {
  const std::string other = testing::TempDir() + "selfplay-other-leaves.txt";
  std::ofstream(other) << "words 0123456789abcdef\ns 8\nend 1\n";
  const std::string malformed = testing::TempDir() + "selfplay-malformed-leaves.txt";
  std::ofstream(malformed) << "s 8\n";
  struct Case {
    const char* name;
    std::string leaves;
    const char* says;
  };
  const Case cases[] = {
      {"another list's", other, "was learned with another word list than"},
      {"malformed", malformed, "no \"words\" line names the word list"},
      {"missing", "no-such-leaves.txt", "no-such-leaves.txt"},
  };
  for (const Case& c : cases) {
    const Outcome run = SelfPlay({"--seeds", "1", "--quiet"}, c.leaves);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.name;
  }
  const Outcome player = SelfPlay({"--first", "greedy"}, other);
  EXPECT_EQ(player.status, 2);
  EXPECT_NE(player.err.find("--first must be equity or score, not \"greedy\""), std::string::npos) << player.err;
}

// What cannot be done is said before any game is played: more seeds than memory allows for, or a
// folder the learned values cannot be written into.
TEST(SelfPlayCommand, RefusesWhatItCouldNotFinishBeforeTheFirstGame) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {{"--seeds", "1000001"}, 2, "--seeds"},
      {{"--seeds", "1073741824"}, 2, "--seeds"},
      {{"--learn-leaves", "/no/such/folder/leaves.txt", "--seeds", "1000000"}, 1,
       "cannot save the leave values into /no/such/folder: no such folder"},
  };
  for (const Case& c : cases) {
    const Outcome run = SelfPlay(c.args, "unused");
    EXPECT_EQ(run.status, c.status) << c.args[1];
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args[1] << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.args[1] << ": " << run.out;  // no round was played
  }
}

TEST(SelfPlayCommand, LearnsValuesForTheListItPlaysWith) {
  const std::string learned = testing::TempDir() + "selfplay-learned.txt";
  const Outcome run = SelfPlay({"--learn-leaves", learned, "--seeds", "2", "--rounds", "2", "--quiet"}, "unused");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("learned from 8 games"), std::string::npos) << run.out;
  WordList words;
  ASSERT_TRUE(words.LoadFrom(NoPlayList()));
  LeaveValues values;
  std::string error;
  ASSERT_TRUE(values.Load(learned, &error)) << error;
  EXPECT_TRUE(values.FitsList(words));
}

}  // namespace
}  // namespace tw
