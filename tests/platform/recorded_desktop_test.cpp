#include "platform/recorded/recorded_desktop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace tw {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const fs::path kFixture = fs::path(TW_TEST_DATA) / "recorded" / "desktop.json";

// The pattern tests/data/recorded/screen.png was drawn with.
Colour FixturePixel(int x, int y) { return Rgb(4 * x, 5 * y, (2 * (x + y)) & 0xff); }

class TempDir {
 public:
  TempDir() {
    std::random_device seed;
    path_ = fs::temp_directory_path() / ("tw-recorded-" + std::to_string(seed()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  fs::path Write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
    return path_ / name;
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// A window with the given place in the tree; the rest keeps its defaults.
RecordedWindow Window(WindowId id, Rect rect, WindowId parent = 0, std::vector<WindowId> children = {}) {
  RecordedWindow w;
  w.id = id;
  w.rect = rect;
  w.parent = parent;
  w.children = std::move(children);
  return w;
}
RecordedWindow Hidden(RecordedWindow w) {
  w.visible = false;
  return w;
}
RecordedWindow Minimised(RecordedWindow w) {
  w.minimised = true;
  return w;
}

TEST(RecordedDesktopLoad, ReadsTheFixtureInStackingOrder) {
  std::string error;
  auto desktop = RecordedDesktop::Load(kFixture, &error);
  ASSERT_TRUE(desktop) << error;

  // 20 has z 0; 10 has z 1; 11 (no z, second in the file) ties with 10 and stays after it; 30
  // has z 2; 40 (no z, fifth in the file) comes last. Only top-level windows are listed.
  EXPECT_THAT(desktop->Windows(), ElementsAre(20, 10, 30, 40));
  EXPECT_EQ(desktop->ClassName(10), "chromium.Chromium");
  EXPECT_EQ(desktop->Title(10), "Practice");
  EXPECT_EQ(desktop->WindowRect(10), (Rect{0, 0, 39, 29}));  // the file's [0, 0, 40, 30] ends one past
  EXPECT_THAT(desktop->Children(10), ElementsAre(11));
  EXPECT_EQ(desktop->Parent(11), 10u);
  EXPECT_EQ(desktop->Parent(10), 0u);
  EXPECT_EQ(desktop->Title(11), "");  // absent: default
  EXPECT_TRUE(desktop->IsVisible(10));
  EXPECT_FALSE(desktop->IsVisible(30));
  EXPECT_TRUE(desktop->IsMinimised(40));
  EXPECT_FALSE(desktop->IsMinimised(10));
  EXPECT_EQ(desktop->WindowRect(40), (Rect{-32000, -32000, -31841, -31973}));

  EXPECT_EQ(desktop->DesktopWindow(), 1u);
  EXPECT_TRUE(desktop->IsWindow(1));
  EXPECT_FALSE(desktop->IsWindow(12));
  EXPECT_EQ(desktop->WindowRect(1), (Rect{0, 0, 63, 47}));
  EXPECT_EQ(desktop->Foreground(), 10u);
  EXPECT_EQ(desktop->CursorPos(), (Point{5, 6}));
  EXPECT_TRUE(desktop->ButtonsSwapped());
  EXPECT_EQ(desktop->ScreenSize(), (Size{64, 48}));
}

TEST(RecordedDesktopLoad, CaptureGivesThePicturesPixelsAndBlackOutside) {
  std::string error;
  auto desktop = RecordedDesktop::Load(kFixture, &error);
  ASSERT_TRUE(desktop) << error;

  const Image whole = desktop->Capture({0, 0, 63, 47});
  ASSERT_EQ(whole.Width(), 64);
  ASSERT_EQ(whole.Height(), 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) ASSERT_EQ(whole.Pixel(x, y), FixturePixel(x, y)) << x << "," << y;
  }

  // Two pixels over every edge.
  const Image over = desktop->Capture({-2, -2, 65, 49});
  ASSERT_EQ(over.Width(), 68);
  ASSERT_EQ(over.Height(), 52);
  for (int y = 0; y < 52; ++y) {
    for (int x = 0; x < 68; ++x) {
      const bool inside = x >= 2 && x < 66 && y >= 2 && y < 50;
      ASSERT_EQ(over.Pixel(x, y), inside ? FixturePixel(x - 2, y - 2) : Rgb(0, 0, 0)) << x << "," << y;
    }
  }
}

TEST(RecordedDesktopLoad, MissingOptionalFieldsTakeTheirDefaults) {
  TempDir dir;
  std::string error;
  auto desktop = RecordedDesktop::Load(dir.Write("d.json", R"({"windows": [{"id": 5, "rect": [1, 2, 3, 4]}]})"), &error);
  ASSERT_TRUE(desktop) << error;
  EXPECT_THAT(desktop->Windows(), ElementsAre(5));
  EXPECT_EQ(desktop->ClassName(5), "");
  EXPECT_TRUE(desktop->IsVisible(5));
  EXPECT_FALSE(desktop->IsMinimised(5));
  EXPECT_TRUE(desktop->Children(5).empty());
  EXPECT_EQ(desktop->DesktopWindow(), 1u);
  EXPECT_EQ(desktop->Foreground(), 0u);
  EXPECT_EQ(desktop->CursorPos(), (Point{0, 0}));
  EXPECT_FALSE(desktop->ButtonsSwapped());
  EXPECT_EQ(desktop->ScreenSize(), (Size{1280, 1024}));
  EXPECT_EQ(desktop->Capture({0, 0, 1279, 1023}), Image(1280, 1024));
}

TEST(RecordedDesktopLoad, ReportsWhatIsWrongAndWithWhichFile) {
  struct Case {
    const char* name;
    std::string json;
    const char* says;
  };
  const std::string fixturePng = (fs::path(TW_TEST_DATA) / "recorded" / "screen.png").generic_string();
  const std::vector<Case> cases = {
      {"not JSON", R"({"windows": [)", "not valid JSON"},
      {"not an object", "[1, 2]", "top level must be an object"},
      {"misspelt top-level field", R"({"buttonSwapped": true})", "unknown field \"buttonSwapped\""},
      {"misspelt window field", R"({"windows": [{"id": 5, "rect": [0, 0, 1, 1], "minimized": true}]})",
       "unknown field \"minimized\""},
      {"windows not an array", R"({"windows": {"id": 5}})", "\"windows\" must be an array"},
      {"no id", R"({"windows": [{"rect": [0, 0, 1, 1]}]})", "window 1: \"id\" is missing"},
      {"id as text", R"({"windows": [{"id": "5", "rect": [0, 0, 1, 1]}]})", "\"id\" must be a positive integer"},
      {"id 0", R"({"windows": [{"id": 0, "rect": [0, 0, 1, 1]}]})", "\"id\" must not be 0"},
      {"no rect", R"({"windows": [{"id": 5}]})", "window 5: \"rect\" is missing"},
      {"short rect", R"({"windows": [{"id": 5, "rect": [0, 0, 1]}]})", "\"rect\" must be an array of 4"},
      {"fractional rect", R"({"windows": [{"id": 5, "rect": [0, 0, 1.5, 1]}]})", "\"rect\" must be an integer"},
      {"huge rect", R"({"windows": [{"id": 5, "rect": [0, 0, 4294967296, 1]}]})", "\"rect\" is out of range"},
      {"inside-out rect", R"({"windows": [{"id": 5, "rect": [10, 0, 5, 1]}]})", "right or bottom before"},
      {"rect ending at the least integer", R"({"windows": [{"id": 5, "rect": [-2147483648, 0, -2147483648, 1]}]})",
       "\"rect\" is out of range"},
      {"visible as number", R"({"windows": [{"id": 5, "rect": [0, 0, 1, 1], "visible": 1}]})", "true or false"},
      {"title as number", R"({"windows": [{"id": 5, "rect": [0, 0, 1, 1], "title": 7}]})",
       "\"title\" must be a string"},
      {"duplicate id", R"({"windows": [{"id": 5, "rect": [0, 0, 1, 1]}, {"id": 5, "rect": [0, 0, 2, 2]}]})",
       "window 5: the id is used twice"},
      {"the desktop's id", R"({"windows": [{"id": 1, "rect": [0, 0, 1, 1]}]})", "the desktop window's"},
      {"unknown child", R"({"windows": [{"id": 5, "rect": [0, 0, 1, 1], "children": [99]}]})",
       "child 99 is not a window"},
      {"unknown parent", R"({"windows": [{"id": 5, "rect": [0, 0, 1, 1], "parent": 99}]})",
       "parent 99 is not a window"},
      {"parent not listing the child",
       R"({"windows": [{"id": 5, "rect": [0, 0, 1, 1]}, {"id": 6, "rect": [0, 0, 1, 1], "parent": 5}]})",
       "does not list it"},
      {"child naming no parent",
       R"({"windows": [{"id": 5, "rect": [0, 0, 1, 1], "children": [6]}, {"id": 6, "rect": [0, 0, 1, 1]}]})",
       "child 6 names another parent"},
      {"parents in a circle",
       R"({"windows": [{"id": 5, "rect": [0, 0, 1, 1], "parent": 6, "children": [6]},
                       {"id": 6, "rect": [0, 0, 1, 1], "parent": 5, "children": [5]}]})",
       "window 5: its parents lead back to it"},
      {"unknown foreground", R"({"foreground": 7})", "\"foreground\" is not a window"},
      {"cursor as object", R"({"cursor": {"x": 1, "y": 2}})", "\"cursor\" must be an array of 2"},
      {"screen as number", R"({"screen": 3})", "\"screen\" must be a string"},
      {"missing picture", R"({"screen": "nowhere.png"})", "nowhere.png"},
      {"picture not a PNG", R"({"screen": "d.json"})", "not a PNG file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path json = dir.Write("d.json", c.json);
    std::string error;
    std::unique_ptr<RecordedDesktop> desktop;
    ASSERT_NO_THROW(desktop = RecordedDesktop::Load(json, &error));
    EXPECT_FALSE(desktop);
    EXPECT_THAT(error, StartsWith(json.string() + ": "));
    EXPECT_THAT(error, HasSubstr(c.says));
  }

  // The file itself missing; and no error text wanted at all.
  std::string error;
  EXPECT_FALSE(RecordedDesktop::Load("/nonexistent/d.json", &error));
  EXPECT_THAT(error, StartsWith("/nonexistent/d.json: "));
  EXPECT_FALSE(RecordedDesktop::Load("/nonexistent/d.json", nullptr));
  // An endless file is not read until memory runs out.
  EXPECT_FALSE(RecordedDesktop::Load("/dev/zero", &error));
  EXPECT_THAT(error, StartsWith("/dev/zero: larger than "));
}

TEST(RecordedDesktopLoad, RefusesPicturesOutsideTheRecordingsFolder) {
  TempDir outside;
  ASSERT_TRUE(WritePng(outside.Path() / "secret.png", Image(8, 6)));
  TempDir dir;
  const fs::path folder = dir.Path() / "recording";
  fs::create_directories(folder / "pictures");
  ASSERT_TRUE(WritePng(folder / "pictures" / "screen.png", Image(8, 6)));
  fs::create_symlink(outside.Path(), folder / "elsewhere");
  fs::create_symlink(outside.Path() / "secret.png", folder / "secret-link.png");
  // A folder whose name starts like the recording's: a prefix of the text is not a parent.
  fs::create_directories(dir.Path() / "recording-2");
  ASSERT_TRUE(WritePng(dir.Path() / "recording-2" / "screen.png", Image(8, 6)));

  // As they stand in the JSON file, escapes and all.
  const std::string bad[] = {
      "/etc/passwd",
      (outside.Path() / "secret.png").string(),
      "../recording-2/screen.png",
      "pictures/../../recording-2/screen.png",
      "../../../../../../../../etc/passwd",
      "..",
      "elsewhere/secret.png",
      "secret-link.png",
      R"(pictures/screen.png\u0000/../../../etc/passwd)",
  };
  auto load = [&](const std::string& json, std::string* error) {
    std::ofstream(folder / "d.json", std::ios::binary | std::ios::trunc) << json;
    std::unique_ptr<RecordedDesktop> desktop;
    EXPECT_NO_THROW(desktop = RecordedDesktop::Load(folder / "d.json", error));
    return desktop;
  };
  for (const std::string& name : bad) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(load(R"({"screen": ")" + name + R"("})", &error));
    EXPECT_THAT(error, StartsWith((folder / "d.json").string() + ": \"screen\""));
    EXPECT_THAT(error, HasSubstr("outside the recording's folder"));

    EXPECT_FALSE(load(R"({"screen": "pictures/screen.png", "frames": [{"screen": ")" + name +
                          R"(", "afterInputs": 1}]})",
                      &error));
    EXPECT_THAT(error, StartsWith((folder / "d.json").string() + ": frame 1 "));
    EXPECT_THAT(error, HasSubstr("outside the recording's folder"));
  }

  // Paths that stay inside, "." and ".." within it included, still load.
  for (const std::string name : {"pictures/screen.png", "./pictures/../pictures/./screen.png"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_TRUE(load(R"({"screen": ")" + name + R"("})", &error)) << error;
  }
}

