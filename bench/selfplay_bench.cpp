// Whole games of self-play on the default word list, in games a second: one game per iteration on
// one thread (tilewright-selfplay plays one game per core at once), the seed changing each time.
// The equity player uses the shipped leave values.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "dictionary/word_list.h"
#include "solver/self_play.h"

namespace tw {
namespace {

const WordList& ShippedList() {
  static const WordList* list = [] {
    auto* words = new WordList;
    if (!words->LoadFrom(WordList::DefaultPath())) std::abort();
    return words;
  }();
  return *list;
}

void BM_SelfPlayGame(benchmark::State& state) {
  const WordList& words = ShippedList();
  const LeaveChoice leaves = ChooseLeaveValues(words);
  if (!leaves.values) {
    state.SkipWithError(leaves.reason.c_str());
    return;
  }
  const ScoreStrategy score;
  const EquityStrategy equity(*leaves.values);
  PlayStore store(words);
  uint64_t seed = 1;
  long turns = 0;
  for (auto _ : state) {
    const bool swapped = seed % 2 == 0;
    const GameResult game =
        swapped ? PlayGame({&score, &equity}, seed / 2, store) : PlayGame({&equity, &score}, seed / 2, store);
    turns += static_cast<long>(game.turns.size());
    benchmark::DoNotOptimize(game.scores);
    ++seed;
  }
  state.counters["games/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["turns/game"] = static_cast<double>(turns) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SelfPlayGame)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace
}  // namespace tw
