// The pixel searches that every game-watch tick and every scan run.

#include <benchmark/benchmark.h>

#include "platform/desktop.h"
#include "recognition/matching.h"

namespace tw {
namespace {

// A game-like picture: large flat areas with soft gradients, which let a tolerant search get a
// long way into each candidate before giving up.
Image GameLikeCapture() {
  // Red steps by one every 53 columns and green drops by one every 40 rows; blue stays fixed. For
  // example, pixel (100, 90) is red 181 (180 + 100/53), green 198 (200 - 90/40), blue 160. Across
  // 848 x 600, red only reaches 180 to 195 and green 200 down to 186.
  Image capture(848, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 848; ++x)
      capture.SetPixel(x, y, Rgb(uint8_t(180 + (x / 53) % 20), uint8_t(200 - (y / 40) % 15), 160));
  return capture;
}

// Dark stripes lie on every fifth anti-diagonal, where (x + y) % 5 == 0. Between them is a
// gradient: red falls from 220 at x = 0 to 148 at x = 18, and blue rises from 90 at y = 0 to 180
// at y = 18.
Image Anchor() {
  Image pattern(19, 19);
  for (int y = 0; y < 19; ++y)
    for (int x = 0; x < 19; ++x)
      pattern.SetPixel(x, y, (x + y) % 5 == 0 ? Rgb(20, 60, 20) : Rgb(uint8_t(220 - 4 * x), 230, uint8_t(90 + 5 * y)));
  return pattern;
}

// Only the area capture is read here, so the desktop is never called.
class NoDesktop : public Desktop {
 public:
  std::vector<WindowId> Windows() override { return {}; }
  bool IsWindow(WindowId) override { return false; }
  bool IsVisible(WindowId) override { return false; }
  bool IsMinimised(WindowId) override { return false; }
  std::string ClassName(WindowId) override { return {}; }
  std::string Title(WindowId) override { return {}; }
  Rect WindowRect(WindowId) override { return {}; }
  WindowId Parent(WindowId) override { return 0; }
  std::vector<WindowId> Children(WindowId) override { return {}; }
  WindowId WindowFromPoint(Point) override { return 0; }
  WindowId DesktopWindow() override { return 1; }
  WindowId Foreground() override { return 0; }
  bool SetForeground(WindowId) override { return false; }
  bool SetWindowRect(WindowId, const Rect&) override { return false; }
  Image Capture(const Rect&) override { return {}; }
  bool SendMouse(const MouseInput&) override { return true; }
  bool SendKey(const KeyInput&) override { return true; }
  Point CursorPos() override { return {}; }
  Size ScreenSize() override { return {}; }
  bool ButtonsSwapped() override { return false; }
  bool ButtonDown(MouseButton) override { return false; }
  uint32_t TickCount() override { return 0; }
  void Sleep(uint32_t) override {}
};

// With `present`, the pattern is pasted over (800, 560) to (818, 578), close to the far corner of
// the searched rectangle. Without it, no copy of the pattern is drawn into the capture.
void FindAnchor(benchmark::State& state, bool present) {
  NoDesktop desktop;
  TemplateLibrary templates(std::filesystem::path("unused"));
  templates.Add(228, Anchor());
  ImageMatcher matcher(desktop, templates);
  Image capture = GameLikeCapture();
  if (present) {
    const Image anchor = Anchor();
    for (int y = 0; y < 19; ++y)
      for (int x = 0; x < 19; ++x) capture.SetPixel(800 + x, 560 + y, anchor.Pixel(x, y));
  }
  // The picture is set once, before the loop, so each timed iteration is the search alone.
  matcher.SetAreaCapture(capture);
  // The rectangle's corners are inclusive here, so {0, 0, 847, 599} covers the whole 848 x 600
  // capture.
  for (auto _ : state) benchmark::DoNotOptimize(matcher.FindTemplateLoose(2, TemplateId::BoardCorner, {0, 0, 847, 599}, 35, 10));
}

void BM_FindTemplateLooseHitNearEnd(benchmark::State& state) { FindAnchor(state, true); }
void BM_FindTemplateLooseNoHit(benchmark::State& state) { FindAnchor(state, false); }
BENCHMARK(BM_FindTemplateLooseHitNearEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindTemplateLooseNoHit)->Unit(benchmark::kMillisecond);

void BM_CountColourPixels160x60(benchmark::State& state) {
  NoDesktop desktop;
  TemplateLibrary templates(std::filesystem::path("unused"));
  ImageMatcher matcher(desktop, templates);
  matcher.SetAreaCapture(GameLikeCapture());
  for (auto _ : state) {
    // With inclusive corners, {300, 400, 459, 459} is 160 x 60. Inside it, red is 185 to 188 (x /
    // 53 is 5 to 8) and green is 190 or 189 (y / 40 is 10 or 11). Each pixel therefore sits a few
    // units from the asked colour Rgb(185, 195, 160).
    benchmark::DoNotOptimize(matcher.CountColourPixels(2, Rgb(185, 195, 160), {300, 400, 459, 459}, 30));
  }
}
BENCHMARK(BM_CountColourPixels160x60)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw
