// The capture library end to end on the Windows desktop: a window of another process shows a
// recorded board screen of the practice game at its native size and place, and tilewright-scan's
// code finds it as the game window, finds the game area and reads the board and the rack exactly
// as the recording's sample says.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "capture/game_screen.h"
#include "platform/recorded/recorded_desktop.h"
#include "recognition/template_library.h"
#include "platform/win32/win32_desktop.h"
#include "scan_cli.h"
#include "test_window_process.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

const fs::path kScreens = fs::path(TW_TEST_DATA) / "screens";
const fs::path kTemplates = fs::path(TW_SOURCE_DIR) / "resources/templates";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A sample's lines without its comments and blank lines.
std::vector<std::string> DataLines(const fs::path& sample) {
  std::ifstream in(sample);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> lines = Lines(text.str());
  std::erase_if(lines, [](const std::string& line) { return line.empty() || line[0] == '#'; });
  return lines;
}

class ScanOnWindows : public ::testing::TestWithParam<const char*> {};

TEST_P(ScanOnWindows, ReadsTheBoardAndRackAsTheSampleSays) {
  const fs::path json = kScreens / (std::string(GetParam()) + ".json");
  std::string error;
  const auto recording = RecordedDesktop::Load(json, &error);
  ASSERT_NE(recording, nullptr) << error;
  const std::vector<WindowId> windows = recording->Windows();
  ASSERT_EQ(windows.size(), 1u);
  const Rect place = recording->WindowRect(windows[0]);
  const std::string title = recording->Title(windows[0]);

  const auto desktop = OpenWin32Desktop(&error);
  ASSERT_NE(desktop, nullptr) << error;
  // Chrome's frame class: the game window search takes any class it does not exclude.
  test::TestWindowProcess window(*desktop,
                                 {"--class", "Chrome_WidgetWin_1", "--title", title, "--rect", test::Extent(place),
                                  "--picture", (kScreens / (std::string(GetParam()) + ".png")).string(), "--at",
                                  test::Corner(place)},
                                 "Chrome_WidgetWin_1");
  ASSERT_NE(window.window(), 0u);

  std::ostringstream out, err;
  ASSERT_EQ(RunScanCommand({"--ticks", "6"}, kTemplates, out, err), 0) << err.str();
  std::vector<std::string> lines = Lines(out.str());
  ASSERT_FALSE(lines.empty());
  // The turn is left to the recordings' own tests: the samples do not all say it.
  std::erase_if(lines, [](const std::string& line) { return line.starts_with("turn:"); });
  std::vector<std::string> expected = DataLines(kScreens / (std::string(GetParam()) + ".txt"));
  std::erase_if(expected, [](const std::string& line) { return line.starts_with("title:") || line.starts_with("turn:"); });
  const auto anchor = std::find_if(expected.begin(), expected.end(), [](const std::string& line) { return line.starts_with("anchor:"); });
  ASSERT_NE(anchor, expected.end());
  expected.insert(anchor + 1, "title: " + title);
  EXPECT_EQ(lines, expected);
}

// An app window at the screen's corner, with blanks on the board and on the rack; and a browser
// window with tabs and a toolbar elsewhere on the screen.
INSTANTIATE_TEST_SUITE_P(Recordings, ScanOnWindows, ::testing::Values("board-player", "board-browser"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

// A browser window that the search has just found gets its zoom reset to 100 % with Ctrl+0 once it
// has been in front for 3 seconds, as keys that arrive in that window.
TEST(WindowUpkeepOnWindows, ResetsANewBrowserWindowsZoomWithControlZero) {
  std::string error;
  const auto desktop = OpenWin32Desktop(&error);
  ASSERT_NE(desktop, nullptr) << error;
  const fs::path log = fs::temp_directory_path() / ("tw_zoom_" + std::to_string(GetCurrentProcessId()) + ".log");
  fs::remove(log);
  test::TestWindowProcess window(*desktop,
                                 {"--class", "Chrome_WidgetWin_1", "--title", "Practice", "--rect", "10,10,848,600",
                                  "--log", log.string()},
                                 "Chrome_WidgetWin_1");
  ASSERT_NE(window.window(), 0u);
  ASSERT_TRUE(desktop->SetForeground(window.window()));

  const TemplateLibrary templates{fs::path()};
  GameScreen screen(*desktop, templates);
  screen.FindGameArea();
  ASSERT_EQ(screen.Window().Id(), window.window());
  EXPECT_TRUE(screen.Window().ZoomResetPending());
  std::this_thread::sleep_for(std::chrono::milliseconds(3100));
  screen.FindGameArea();
  EXPECT_FALSE(screen.Window().ZoomResetPending());
  std::vector<std::string> keys = test::LogLinesUntil(log, "key-up 17");
  std::erase_if(keys, [](const std::string& line) { return !line.starts_with("key-"); });
  EXPECT_EQ(keys, (std::vector<std::string>{"key-down 17", "key-down 48", "key-up 48", "key-up 17"}));
  window.Close();
  fs::remove(log);
}

}  // namespace
}  // namespace tw
