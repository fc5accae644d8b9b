// The recorded desktop: any bytes as a recording's window-list file, in a folder that also holds
// two small pictures ("screen.png" and "frame.png", 64 x 48) for it to name, and a link
// ("link.png") to a third beside the folder ("../outside.png"), which no recording may show. A
// recording that loads is written out as a recording and loaded again, and must describe the
// same desktop; then the calls the game code makes are run on it: the window tree,
// window-from-point, captures, mouse input, the clock and the frames they bring, and closing a
// window.

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/recorded/recorded_desktop.h"

using namespace tw;
namespace fs = std::filesystem;

namespace {

constexpr int kPictureWidth = 64;
constexpr int kPictureHeight = 48;
// A recording without a screen has a 1280 x 1024 one; writing that as a PNG on every run would
// cost more than everything else, so such a recording is not written back.
constexpr int64_t kLargestWrittenScreen = 256 * 256;
// Enough windows to reach every kind of tree, few enough to keep a run fast.
constexpr std::size_t kWindowsVisited = 64;

Image Picture(uint8_t shade) {
  Image picture(kPictureWidth, kPictureHeight);
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) picture.SetPixel(x, y, Rgb(shade, static_cast<uint8_t>(4 * x), static_cast<uint8_t>(5 * y)));
  return picture;
}

// The red of every pixel of the picture outside the recording's folder.
constexpr uint8_t kOutsideShade = 99;

const fs::path& RecordingFolder() {
  static const fs::path folder = [] {
    const fs::path path = fuzz::ScratchFolder() / "recording";
    fs::create_directories(path);
    TW_FUZZ_CHECK(WritePng(path / "screen.png", Picture(10)));
    TW_FUZZ_CHECK(WritePng(path / "frame.png", Picture(200)));
    TW_FUZZ_CHECK(WritePng(fuzz::ScratchFolder() / "outside.png", Picture(kOutsideShade)));
    fs::create_symlink("../outside.png", path / "link.png");
    return path;
  }();
  return folder;
}

// Whatever a recording shows comes from its own folder.
void CheckShown(const Image& shown) {
  TW_FUZZ_CHECK(shown.Empty() || RedOf(shown.Pixel(0, 0)) != kOutsideShade);
}

// The windows reachable from the top-level ones, each once, parents before children.
std::vector<WindowId> WindowTree(Desktop& desktop) {
  std::vector<WindowId> order;
  std::set<WindowId> seen{desktop.DesktopWindow()};
  std::vector<WindowId> pending = desktop.Windows();
  for (std::size_t i = 0; i < pending.size() && order.size() < kWindowsVisited; ++i) {
    if (!seen.insert(pending[i]).second) continue;
    order.push_back(pending[i]);
    for (WindowId child : desktop.Children(pending[i])) pending.push_back(child);
  }
  return order;
}

int64_t Extent(int32_t low, int32_t high) { return int64_t{high} - low + 1; }

void CheckSameDesktop(RecordedDesktop& original, RecordedDesktop& reloaded) {
  TW_FUZZ_CHECK(reloaded.DesktopWindow() == original.DesktopWindow());
  TW_FUZZ_CHECK(reloaded.ButtonsSwapped() == original.ButtonsSwapped());
  TW_FUZZ_CHECK(reloaded.CursorPos() == original.CursorPos());
  TW_FUZZ_CHECK(reloaded.Screen() == original.Screen());
  TW_FUZZ_CHECK(reloaded.Windows() == original.Windows());
  const std::vector<WindowId> tree = WindowTree(original);
  for (WindowId id : tree) {
    TW_FUZZ_CHECK(reloaded.ClassName(id) == original.ClassName(id));
    TW_FUZZ_CHECK(reloaded.Title(id) == original.Title(id));
    TW_FUZZ_CHECK(reloaded.WindowRect(id) == original.WindowRect(id));
    TW_FUZZ_CHECK(reloaded.IsVisible(id) == original.IsVisible(id));
    TW_FUZZ_CHECK(reloaded.IsMinimised(id) == original.IsMinimised(id));
    TW_FUZZ_CHECK(reloaded.Parent(id) == original.Parent(id));
    TW_FUZZ_CHECK(reloaded.Children(id) == original.Children(id));
  }
  // The foreground survives when it is a window the file holds.
  const WindowId foreground = original.Foreground();
  const bool kept = std::find(tree.begin(), tree.end(), foreground) != tree.end();
  if (tree.size() < kWindowsVisited) TW_FUZZ_CHECK(reloaded.Foreground() == (kept ? foreground : 0));
}

