// Screen capture through the X11 backend: a whole 1280 x 1024 screen, as a game's board reading
// takes it. scripts/bench runs it on a private Xvfb of that size when there is no display.

#include <benchmark/benchmark.h>

#ifdef TW_HAVE_X11

#include <memory>
#include <string>

#include "platform/x11/x11_desktop.h"

namespace tw {
namespace {

void BM_X11Capture1280x1024(benchmark::State& state) {
  std::string error;
  const std::unique_ptr<Desktop> desktop = OpenX11Desktop(nullptr, &error);
  if (desktop == nullptr) {
    state.SkipWithError(("no X display: " + error).c_str());
    return;
  }
  for (auto _ : state) {
    Image image = desktop->Capture(RectFromExtent(0, 0, 1280, 1024));
    benchmark::DoNotOptimize(image.Row(0));
  }
  state.SetItemsProcessed(state.iterations() * 1280 * 1024);
}
BENCHMARK(BM_X11Capture1280x1024)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw

#endif  // TW_HAVE_X11
