#pragma once
// A match: games between two strategies, each seed played twice with the seats swapped (the same
// bag both times), on every core; and the fit of leave values to what the games' players went on
// to score.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "solver/leave_values.h"
#include "solver/self_play.h"

namespace tw {

class WordList;

struct MatchPlan {
  uint64_t firstSeed = 1;
  int seeds = 1;    // games: twice as many
  int threads = 1;
  // Called from the calling thread now and then with the games done so far.
  std::function<void(int done, int total)> progress;
  // Keep what each player kept and then scored, for FitLeaves.
  bool keepLeaves = false;
};

// A kept leave and the points its player scored on its next turn.
struct LeaveSample {
  std::string leave;
  int nextScore = 0;
  std::string nextLeave;  // what the player kept on that next turn
  bool nextDrew = false;  // whether it drew after it with tiles left in the bag
};

struct MatchSummary {
  int games = 0;
  double firstWins = 0;  // of the first strategy; a draw counts half to each
  long long spread = 0;  // the first strategy's points less the second's, over all games
  std::array<long long, 2> points{};  // by strategy
  std::array<int, 2> bingos{};
  double seconds = 0;
  std::vector<LeaveSample> leaves;  // in the order of seeds, with keepLeaves

  double WinRate() const { return games ? firstWins / games : 0; }
  // The 95 % Wilson score interval of the first strategy's win rate.
  std::pair<double, double> WinInterval() const;
};

// Plays the plan's games; `first` and `second` are strategies 0 and 1.
MatchSummary PlayMatch(const WordList& words, const Strategy& first, const Strategy& second, const MatchPlan& plan);

// The turns of a game that teach the value of a leave: a play or an exchange after which the
// mover drew with tiles to spare, followed by another turn of the same player.
void CollectLeaveSamples(const GameResult& game, std::vector<LeaveSample>& samples);

// Least squares (slightly damped, so that a feature never seen is worth nothing) of the next
// turn's score on the leave's features, its mean taken off: a value of 0 is an average leave.
// With `previous`, the values the players played by, the next turn's leave counts at its value
// too, so that what a leave does beyond the next turn is learned over the rounds.
std::vector<double> FitLeaves(const std::vector<LeaveSample>& samples, const LeaveValues* previous = nullptr);

}  // namespace tw