// A chain of windows, each the only child of the one before, as deep as a hand-made or hostile
// recording can make it. The window at depth d has id d + 2 and reaches from x = 0 to
// 69999 - d, so at (x, 0) the deepest window holding the point is the one at depth 69999 - x.
constexpr WindowId ChainWindowAt(int depth) { return static_cast<WindowId>(depth) + 2; }
Rect ChainRect(int depth) { return RectFromExtent(0, 0, 70000 - depth, 10); }

void ExpectChainAnswers(RecordedDesktop& d, int depth) {
  const WindowId deepest = ChainWindowAt(depth - 1);
  EXPECT_THAT(d.Windows(), ElementsAre(ChainWindowAt(0)));
  EXPECT_EQ(d.WindowFromPoint({69999 - (depth - 1), 0}), deepest);
  EXPECT_EQ(d.WindowFromPoint({0, 9}), deepest);
  EXPECT_EQ(d.WindowFromPoint({69999 - depth / 3, 0}), ChainWindowAt(depth / 3));
  EXPECT_EQ(d.WindowFromPoint({69999, 5}), ChainWindowAt(0));
  EXPECT_EQ(d.WindowFromPoint({70000, 5}), d.DesktopWindow());
  EXPECT_EQ(d.Parent(deepest), ChainWindowAt(depth - 2));
  EXPECT_THAT(d.Children(ChainWindowAt(depth - 2)), ElementsAre(deepest));
}

