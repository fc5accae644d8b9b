/*
 * Plays a match of self-play games on several worker threads and folds the results into one
 * summary, and fits leave values to the samples those games yield. PlayMatch hands out game
 * numbers from an atomic counter, and each worker keeps its own PlayStore and writes only its own
 * slot of the outcomes. Because of that, the summing after the join needs no lock and follows game
 * order whatever order the games finished in. CollectLeaveSamples serves PlayMatch's keepLeaves
 * path, and FitLeaves turns the gathered samples into one weight per leave feature.
 */
#include "match.h"

#include <Eigen/Dense>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "dictionary/word_list.h"

namespace tw {

std::pair<double, double> MatchSummary::WinInterval() const {
  // With no games the interval is the whole range.
  if (games == 0) return {0, 1};
  constexpr double z = 1.959964;
  const double n = games;
  const double p = WinRate();
  const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
  // Worked through for p = 0.5 and n = 100: the centre stays 0.5 and the half width is about
  // 0.096, so the interval runs from about 0.404 to 0.596.
  const double half = z / (1 + z * z / n) * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
  return {centre - half, centre + half};
}

void CollectLeaveSamples(const GameResult& game, std::vector<LeaveSample>& samples) {
  // Turn i + 2 is the same player's next turn, since the two players alternate, so the last two
  // turns have no successor and are skipped; a pass, or a turn that left the bag empty, teaches
  // nothing about a kept leave.
  for (std::size_t i = 0; i + 2 < game.turns.size(); ++i) {
    const Turn& turn = game.turns[i];
    if (turn.kind == Move::Pass || turn.inBagAfter == 0) continue;
    const Turn& next = game.turns[i + 2];
    samples.push_back({turn.leave, next.score, next.leave, next.kind != Move::Pass && next.inBagAfter > 0});
  }
}

MatchSummary PlayMatch(const WordList& words, const Strategy& first, const Strategy& second, const MatchPlan& plan) {
  const int total = 2 * plan.seeds;
  struct Outcome {
    std::array<int, 2> scores{};  // by strategy
    std::array<int, 2> bingos{};
    std::vector<LeaveSample> leaves;
  };
  // One slot per game, so each worker writes only the slot of the game it drew and no lock is
  // needed.
  std::vector<Outcome> outcomes(static_cast<std::size_t>(total));
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::mutex mutex;
  std::condition_variable finished;

  // Game 2k is seed k with the first strategy moving first, game 2k + 1 the same bag swapped.
  const auto work = [&] {
    PlayStore store(words);
    // next++ gives each game number to exactly one worker; a worker stops once the numbers run
    // past total.
    for (int game; (game = next++) < total;) {
      // game / 2 gives the seed: games 4 and 5 both use firstSeed + 2, and game 5 is the swapped
      // one.
      const uint64_t seed = plan.firstSeed + static_cast<uint64_t>(game / 2);
      const bool swapped = game % 2 == 1;
      const GameResult result =
          swapped ? PlayGame({&second, &first}, seed, store) : PlayGame({&first, &second}, seed, store);
      Outcome& outcome = outcomes[static_cast<std::size_t>(game)];
      for (int seat = 0; seat < 2; ++seat) {
        // Results come by seat; in a swapped game seat 0 holds the second strategy, so it maps
        // back to index 1 - seat.
        const int strategy = swapped ? 1 - seat : seat;
        outcome.scores[strategy] = result.scores[seat];
        outcome.bingos[strategy] = result.bingos[seat];
      }
      if (plan.keepLeaves) CollectLeaveSamples(result, outcome.leaves);
      // Only the worker that finishes the last game notifies; it takes the mutex first so the
      // wakeup cannot fall between the waiter's check and its wait.
      if (++done == total) {
        std::lock_guard lock(mutex);
        finished.notify_all();
      }
    }
  };

  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  // At least one worker runs even when threads is 0 or negative.
  for (int i = 0; i < std::max(1, plan.threads); ++i) threads.emplace_back(work);
  {
    std::unique_lock lock(mutex);
    // Waking every 200 ms lets the calling thread report progress while it waits; the predicate
    // ends the wait once every game is done.
    while (!finished.wait_for(lock, std::chrono::milliseconds(200), [&] { return done == total; }))
      if (plan.progress) plan.progress(done, total);
  }
  for (std::thread& thread : threads) thread.join();
  // A last report with total, so a progress display always ends complete.
  if (plan.progress) plan.progress(total, total);

  MatchSummary summary;
  summary.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  summary.games = total;
  for (Outcome& outcome : outcomes) {
    const int spread = outcome.scores[0] - outcome.scores[1];
    // A draw counts half a win.
    summary.firstWins += spread > 0 ? 1.0 : spread == 0 ? 0.5 : 0.0;
    summary.spread += spread;
    for (int strategy = 0; strategy < 2; ++strategy) {
      summary.points[strategy] += outcome.scores[strategy];
      summary.bingos[strategy] += outcome.bingos[strategy];
    }
    for (LeaveSample& sample : outcome.leaves) summary.leaves.push_back(std::move(sample));
  }
  return summary;
}

std::vector<double> FitLeaves(const std::vector<LeaveSample>& samples, const LeaveValues* previous) {
  constexpr int n = LeaveValues::kFeatureCount;
  // The target is the next turn's score, plus the previous value of the leave kept then, but only
  // when previous values are given and that turn drew.
  const auto target = [previous](const LeaveSample& sample) {
    return sample.nextScore + (previous && sample.nextDrew ? previous->Value(sample.nextLeave) : 0.0);
  };
  double mean = 0;
  for (const LeaveSample& sample : samples) mean += target(sample);
  // With no samples the mean stays 0 and the solve below yields all-zero weights.
  if (!samples.empty()) mean /= static_cast<double>(samples.size());

  Eigen::MatrixXd normal = Eigen::MatrixXd::Zero(n, n);
  Eigen::VectorXd moment = Eigen::VectorXd::Zero(n);
  LeaveValues::Features features;
  Eigen::VectorXd x(n);
  for (const LeaveSample& sample : samples) {
    LeaveValues::FeaturesOf(sample.leave, features);
    for (int i = 0; i < n; ++i) x[i] = features[i];
    // Adds x times its transpose into the lower triangle only; the full symmetric matrix is filled
    // in after the loop.
    normal.selfadjointView<Eigen::Lower>().rankUpdate(x);
    // The target is centred, so a weight measures a feature's worth above an average leave.
    moment += (target(sample) - mean) * x;
  }
  normal = normal.selfadjointView<Eigen::Lower>();
  // The damping keeps a feature that never occurs (a second Z) at nothing, an average leave's
  // worth, and the solve sound.
  normal.diagonal().array() += 1.0;
  // Adding 1 to the diagonal of a sum of outer products makes the matrix positive definite, so the
  // LDLT solve always has a solution.
  const Eigen::VectorXd weights = normal.ldlt().solve(moment);
  return {weights.data(), weights.data() + n};
}

}  // namespace tw
