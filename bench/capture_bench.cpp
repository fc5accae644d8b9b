// Screen capture through the live desktop (--desktop; X11 by default on Linux): a whole 1280 x 1024
// screen, as a game's board reading takes it. scripts/bench runs it on a private Xvfb of that size
// when there is no display.

#include <benchmark/benchmark.h>

#include "live_desktop.h"

namespace tw {
namespace {

void BM_X11Capture1280x1024(benchmark::State& state) {
  Desktop* desktop = bench::LiveDesktop(state);
  if (desktop == nullptr) return;
  for (auto _ : state) {
    Image image = desktop->Capture(RectFromExtent(0, 0, 1280, 1024));
    benchmark::DoNotOptimize(image.Row(0));
  }
  state.SetItemsProcessed(state.iterations() * 1280 * 1024);
}
BENCHMARK(BM_X11Capture1280x1024)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