TEST(RecordedDesktop, AChainOfSixtyThousandWindowsLoadsAndAnswers) {
  constexpr int kDepth = 60000;
  std::string json = R"({"windows": [)";
  for (int d = 0; d < kDepth; ++d) {
    json += (d ? ",\n" : "") + std::string(R"({"id": )") + std::to_string(ChainWindowAt(d)) + R"(, "rect": [0, 0, )" +
            std::to_string(70000 - d) + R"(, 10], "parent": )" + std::to_string(d == 0 ? 0 : ChainWindowAt(d - 1)) +
            (d + 1 < kDepth ? R"(, "children": [)" + std::to_string(ChainWindowAt(d + 1)) + "]}" : std::string("}"));
  }
  json += "]}";
  TempDir dir;
  std::string error;
  auto desktop = RecordedDesktop::Load(dir.Write("chain.json", json), &error);
  ASSERT_TRUE(desktop) << error;
  ExpectChainAnswers(*desktop, kDepth);

  // Closing the top closes the whole chain.
  desktop->RemoveWindow(ChainWindowAt(0));
  EXPECT_FALSE(desktop->IsWindow(ChainWindowAt(kDepth - 1)));
  EXPECT_EQ(desktop->WindowFromPoint({0, 0}), desktop->DesktopWindow());
}