void RunDesktopCalls(RecordedDesktop& desktop) {
  const Size screen = desktop.ScreenSize();
  const std::vector<WindowId> tree = WindowTree(desktop);
  for (WindowId id : tree) {
    TW_FUZZ_CHECK(desktop.IsWindow(id));
    const WindowId parent = desktop.Parent(id);
    TW_FUZZ_CHECK(parent == 0 || desktop.IsWindow(parent));
    const Rect r = desktop.WindowRect(id);
    // Whatever lies under a corner of a window is a window or the desktop.
    TW_FUZZ_CHECK(desktop.IsWindow(desktop.WindowFromPoint({r.left, r.top})));
    TW_FUZZ_CHECK(desktop.IsWindow(desktop.WindowFromPoint({r.right, r.bottom})));
    const int64_t width = Extent(r.left, r.right);
    const int64_t height = Extent(r.top, r.bottom);
    if (width > 0 && height > 0 && width <= 256 && height <= 256) {
      const Image picture = desktop.Capture(r);
      TW_FUZZ_CHECK(picture.Width() == width && picture.Height() == height);
    }
  }
  TW_FUZZ_CHECK(desktop.IsWindow(desktop.WindowFromPoint(desktop.CursorPos())));

  // Input and time bring the frames; whichever is shown has the screen's size.
  const MouseInput inputs[] = {{MouseInput::Move, 30000, 40000}, {MouseInput::LeftDown}, {MouseInput::LeftUp},
                               {MouseInput::Move, 65535, 0}, {MouseInput::RightDown}, {MouseInput::RightUp}};
  for (const MouseInput& input : inputs) {
    desktop.SendMouse(input);
    desktop.Sleep(700);
    const Image& shown = desktop.Screen();
    CheckShown(shown);
    TW_FUZZ_CHECK(shown.Width() == screen.width && shown.Height() == screen.height);
    const Point cursor = desktop.CursorPos();
    if (input.kind == MouseInput::Move)
      TW_FUZZ_CHECK(cursor.x >= 0 && cursor.x < screen.width && cursor.y >= 0 && cursor.y < screen.height);
  }
  desktop.SetTickCount(UINT32_MAX);
  CheckShown(desktop.Screen());
  TW_FUZZ_CHECK(desktop.Screen().Width() == screen.width);
  TW_FUZZ_CHECK(desktop.Capture({-5, -5, 5, 5}).Width() == 11);

  if (!tree.empty()) {
    desktop.SetWindowRect(tree.back(), {0, 0, 9, 9});
    TW_FUZZ_CHECK(desktop.WindowRect(tree.back()) == (Rect{0, 0, 9, 9}));
    desktop.RemoveWindow(tree.front());
    TW_FUZZ_CHECK(!desktop.IsWindow(tree.front()));
    TW_FUZZ_CHECK(desktop.Foreground() != tree.front());
    for (WindowId id : desktop.Windows()) TW_FUZZ_CHECK(desktop.IsWindow(id));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fs::path json = RecordingFolder() / "desktop.json";
  fuzz::WriteBytes(json, fuzz::AsText(data, size));
  std::string error;
  const std::unique_ptr<RecordedDesktop> desktop = RecordedDesktop::Load(json, &error);
  if (!desktop) {
    TW_FUZZ_CHECK(!error.empty());
    return 0;
  }

  CheckShown(desktop->Screen());
  const Size screen = desktop->ScreenSize();
  if (int64_t{screen.width} * screen.height <= kLargestWrittenScreen) {
    // Written outside the recording's folder and removed after, so that no later input can name
    // what an earlier one left.
    const fs::path copy = fuzz::ScratchFolder() / "copy" / "desktop.json";
    fs::create_directories(copy.parent_path());
    TW_FUZZ_CHECK(WriteRecording(*desktop, copy, &error));
    const std::unique_ptr<RecordedDesktop> reloaded = RecordedDesktop::Load(copy, &error);
    if (!reloaded) std::fprintf(stderr, "%s\n", error.c_str());
    TW_FUZZ_CHECK(reloaded != nullptr);
    CheckSameDesktop(*desktop, *reloaded);
    fs::remove_all(copy.parent_path());
  }

  RunDesktopCalls(*desktop);
  return 0;
}
