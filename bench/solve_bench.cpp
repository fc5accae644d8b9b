// Solve and word-list figures on the default word list. Run with scripts/bench (a Release build).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "base/paths.h"
#include "dictionary/word_list.h"
#include "model/position_file.h"
#include "model/text_file.h"
#include "solver/accepted_plays.h"
#include "solver/play_store.h"

namespace tw {
namespace {

const WordList& DefaultList() {
  static const WordList* list = [] {
    auto* dictionary = new WordList;
    if (!dictionary->LoadFrom(WordList::DefaultPath())) std::abort();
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
  const std::string path = WordList::DefaultPath();
  for (auto _ : state) {
    WordList dictionary;
    if (!dictionary.LoadFrom(path)) state.SkipWithError("cannot read the default word list");
    benchmark::DoNotOptimize(dictionary.Total());
  }
}
BENCHMARK(BM_LoadDefaultList)->Unit(benchmark::kMillisecond);

// The time of one search by `method`, the median of enough runs to fill a tenth of a second.
double MedianMilliseconds(PlayStore& store, const BoardGrid& board, const std::string& rack,
                          SearchMethod method) {
  std::vector<double> times;
  const auto begin = std::chrono::steady_clock::now();
  const auto enough = [&] {
    return times.size() >= 1000 || std::chrono::steady_clock::now() - begin >= std::chrono::milliseconds(100);
  };
  while (times.size() < 3 || !enough()) {
    const auto start = std::chrono::steady_clock::now();
    store.Search(board, rack, {}, method);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

// The anchor search, which the program uses, timed by the benchmark; beside it, in the same run
// and on the same machine, the median times of both searches and how many times faster the
// anchor search is ("speedup" = word_driven_ms / anchor_ms).
void BM_Solve(benchmark::State& state, const std::string& position, const std::string& rack) {
  const WordList& dictionary = DefaultList();
  const BoardGrid board = Position(position);
  PlayStore store(dictionary);
  for (auto _ : state) {
    store.Search(board, rack);
    benchmark::DoNotOptimize(store.FoundCount());
  }
  state.counters["found"] = store.FoundCount();
  state.counters["stored"] = store.StoredCount();
  const double anchor = MedianMilliseconds(store, board, rack, SearchMethod::Anchor);
  const double wordDriven = MedianMilliseconds(store, board, rack, SearchMethod::WordDriven);
  state.counters["anchor_ms"] = anchor;
  state.counters["word_driven_ms"] = wordDriven;
  state.counters["speedup"] = wordDriven / anchor;
}
BENCHMARK_CAPTURE(BM_Solve, empty_retains, "", "retains")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, empty_aeinst_blank, "", "aeinst?")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, empty_two_blanks_eeist, "", "??eeist")->Unit(benchmark::kMillisecond);
// Every word of up to seven letters, at every start: the most plays a rack can make.
BENCHMARK_CAPTURE(BM_Solve, empty_seven_blanks, "", "???????")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, midgame_aeinrst, "midgame.tsb", "aeinrst")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, midgame_two_blanks_abcde, "midgame.tsb", "??abcde")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, midgame_blanks_aeinrst, "midgame-blanks.tsb", "aeinrst")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, midgame_blanks_two_blanks_abcde, "midgame-blanks.tsb", "??abcde")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, midgame_one_tile, "midgame.tsb", "s")->Unit(benchmark::kMillisecond);
// Every tile of a game is on this board.
BENCHMARK_CAPTURE(BM_Solve, full_eioqrxz, "full-board.tsb", "eioqrxz")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Solve, full_consonants_bcdfgmr, "full-board.tsb", "bcdfgmr")->Unit(benchmark::kMillisecond);

// Every play, as tilewright-solve --all finds them: each play's value and place kept while the
// search runs, sorted once at its end; the full plays are built only when listed, outside.
void BM_SolveAll(benchmark::State& state, const std::string& position, const std::string& rack) {
  const WordList& dictionary = DefaultList();
  const BoardGrid board = Position(position);
  PlayStore store(dictionary);
  AcceptedPlays every(1'000'000);
  for (auto _ : state) {
    store.Search(board, rack, {}, SearchMethod::Anchor, &every);
    benchmark::DoNotOptimize(every.size());
  }
  state.counters["found"] = static_cast<double>(every.Accepted());
}
BENCHMARK_CAPTURE(BM_SolveAll, empty_retains, "", "retains")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveAll, empty_seven_blanks, "", "???????")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveAll, midgame_aeinrst, "midgame.tsb", "aeinrst")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveAll, midgame_blanks_two_blanks_abcde, "midgame-blanks.tsb", "??abcde")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolveAll, full_eioqrxz, "full-board.tsb", "eioqrxz")->Unit(benchmark::kMillisecond);

// Building the automaton of the whole list, as applying the dictionary editor's edits does.
void BM_BuildWordGraph(benchmark::State& state) {
  WordList dictionary;
  std::string text;
  if (!ReadWholeFile(PathFromUtf8(WordList::DefaultPath()), text, kWordListReadLimit)) std::abort();
  for (auto _ : state) {
    dictionary.LoadText(text);
    benchmark::DoNotOptimize(dictionary.Graph().NodeCount());
  }
  state.counters["nodes"] = static_cast<double>(dictionary.Graph().NodeCount());
  state.counters["edges"] = static_cast<double>(dictionary.Graph().EdgeCount());
  state.counters["graph_MB"] = static_cast<double>(dictionary.Graph().Bytes()) / (1 << 20);
}
BENCHMARK(BM_BuildWordGraph)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