TEST(RecordedDesktop, WindowFromPointFindsTheTopmostShownWindowAndItsDeepestChild) {
  RecordedDesktop d;
  // Stacking, topmost first: 6 (hidden) and 7 (minimised) cover everything but must be passed
  // over; then 2 with children 3 (holding 5), 9 (hidden) and 4; then 8.
  d.AddWindow(Hidden(Window(6, {0, 0, 199, 199})));
  d.AddWindow(Minimised(Window(7, {0, 0, 199, 199})));
  d.AddWindow(Window(2, {0, 0, 99, 99}, 0, {3, 9, 4}));
  d.AddWindow(Window(8, {50, 50, 149, 149}));
  d.AddWindow(Window(3, {10, 10, 49, 49}, 2, {5}));
  d.AddWindow(Window(5, {20, 20, 29, 29}, 3));
  d.AddWindow(Hidden(Window(9, {60, 60, 69, 69}, 2)));
  d.AddWindow(Window(4, {40, 40, 89, 89}, 2));
  EXPECT_THAT(d.Windows(), ElementsAre(6, 7, 2, 8));

  struct Case {
    Point at;
    WindowId found;
  };
  const Case cases[] = {
      {{5, 5}, 2},      // the parent itself, outside every child
      {{15, 15}, 3},    // a child
      {{25, 25}, 5},    // a grandchild
      {{45, 45}, 3},    // children 3 and 4 overlap: the one listed first is on top
      {{65, 65}, 4},    // the hidden child 9 is passed over
      {{95, 95}, 2},    // inside 2 but no child
      {{99, 99}, 2},    // last pixel of 2...
      {{100, 100}, 8},  // ...and the next one lies outside it: 8 shows through
      {{199, 199}, 1},  // only hidden and minimised windows there: the desktop
      {{-1, 5}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(d.WindowFromPoint(c.at), c.found) << c.at.x << "," << c.at.y;
}

TEST(RecordedDesktop, RemovingAWindowClosesItsDescendantsToo) {
  RecordedDesktop d;
  d.AddWindow(Window(2, {0, 0, 99, 99}, 0, {3}));
  d.AddWindow(Window(3, {10, 10, 49, 49}, 2, {4}));
  d.AddWindow(Window(4, {20, 20, 29, 29}, 3));
  d.AddWindow(Window(8, {0, 0, 9, 9}));
  d.SetForegroundWindow(4);

  d.RemoveWindow(3);
  EXPECT_TRUE(d.IsWindow(2));
  EXPECT_FALSE(d.IsWindow(3));
  EXPECT_FALSE(d.IsWindow(4));
  EXPECT_EQ(d.FindWindow(4), nullptr);
  EXPECT_TRUE(d.Children(2).empty());
  EXPECT_EQ(d.WindowFromPoint({25, 25}), 2u);
  EXPECT_EQ(d.Foreground(), 0u);

  d.RemoveWindow(2);
  EXPECT_THAT(d.Windows(), ElementsAre(8));
  EXPECT_EQ(d.WindowFromPoint({50, 50}), d.DesktopWindow());
}

TEST(RecordedDesktop, WindowRequestsAndInputAreLoggedWithTheClock) {
  RecordedDesktop d;
  d.AddWindow(Window(2, {0, 0, 99, 99}));
  d.SetForegroundWindow(1);

  EXPECT_TRUE(d.SetForeground(2));
  d.Sleep(7);
  EXPECT_FALSE(d.SetForeground(99));  // asked for, logged, refused
  EXPECT_EQ(d.Foreground(), 2u);
  EXPECT_TRUE(d.SetWindowRect(2, {10, 20, 30, 40}));
  EXPECT_EQ(d.WindowRect(2), (Rect{10, 20, 30, 40}));
  EXPECT_FALSE(d.SetWindowRect(99, {1, 2, 3, 4}));
  d.Sleep(3);
  d.SendKey({0x41, true});
  d.SendMouse({MouseInput::RightDown, 0, 0});

  const auto& e = d.Events();
  ASSERT_EQ(e.size(), 6u);
  EXPECT_EQ(e[0].kind, RecordedEvent::Foreground);
  EXPECT_EQ(e[0].window, 2u);
  EXPECT_EQ(e[0].time, 0u);
  EXPECT_EQ(e[1].window, 99u);
  EXPECT_EQ(e[1].time, 7u);
  EXPECT_EQ(e[2].kind, RecordedEvent::WindowRect);
  EXPECT_EQ(e[2].rect, (Rect{10, 20, 30, 40}));
  EXPECT_EQ(e[3].window, 99u);
  EXPECT_EQ(e[4].kind, RecordedEvent::Key);
  EXPECT_EQ(e[4].key, (KeyInput{0x41, true}));
  EXPECT_EQ(e[4].time, 10u);
  EXPECT_EQ(e[5].kind, RecordedEvent::Mouse);
  EXPECT_EQ(e[5].mouse.kind, MouseInput::RightDown);
  EXPECT_EQ(d.CursorPos(), (Point{0, 0}));  // only moves move the cursor

  d.ClearEvents();
  EXPECT_TRUE(d.Events().empty());
}

// A move's absolute coordinates land the cursor on exactly the pixel they were scaled from.
TEST(RecordedDesktop, MoveUndoesTheAbsoluteScalingForEveryPixel) {
  for (const Size screen : {Size{1920, 1080}, Size{1280, 1024}, Size{3840, 2160}, Size{7, 2}}) {
    RecordedDesktop d;
    d.SetScreen(Image(screen.width, screen.height));
    for (int i = 0; i < std::max(screen.width, screen.height); ++i) {
      const int x = std::min(i, screen.width - 1);
      const int y = std::min(i, screen.height - 1);
      d.SendMouse({MouseInput::Move, static_cast<int32_t>(65535.0 / (screen.width - 1) * x),
                   static_cast<int32_t>(65535.0 / (screen.height - 1) * y)});
      ASSERT_EQ(d.CursorPos(), (Point{x, y})) << screen.width << "x" << screen.height;
    }
  }
  RecordedDesktop d;
  d.SetScreen(Image(1920, 1080));
  d.SendMouse({MouseInput::Move, 65535, 65535});
  EXPECT_EQ(d.CursorPos(), (Point{1919, 1079}));
  d.SendMouse({MouseInput::Move, 0, 0});
  EXPECT_EQ(d.CursorPos(), (Point{0, 0}));
}

TEST(RecordedDesktop, SleepAdvancesTheFakeClockAndCallsTheHook) {
  RecordedDesktop d;
  d.SetScreen(Image(4, 4));
  std::vector<uint32_t> seen;
  d.SetSleepHook([&](uint32_t now) {
    seen.push_back(now);
    if (now >= 10) d.SetScreen(Image(4, 4, Rgb(9, 9, 9)));
  });
  d.Sleep(4);
  EXPECT_EQ(d.Capture({0, 0, 0, 0}).Pixel(0, 0), Rgb(0, 0, 0));
  d.Sleep(6);
  EXPECT_EQ(d.Capture({0, 0, 0, 0}).Pixel(0, 0), Rgb(9, 9, 9));
  EXPECT_THAT(seen, ElementsAre(4, 10));
  EXPECT_EQ(d.TickCount(), 10u);

  d.SetTickCount(0xFFFFFFFEu);
  d.Sleep(5);
  EXPECT_EQ(d.TickCount(), 3u);
}

// ---- Frames ----------------------------------------------------------------------------------

// Frame pictures are filled with grey 10 * their number in the list; the screen is black.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 6;
Image Shade(int number) {
  const auto grey = static_cast<uint8_t>(10 * number);
  return Image(kFrameWidth, kFrameHeight, Rgb(grey, grey, grey));
}
// Which of the pictures this is: 0 for the screen, else the frame's number; -1 for a picture of
// the wrong size or not of one colour.
int NumberOf(const Image& picture) {
  for (int number = 0; number <= 9; ++number) {
    if (picture == Shade(number)) return number;
  }
  return -1;
}
// Which picture `d` captures.
int Shown(RecordedDesktop& d) { return NumberOf(d.Capture(RectFromExtent(0, 0, kFrameWidth, kFrameHeight))); }

// Frame 1 after 3 inputs, 2 from 4 s, 3 after 2 releases, 4 after 6 inputs.
struct FrameSpec {
  FrameTrigger trigger;
  const char* json;  // the same trigger as the file writes it
};
const FrameSpec kFrames[] = {
    {FrameTrigger::AfterInputs(3), R"("afterInputs": 3)"},
    {FrameTrigger::FromTime(4000), R"("fromTime": 4000)"},
    {FrameTrigger::AfterReleases(2), R"("afterReleases": 2)"},
    {FrameTrigger::AfterInputs(6), R"("afterInputs": 6)"},
};

std::unique_ptr<RecordedDesktop> FramesInCode() {
  auto d = std::make_unique<RecordedDesktop>();
  d->SetScreen(Shade(0));
  for (std::size_t i = 0; i < std::size(kFrames); ++i) {
    std::string error;
    EXPECT_TRUE(d->AddFrame(Shade(static_cast<int>(i) + 1), kFrames[i].trigger, &error)) << error;
  }
  return d;
}

std::unique_ptr<RecordedDesktop> FramesFromFile(const TempDir& dir) {
  // The pictures in a folder of their own: frame paths are relative to the JSON file.
  fs::create_directories(dir.Path() / "pictures");
  std::string json = R"({"screen": "pictures/screen.png", "frames": [)";
  EXPECT_TRUE(WritePng(dir.Path() / "pictures" / "screen.png", Shade(0)));
  for (std::size_t i = 0; i < std::size(kFrames); ++i) {
    const std::string name = "pictures/frame" + std::to_string(i + 1) + ".png";
    EXPECT_TRUE(WritePng(dir.Path() / name, Shade(static_cast<int>(i) + 1)));
    json += (i ? ", " : "") + std::string(R"({"screen": ")") + name + "\", " + kFrames[i].json + "}";
  }
  std::string error;
  auto d = RecordedDesktop::Load(dir.Write("frames.json", json + "]}"), &error);
  EXPECT_TRUE(d) << error;
  return d;
}

// Replays a script of requests, one letter each: m move, p left press, L R M left, right and
// middle release, k K key down and up, f a foreground request, w a window-rect request, x
// clearing the log.
void Play(RecordedDesktop& d, const std::string& script) {
  for (char c : script) {
    switch (c) {
      case 'm': d.SendMouse({MouseInput::Move, 100, 100}); break;
      case 'p': d.SendMouse({MouseInput::LeftDown, 0, 0}); break;
      case 'L': d.SendMouse({MouseInput::LeftUp, 0, 0}); break;
      case 'R': d.SendMouse({MouseInput::RightUp, 0, 0}); break;
      case 'M': d.SendMouse({MouseInput::MiddleUp, 0, 0}); break;
      case 'k': d.SendKey({0x41, false}); break;
      case 'K': d.SendKey({0x41, true}); break;
      case 'f': d.SetForeground(d.DesktopWindow()); break;
      case 'w': d.SetWindowRect(99, {0, 0, 1, 1}); break;
      case 'x': d.ClearEvents(); break;
      default: FAIL() << "no request '" << c << "'";
    }
  }
}

TEST(RecordedDesktopFrames, ShowTheLastFrameWhoseTriggerHolds) {
  struct Case {
    const char* name;
    const char* script;
    uint32_t sleep;
    int shown;
  };
  const Case cases[] = {
      {"nothing yet", "", 0, 0},
      {"two inputs", "mm", 0, 0},
      {"the third input", "mmp", 0, 1},
      {"key presses and releases are inputs", "kKk", 0, 1},
      {"window requests are not inputs", "ffwwmm", 0, 0},
      {"clearing the log keeps the count", "mmxm", 0, 1},
      {"a millisecond early", "", 3999, 0},
      {"on time", "", 4000, 2},
      {"the time frame, later in the list, wins over the input frame", "mmm", 4000, 2},
      {"the input frame before the time", "mmm", 3999, 1},
      {"releases of every button count", "RM", 0, 3},
      {"a key release is not a mouse release", "LkK", 0, 1},
      {"a press is not a release", "ppL", 0, 1},
      {"the release frame, later in the list, wins over the time frame", "LL", 5000, 3},
      {"five inputs at the time", "mmmmm", 4000, 2},
      {"the sixth input: the last frame wins over all", "pLpLpL", 4000, 4},
      {"long after everything", "mmmmmmmmmm", 100000, 4},
  };
  TempDir dir;
  struct Source {
    const char* name;
    std::function<std::unique_ptr<RecordedDesktop>()> make;
  };
  const Source sources[] = {{"AddFrame", FramesInCode}, {"file", [&] { return FramesFromFile(dir); }}};
  for (const Source& source : sources) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(source.name) + ": " + c.name);
      const auto d = source.make();
      ASSERT_TRUE(d);
      Play(*d, c.script);
      d->Sleep(c.sleep);
      EXPECT_EQ(Shown(*d), c.shown);
      EXPECT_EQ(NumberOf(d->Screen()), c.shown);
      EXPECT_EQ(d->ScreenSize(), (Size{kFrameWidth, kFrameHeight}));
    }
  }
}

