// Solve and word-list figures on the default word list. Run with scripts/bench (a Release build).

#include <benchmark/benchmark.h>

#include <string>

#include "base/paths.h"
#include "dictionary/dictionary.h"
#include "model/position_file.h"
#include "solver/board_combination.h"

namespace tw {
namespace {

const CDictionary& DefaultList() {
  static const CDictionary* list = [] {
    auto* dictionary = new CDictionary;
    if (!dictionary->LoadFrom(CDictionary::DefaultPath())) std::abort();
    return dictionary;
  }();
  return *list;
}

BoardGrid Position(const std::string& name) {
  BoardGrid board = EmptyBoard();
  if (!name.empty() && !ReadPositionFile(PathFromUtf8(std::string(TW_TEST_DATA) + "/" + name), board)) std::abort();
  return board;
}

void BM_LoadDefaultList(benchmark::State& state) {
  const std::string path = CDictionary::DefaultPath();
  for (auto _ : state) {
    CDictionary dictionary;
    if (!dictionary.LoadFrom(path)) state.SkipWithError("cannot read the default word list");
    benchmark::DoNotOptimize(dictionary.Total());
  }
}
BENCHMARK(BM_LoadDefaultList)->Unit(benchmark::kMillisecond);

void BM_Solve(benchmark::State& state, const std::string& position, const std::string& rack) {
  const CDictionary& dictionary = DefaultList();
  const BoardGrid board = Position(position);
  CBoardCombinationBag store(dictionary);
  for (auto _ : state) {
    store.Search(board, rack);
    benchmark::DoNotOptimize(store.FoundCount());
  }
  state.counters["found"] = store.FoundCount();
  state.counters["stored"] = store.StoredCount();
}
BENCHMARK_CAPTURE(BM_Solve, empty_retains, "", "retains")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, empty_aeinst_blank, "", "aeinst?")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, empty_two_blanks_eeist, "", "??eeist")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, midgame_aeinrst, "midgame.tsb", "aeinrst")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, midgame_two_blanks_abcde, "midgame.tsb", "??abcde")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, midgame_blanks_aeinrst, "midgame-blanks.tsb", "aeinrst")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, midgame_blanks_two_blanks_abcde, "midgame-blanks.tsb", "??abcde")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
