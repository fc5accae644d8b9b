// The game watch and Scan on a recording of the board screen (tests/data/screens/board-player,
// and the same drawn at 150 %, tests/data/scaled/board-1.5):
// one tick with the area found (capture of the 848 x 600 window, home-icon test, re-check
// around the last hit), one cold tick at each of the six search steps, a full scan (225 cells
// and the rack from one capture), and the bare capture of the window for comparison. The
// recorded desktop's capture is a copy out of its screen picture. The found tick, the scan and
// the capture also run on the live desktop (--desktop) when it shows the game (the practice page
// on the board screen, say).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "capture/game_screen.h"
#include "live_desktop.h"
#include "platform/recorded/recorded_desktop.h"

namespace tw {
namespace {

const TemplateLibrary& Templates() {
  static const TemplateLibrary templates(TW_SOURCE_DIR "/resources/templates");
  return templates;
}

struct Recording {
  std::unique_ptr<RecordedDesktop> desktop;
  Image screen;
};

Recording LoadRecording(const char* path) {
  Recording r;
  std::string error;
  r.desktop = RecordedDesktop::Load(path, &error);
  if (!r.desktop) {
    std::fprintf(stderr, "game_screen_bench: %s\n", error.c_str());
    std::exit(1);
  }
  r.screen = r.desktop->Screen();
  return r;
}

Recording& BoardPlayer() {
  static Recording recording = LoadRecording(TW_TEST_DATA "/screens/board-player.json");
  return recording;
}

// The same board drawn at 150 % (a 1272 x 900 window): every read goes through the page's scale.
Recording& BoardAtOneAndAHalf() {
  static Recording recording = LoadRecording(TW_TEST_DATA "/scaled/board-1.5.json");
  return recording;
}

void WatchTickAreaFound(benchmark::State& state, Desktop& desktop) {
  GameScreen screen(desktop, Templates());
  if (!screen.FindGameAreaWithinCycle()) return state.SkipWithError("no game area");
  for (auto _ : state) benchmark::DoNotOptimize(screen.FindGameArea());
  if (screen.Area().SearchStep() != 7) state.SkipWithError("the area was not re-checked around its last hit");
}

// With `tick`, each scan follows a watch tick of its own: a fresh capture, which at a scale other
// than 1 the first read works back to page pixels.
void ScanBoardAndRack(benchmark::State& state, Desktop& desktop, bool tick = false) {
  GameScreen screen(desktop, Templates());
  if (!screen.FindGameAreaWithinCycle()) return state.SkipWithError("no game area");
  BoardGrid board = EmptyBoard();
  for (auto _ : state) {
    if (tick) benchmark::DoNotOptimize(screen.FindGameArea());
    screen.Readers().ReadBoard(board);
    benchmark::DoNotOptimize(screen.Readers().ReadRackLetters());
  }
}

void CaptureOfTheWindow(benchmark::State& state, Desktop& desktop) {
  GameScreen screen(desktop, Templates());
  if (!screen.FindGameWindow()) return state.SkipWithError("no game window");
  const Rect window = desktop.WindowRect(screen.Window().Id());
  for (auto _ : state) {
    Image image = desktop.Capture(window);
    benchmark::DoNotOptimize(image.Row(0));
  }
  state.SetItemsProcessed(state.iterations() * window.Width() * window.Height());
}

void BM_WatchTickAreaFound(benchmark::State& state) {
  WatchTickAreaFound(state, *BoardPlayer().desktop);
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
    auto screen = std::make_unique<GameScreen>(*r.desktop, Templates());
    for (int k = 1; k < step; ++k) screen->FindGameArea();
    r.desktop->SetScreen(r.screen);
    state.ResumeTiming();
    benchmark::DoNotOptimize(screen->FindGameArea());
    state.PauseTiming();
    if (screen->Area().SearchStep() != step) state.SkipWithError("the tick searched another step");
    screen.reset();
    state.ResumeTiming();
  }
}
// The untimed ticks before each timed one take longer than it: a fixed count keeps the run short.
BENCHMARK(BM_WatchTickCold)->DenseRange(1, 6)->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_ScanBoardAndRack(benchmark::State& state) {
  ScanBoardAndRack(state, *BoardPlayer().desktop);
}
BENCHMARK(BM_ScanBoardAndRack)->Unit(benchmark::kMillisecond);

void BM_WatchTickAreaFoundAtScale1_5(benchmark::State& state) {
  WatchTickAreaFound(state, *BoardAtOneAndAHalf().desktop);
}
BENCHMARK(BM_WatchTickAreaFoundAtScale1_5)->Unit(benchmark::kMillisecond);

void BM_ScanBoardAndRackAtScale1_5(benchmark::State& state) {
  ScanBoardAndRack(state, *BoardAtOneAndAHalf().desktop);
}
BENCHMARK(BM_ScanBoardAndRackAtScale1_5)->Unit(benchmark::kMillisecond);

void BM_TickAndScan(benchmark::State& state) { ScanBoardAndRack(state, *BoardPlayer().desktop, true); }
BENCHMARK(BM_TickAndScan)->Unit(benchmark::kMillisecond);

void BM_TickAndScanAtScale1_5(benchmark::State& state) {
  ScanBoardAndRack(state, *BoardAtOneAndAHalf().desktop, true);
}
BENCHMARK(BM_TickAndScanAtScale1_5)->Unit(benchmark::kMillisecond);

void BM_RecordedCaptureOfTheWindow(benchmark::State& state) {
  CaptureOfTheWindow(state, *BoardPlayer().desktop);
}
BENCHMARK(BM_RecordedCaptureOfTheWindow)->Unit(benchmark::kMillisecond);

// The live desktop (--desktop), when it shows the game.
using bench::LiveDesktop;

void BM_X11WatchTickAreaFound(benchmark::State& state) {
  if (Desktop* desktop = LiveDesktop(state)) WatchTickAreaFound(state, *desktop);
}
void BM_X11ScanBoardAndRack(benchmark::State& state) {
  if (Desktop* desktop = LiveDesktop(state)) ScanBoardAndRack(state, *desktop);
}
void BM_X11CaptureOfTheWindow(benchmark::State& state) {
  if (Desktop* desktop = LiveDesktop(state)) CaptureOfTheWindow(state, *desktop);
}
BENCHMARK(BM_X11WatchTickAreaFound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_X11ScanBoardAndRack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_X11CaptureOfTheWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