TEST(RecordedDesktopFrames, FollowTheClockBackAndForth) {
  const auto d = FramesInCode();
  d->SetTickCount(4000);
  EXPECT_EQ(Shown(*d), 2);
  d->SetTickCount(3999);  // the picture is the clock's now, not a history of it
  EXPECT_EQ(Shown(*d), 0);
}

TEST(RecordedDesktopFrames, SetScreenShowsItsPictureForGoodAndDropsTheFrames) {
  auto d = FramesInCode();
  Play(*d, "mmm");
  ASSERT_EQ(Shown(*d), 1);
  d->SetScreen(Shade(7));
  Play(*d, "LLLLLL");
  d->Sleep(10000);
  EXPECT_EQ(Shown(*d), 7);

  // Frames added afterwards go by the counts since the desktop was made: 9 inputs are past.
  ASSERT_TRUE(d->AddFrame(Shade(8), FrameTrigger::AfterInputs(9)));
  EXPECT_EQ(Shown(*d), 8);
  ASSERT_TRUE(d->AddFrame(Shade(9), FrameTrigger::AfterInputs(10)));
  EXPECT_EQ(Shown(*d), 8);
  Play(*d, "k");
  EXPECT_EQ(Shown(*d), 9);

  // What is recorded is the picture shown now.
  TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteRecording(*d, dir.Path() / "now.json", &error)) << error;
  const auto loaded = RecordedDesktop::Load(dir.Path() / "now.json", &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(NumberOf(loaded->Screen()), 9);
}

