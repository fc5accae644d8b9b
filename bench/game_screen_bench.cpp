// The game watch and Scan on a recording of the board screen (tests/data/screens/board-player):
// one tick with the area found (capture of the 848 x 600 window, home-icon test, re-check
// around the last hit), one cold tick at each of the six search steps, a full scan (225 cells
// and the rack from one capture), and the bare capture of the window for comparison. The
// recorded desktop's capture is a copy out of its screen picture; a live display's capture is in
// capture_bench.cpp.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "capture/game_screen.h"
#include "platform/recorded/recorded_desktop.h"

namespace tw {
namespace {

struct Recording {
  std::unique_ptr<RecordedDesktop> desktop;
  Image screen;
  TemplateLibrary templates{TW_SOURCE_DIR "/resources/templates"};
};

Recording& BoardPlayer() {
  static Recording recording = [] {
    Recording r;
    std::string error;
    r.desktop = RecordedDesktop::Load(TW_TEST_DATA "/screens/board-player.json", &error);
    if (!r.desktop) {
      std::fprintf(stderr, "game_screen_bench: %s\n", error.c_str());
      std::exit(1);
    }
    r.screen = r.desktop->Screen();
    return r;
  }();
  return recording;
}

void BM_WatchTickAreaFound(benchmark::State& state) {
  Recording& r = BoardPlayer();
  GameScreen screen(*r.desktop, r.templates);
  while (!screen.FindGameArea()) {
  }
  for (auto _ : state) benchmark::DoNotOptimize(screen.FindGameArea());
  if (screen.SearchStep() != 7) state.SkipWithError("the area was not re-checked around its last hit");
}
BENCHMARK(BM_WatchTickAreaFound)->Unit(benchmark::kMillisecond);

// A tick at search step `state.range(0)` with no area found yet: the ticks before it run on a
// black screen, so each of them misses and the next one searches the following step.
void BM_WatchTickCold(benchmark::State& state) {
  Recording& r = BoardPlayer();
  const int step = static_cast<int>(state.range(0));
  const Image black(r.screen.Width(), r.screen.Height());
  for (auto _ : state) {
    state.PauseTiming();
    r.desktop->SetScreen(black);
    auto screen = std::make_unique<GameScreen>(*r.desktop, r.templates);
    for (int k = 1; k < step; ++k) screen->FindGameArea();
    r.desktop->SetScreen(r.screen);
    state.ResumeTiming();
    benchmark::DoNotOptimize(screen->FindGameArea());
    state.PauseTiming();
    if (screen->SearchStep() != step) state.SkipWithError("the tick searched another step");
    screen.reset();
    state.ResumeTiming();
  }
}
// The untimed ticks before each timed one take longer than it: a fixed count keeps the run short.
BENCHMARK(BM_WatchTickCold)->DenseRange(1, 6)->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_ScanBoardAndRack(benchmark::State& state) {
  Recording& r = BoardPlayer();
  GameScreen screen(*r.desktop, r.templates);
  while (!screen.FindGameArea()) {
  }
  BoardGrid board = EmptyBoard();
  for (auto _ : state) {
    screen.ReadBoard(board);
    benchmark::DoNotOptimize(screen.ReadRackLetters());
  }
}
BENCHMARK(BM_ScanBoardAndRack)->Unit(benchmark::kMillisecond);

void BM_RecordedCaptureOfTheWindow(benchmark::State& state) {
  Recording& r = BoardPlayer();
  const Rect window = r.desktop->WindowRect(r.desktop->Windows().front());
  for (auto _ : state) {
    Image image = r.desktop->Capture(window);
    benchmark::DoNotOptimize(image.Row(0));
  }
  state.SetItemsProcessed(state.iterations() * window.Width() * window.Height());
}
BENCHMARK(BM_RecordedCaptureOfTheWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