TEST(RecordedDesktopFrames, AddFrameRefusesAWrongSizeOrAThresholdOutOfOrder) {
  struct Case {
    const char* name;
    Image picture;
    FrameTrigger trigger;
    const char* says;
  };
  // After frames 1..4 of kFrames.
  const Case cases[] = {
      {"too narrow", Image(kFrameWidth - 1, kFrameHeight), FrameTrigger::AfterInputs(9),
       "the picture is 7 x 6, the screen 8 x 6"},
      {"too tall", Image(kFrameWidth, kFrameHeight + 1), FrameTrigger::AfterInputs(9),
       "the picture is 8 x 7, the screen 8 x 6"},
      {"empty", Image(), FrameTrigger::FromTime(9000), "the picture is 0 x 0"},
      {"inputs below the last input frame's", Shade(5), FrameTrigger::AfterInputs(5),
       "\"afterInputs\" 5 is below frame 4's 6"},
      {"time below the time frame's", Shade(5), FrameTrigger::FromTime(3999),
       "\"fromTime\" 3999 is below frame 2's 4000"},
      {"releases below the release frame's", Shade(5), FrameTrigger::AfterReleases(1),
       "\"afterReleases\" 1 is below frame 3's 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto d = FramesInCode();
    std::string error;
    EXPECT_FALSE(d->AddFrame(c.picture, c.trigger, &error));
    EXPECT_THAT(error, HasSubstr(c.says));
    Play(*d, "LLLLLLLLLL");
    d->Sleep(10000);
    EXPECT_EQ(Shown(*d), 4);  // nothing was added
  }

  // Equal thresholds are in order, and the later frame wins; a threshold of 0 holds at once.
  RecordedDesktop d;
  d.SetScreen(Shade(0));
  ASSERT_TRUE(d.AddFrame(Shade(1), FrameTrigger::AfterReleases(0)));
  ASSERT_TRUE(d.AddFrame(Shade(2), FrameTrigger::AfterReleases(0)));
  EXPECT_EQ(Shown(d), 2);
}

TEST(RecordedDesktopFrames, WithoutFramesTheScreenStaysWhateverHappens) {
  std::string error;
  auto desktop = RecordedDesktop::Load(kFixture, &error);
  ASSERT_TRUE(desktop) << error;
  const Image before = desktop->Capture({0, 0, 63, 47});
  Play(*desktop, "mpLkKRM");
  desktop->Sleep(100000);
  EXPECT_EQ(desktop->Capture({0, 0, 63, 47}), before);
  EXPECT_EQ(desktop->Screen(), before);
}

// A few kilobytes of JSON can name thousands of frames: a picture that many frames show is
// decoded once and shared, and the pictures of a recording, each counted once, are bounded
// before any is decoded.
TEST(RecordedDesktopFrames, APictureOfManyFramesIsHeldOnceAndARecordingsPixelsAreBounded) {
  TempDir dir;
  ASSERT_TRUE(WritePng(dir.Path() / "screen.png", Shade(0)));
  ASSERT_TRUE(WritePng(dir.Path() / "a.png", Shade(1)));
  std::string frames;
  for (int i = 1; i <= 5000; ++i)
    frames += std::string(frames.empty() ? "" : ", ") + R"({"screen": ")" + (i % 2 ? "a.png" : "./a.png") +
              R"(", "afterInputs": )" + std::to_string(i) + "}";
  std::string error;
  const auto desktop =
      RecordedDesktop::Load(dir.Write("many.json", R"({"screen": "screen.png", "frames": [)" + frames + "]}"), &error);
  ASSERT_TRUE(desktop) << error;
  ASSERT_TRUE(desktop->SendKey({'A', false}));
  const Image* first = &desktop->Screen();
  EXPECT_EQ(*first, Shade(1));
  ASSERT_TRUE(desktop->SendKey({'A', true}));
  EXPECT_EQ(&desktop->Screen(), first) << "each frame holds a picture of its own";

  // Nine different pictures of 4096 x 4096: more than two of the largest screens in all.
  ASSERT_TRUE(WritePng(dir.Path() / "big.png", Image(4096, 4096)));
  frames.clear();
  for (int i = 1; i <= 8; ++i) {
    const std::string name = "big" + std::to_string(i) + ".png";
    fs::copy_file(dir.Path() / "big.png", dir.Path() / name);
    frames += std::string(frames.empty() ? "" : ", ") + R"({"screen": ")" + name + R"(", "afterInputs": )" +
              std::to_string(i) + "}";
  }
  EXPECT_FALSE(
      RecordedDesktop::Load(dir.Write("big.json", R"({"screen": "big.png", "frames": [)" + frames + "]}"), &error));
  EXPECT_THAT(error, HasSubstr("the pictures of the recording hold more than 134217728 pixels in all"));
}

TEST(RecordedDesktopFrames, LoadReportsTheFileTheFrameAndWhatIsWrong) {
  struct Case {
    const char* name;
    std::string frames;  // the value of "frames" beside an 8 x 6 screen
    const char* says;
  };
  const Case cases[] = {
      {"not an array", R"({"screen": "a.png", "afterInputs": 1})", "\"frames\" must be an array"},
      {"not an object", R"([3])", "frame 1: must be an object"},
      {"misspelt field", R"([{"screen": "a.png", "afterInput": 1}])", "frame 1: unknown field \"afterInput\""},
      {"no picture", R"([{"afterInputs": 1}])", "frame 1: \"screen\" is missing"},
      {"picture as number", R"([{"screen": 2, "afterInputs": 1}])", "frame 1: \"screen\" must be a string"},
      {"no trigger", R"([{"screen": "a.png"}])", "frame 1 (a.png): needs a trigger"},
      {"two triggers", R"([{"screen": "a.png", "afterInputs": 1, "fromTime": 5}])",
       "frame 1 (a.png): has both \"afterInputs\" and \"fromTime\""},
      {"three triggers", R"([{"screen": "a.png", "fromTime": 5, "afterReleases": 1, "afterInputs": 1}])",
       "has both \"afterInputs\" and \"afterReleases\""},
      {"negative", R"([{"screen": "a.png", "fromTime": -1}])", "frame 1 (a.png): \"fromTime\" must not be negative"},
      {"fraction", R"([{"screen": "a.png", "afterReleases": 1.5}])", "\"afterReleases\" must be an integer"},
      {"text", R"([{"screen": "a.png", "afterInputs": "3"}])", "\"afterInputs\" must be an integer"},
      {"past the clock's range", R"([{"screen": "a.png", "fromTime": 4294967296}])", "\"fromTime\" is out of range"},
      {"missing picture", R"([{"screen": "a.png", "afterInputs": 1}, {"screen": "nowhere.png", "afterInputs": 2}])",
       "frame 2 (nowhere.png): the picture: "},
      {"picture not a PNG", R"([{"screen": "d.json", "afterInputs": 1}])", "frame 1 (d.json): the picture: "},
      {"picture of the wrong size", R"([{"screen": "a.png", "fromTime": 1}, {"screen": "small.png", "fromTime": 2}])",
       "frame 2 (small.png): the picture is 4 x 3, the screen 8 x 6"},
      {"threshold below an earlier one of its kind",
       R"([{"screen": "a.png", "afterInputs": 5}, {"screen": "a.png", "fromTime": 1},
           {"screen": "a.png", "afterInputs": 4}])",
       "frame 3 (a.png): \"afterInputs\" 4 is below frame 1's 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_TRUE(WritePng(dir.Path() / "screen.png", Shade(0)));
    ASSERT_TRUE(WritePng(dir.Path() / "a.png", Shade(1)));
    ASSERT_TRUE(WritePng(dir.Path() / "small.png", Image(4, 3)));
    const fs::path json = dir.Write("d.json", R"({"screen": "screen.png", "frames": )" + c.frames + "}");
    std::string error;
    std::unique_ptr<RecordedDesktop> desktop;
    ASSERT_NO_THROW(desktop = RecordedDesktop::Load(json, &error));
    EXPECT_FALSE(desktop);
    EXPECT_THAT(error, StartsWith(json.string() + ": "));
    EXPECT_THAT(error, HasSubstr(c.says));
  }

  // Without a "screen" the frames must have the size of the default black one.
  TempDir dir;
  ASSERT_TRUE(WritePng(dir.Path() / "a.png", Shade(1)));
  std::string error;
  EXPECT_FALSE(RecordedDesktop::Load(dir.Write("d.json", R"({"frames": [{"screen": "a.png", "afterInputs": 1}]})"),
                                     &error));
  EXPECT_THAT(error, HasSubstr("the picture is 8 x 6, the screen 1280 x 1024"));
}

TEST(WaitPumping, PumpsForTheWholeWaitByTheDesktopsClock) {
  struct Case {
    uint32_t start;
    uint32_t wait;
  };
  // The waits starting at 0xFFFFFFF0 cross the 2^32 wrap of the tick count.
  for (const Case c : {Case{0, 0}, Case{0xFFFFFFF0u, 0}, Case{1000, 25}, Case{0xFFFFFFF0u, 40}}) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.wait);
    RecordedDesktop d;
    d.SetTickCount(c.start);
    int sleeps = 0;
    d.SetSleepHook([&](uint32_t) { ++sleeps; });
    int pumps = 0;
    uint32_t lastPumpAt = c.start;
    WaitPumping(d, c.wait, [&] {
      ++pumps;
      lastPumpAt = d.TickCount();
    });
    EXPECT_EQ(d.TickCount(), static_cast<uint32_t>(c.start + c.wait));
    if (c.wait == 0) {
      EXPECT_EQ(pumps, 0);
      EXPECT_EQ(sleeps, 0);
    } else {
      EXPECT_GT(pumps, 0);
      // Still pumping in the wait's last millisecond, not only at its start.
      EXPECT_EQ(static_cast<uint32_t>(lastPumpAt - c.start), c.wait - 1);
    }
  }
}

TEST(WriteRecording, WhatIsWrittenLoadsBackTheSame) {
  RecordedDesktop desktop;
  Image screen(40, 30, Rgb(9, 8, 7));
  screen.SetPixel(39, 29, Rgb(200, 100, 50));
  desktop.SetScreen(screen);
  RecordedWindow game = Window(20, {5, 6, 35, 26}, 0, {21});
  game.className = "chromium.Chromium";
  game.title = "Practice \xff";  // not UTF-8: written with a replacement, never aborting
  desktop.AddWindow(game);
  desktop.AddWindow(Window(21, {5, 10, 35, 26}, 20));
  RecordedWindow other = Window(30, {0, 0, 9, 9});
  other.minimised = true;
  desktop.AddWindow(other);
  desktop.SetForegroundWindow(20);
  desktop.SetCursor({7, 8});
  desktop.SetButtonsSwapped(true);

  TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteRecording(desktop, dir.Path() / "shot.json", &error)) << error;
  const auto loaded = RecordedDesktop::Load(dir.Path() / "shot.json", &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->Screen(), screen);
  EXPECT_THAT(loaded->Windows(), ElementsAre(20, 30));
  EXPECT_THAT(loaded->Children(20), ElementsAre(21));
  EXPECT_EQ(loaded->Parent(21), 20u);
  EXPECT_EQ(loaded->WindowRect(21), (Rect{5, 10, 35, 26}));
  EXPECT_EQ(loaded->ClassName(20), "chromium.Chromium");
  EXPECT_THAT(loaded->Title(20), StartsWith("Practice "));
  EXPECT_TRUE(loaded->IsMinimised(30));
  EXPECT_EQ(loaded->Foreground(), 20u);
  EXPECT_EQ(loaded->CursorPos(), (Point{7, 8}));
  EXPECT_TRUE(loaded->ButtonsSwapped());

  // A foreground outside the list is written as none; an unwritable place fails with its name.
  desktop.SetForegroundWindow(99);
  ASSERT_TRUE(WriteRecording(desktop, dir.Path() / "again.json", &error)) << error;
  const auto again = RecordedDesktop::Load(dir.Path() / "again.json", &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->Foreground(), 0u);
  EXPECT_FALSE(WriteRecording(desktop, dir.Path() / "no-such-folder" / "x.json", &error));
  EXPECT_THAT(error, HasSubstr("no-such-folder"));
}

// A recording is written only where its name says: NAME.json and NAME.png beside it, each saved
// whole and never onto a device, a pipe or through a link planted beside it.
TEST(WriteRecording, WritesOnlyAJsonNameAndNeverThroughLinksOrOntoDevices) {
  RecordedDesktop desktop;
  desktop.SetScreen(Image(8, 6, Rgb(1, 2, 3)));
  TempDir dir;
  const auto write = [&](const fs::path& path) {
    std::ofstream(path, std::ios::binary) << "the user's own\n";
  };
  const auto read = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::string error;
  // A picture named as the output: JSON would go over it, the picture beside it over itself.
  write(dir.Path() / "shot.png");
  for (const char* name : {"shot.png", "shot", "shot.json.txt", ".json"}) {
    EXPECT_FALSE(WriteRecording(desktop, dir.Path() / name, &error)) << name;
    EXPECT_THAT(error, HasSubstr("must end in \".json\"")) << name;
  }
  EXPECT_EQ(read(dir.Path() / "shot.png"), "the user's own\n");

  // Links planted where a save used to put its temporary files.
  const fs::path precious = dir.Path() / "precious";
  write(precious);
  fs::create_symlink(precious, dir.Path() / "rec.json.part");
  fs::create_symlink(precious, dir.Path() / "rec.png.part");
  ASSERT_TRUE(WriteRecording(desktop, dir.Path() / "rec.json", &error)) << error;
  EXPECT_EQ(read(precious), "the user's own\n");
  ASSERT_TRUE(RecordedDesktop::Load(dir.Path() / "rec.json", &error)) << error;

  // A pipe as the output or as its picture is refused, not waited on or replaced.
  ASSERT_EQ(mkfifo((dir.Path() / "fifo.json").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir.Path() / "piped.png").c_str(), 0600), 0);
  for (const char* name : {"fifo.json", "piped.json"}) {
    EXPECT_FALSE(WriteRecording(desktop, dir.Path() / name, &error)) << name;
    EXPECT_THAT(error, HasSubstr("not a regular file")) << name;
  }
  EXPECT_TRUE(fs::is_fifo(dir.Path() / "fifo.json"));
  EXPECT_TRUE(fs::is_fifo(dir.Path() / "piped.png"));
  // A window list that cannot be written leaves no picture without it.
  EXPECT_FALSE(fs::exists(dir.Path() / "fifo.png"));
}

TEST(WriteRecording, WritesATreeOfAnyDepth) {
  // Deeper than the stack would allow a walk that recursed, even with the sanitizers' frames.
  constexpr int kDepth = 10000;
  RecordedDesktop desktop;
  desktop.SetScreen(Image(8, 6));
  for (int d = 0; d < kDepth; ++d) {
    std::vector<WindowId> children;
    if (d + 1 < kDepth) children.push_back(ChainWindowAt(d + 1));
    desktop.AddWindow(Window(ChainWindowAt(d), ChainRect(d), d == 0 ? 0 : ChainWindowAt(d - 1), children));
  }
  TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteRecording(desktop, dir.Path() / "chain.json", &error)) << error;
  const auto loaded = RecordedDesktop::Load(dir.Path() / "chain.json", &error);
  ASSERT_TRUE(loaded) << error;
  ExpectChainAnswers(*loaded, kDepth);
}

}  // namespace
}  // namespace tw
