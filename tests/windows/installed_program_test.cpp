// The installed tilewright.exe, used as a player would: it starts and shows its main window (a
// picture of it lands in TW_SCREENSHOTS), its options are changed in the dialog with the keyboard
// and reach the user's registry key, and a restart reads them back; beside a window of another
// process that shows the practice game, it finds the game on the Windows desktop and reads and
// solves it as it does the recording of that screen. The program is found where the list of
// installed programs says the installer put it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "platform/image.h"
#include "platform/recorded/recorded_desktop.h"
#include "platform/win32/win32_desktop.h"
#include "test_window_process.h"

#include <windows.h>

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr wchar_t kMainCaption[] = L"Tilewright 2.4 - Pogo Version";
constexpr wchar_t kOptionsCaption[] = L"Program Options";
constexpr wchar_t kSettingsKey[] = L"Software\\Tessarix Scanner";

fs::path FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? fs::path(value) : fs::path();
}

// The program and wine start windows slowly on a busy machine.
template <typename Done>
bool Eventually(Done done) {
  return test::Eventually(done, std::chrono::seconds(30));
}

std::wstring Setting(const wchar_t* name) {
  wchar_t value[300] = {};
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
    return L"(none)";
  return value;
}

std::string Narrow(const std::wstring& text) { return fs::path(text).string(); }

// A report of the window without what belongs to the run: the settings in force, the game list's
// entry (which names the desktop's window handle) and the time the solve took.
std::string ReportOf(const fs::path& file) {
  std::ifstream in(file);
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("settings:") || line.starts_with("game:")) continue;
    if (line.starts_with("status:")) line = line.substr(0, line.find(" in "));
    kept += line + "\n";
  }
  return kept;
}

fs::path InstalledProgram() {
  wchar_t folder[MAX_PATH] = {};
  DWORD size = sizeof folder;
  if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tilewright",
                   L"InstallLocation", RRF_RT_REG_SZ, nullptr, folder, &size) != ERROR_SUCCESS)
    return {};
  return fs::path(folder) / "tilewright.exe";
}

// The installed program in a process of its own, ended at the end of the test.
class Program {
 public:
  explicit Program(const std::wstring& arguments) {
    std::wstring command = L"\"" + InstalledProgram().wstring() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_);
    if (started_) CloseHandle(process_.hThread);
  }
  ~Program() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hProcess);
  }
  bool started() const { return started_; }
  // The exit status once the program has ended within `limit`; -1 otherwise.
  long ExitStatus(std::chrono::milliseconds limit) {
    if (WaitForSingleObject(process_.hProcess, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) return -1;
    DWORD status = 0;
    GetExitCodeProcess(process_.hProcess, &status);
    return static_cast<long>(status);
  }

 private:
  bool started_ = false;
  PROCESS_INFORMATION process_{};
};

class InstalledProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(InstalledProgram())) << "no installed program at \"" << InstalledProgram() << "\"";
    std::string error;
    desktop_ = OpenWin32Desktop(&error);
    ASSERT_NE(desktop_, nullptr) << error;
    // A first start: no settings of the user's yet.
    RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
  }

  void Keys(std::initializer_list<uint16_t> downs) {
    for (const uint16_t key : downs) ASSERT_TRUE(desktop_->SendKey({key, false}));
    for (auto key = std::rbegin(downs); key != std::rend(downs); ++key) ASSERT_TRUE(desktop_->SendKey({*key, true}));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }

  void Picture(HWND window, const std::string& name) {
    const fs::path folder = FromEnvironment("TW_SCREENSHOTS");
    if (folder.empty()) return;
    fs::create_directories(folder);
    RECT r{};
    GetWindowRect(window, &r);
    std::string error;
    EXPECT_TRUE(WritePng(folder / name, desktop_->Capture(Rect{r.left, r.top, r.right - 1, r.bottom - 1}), &error))
        << error;
  }

  std::unique_ptr<Desktop> desktop_;
};

TEST_F(InstalledProgramTest, ShowsItsWindowAndKeepsOptionsChangedInTheDialogInTheUsersKeyAcrossARestart) {
  {
    Program program(L"");
    ASSERT_TRUE(program.started());
    HWND main = nullptr;
    ASSERT_TRUE(Eventually([&] { return (main = FindWindowW(nullptr, kMainCaption)) != nullptr && IsWindowVisible(main); }))
        << "the main window never showed";
    // Let it paint, and its game watch tick once ("Game not found." on wine's empty desktop).
    std::this_thread::sleep_for(std::chrono::seconds(2));
    Picture(main, "main-window.png");
    // Topmost, as a first start with no settings keeps it.
    EXPECT_NE(GetWindowLongPtrW(main, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // The window menu's About command opens the About box. (Wine keeps a window's menus in its
    // own process, so another process cannot read the menu's items as it can on Windows.)
    PostMessageW(main, WM_SYSCOMMAND, 16, 0);
    HWND about = nullptr;
    EXPECT_TRUE(Eventually([&] { return (about = FindWindowW(nullptr, L"About Tilewright")) != nullptr; }))
        << "the window menu's About item opened nothing";
    if (about) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      Picture(about, "about-box.png");
      PostMessageW(about, WM_CLOSE, 0, 0);
      EXPECT_TRUE(Eventually([&] { return FindWindowW(nullptr, L"About Tilewright") == nullptr; }));
    }

    const WindowId id = reinterpret_cast<uintptr_t>(main);
    ASSERT_TRUE(desktop_->SetForeground(id));
    Keys({VK_CONTROL, 'P'});
    HWND options = nullptr;
    ASSERT_TRUE(Eventually([&] { return (options = FindWindowW(nullptr, kOptionsCaption)) != nullptr; }))
        << "Ctrl+P opened no options dialog";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Picture(options, "options-dialog.png");
    // "Always on top" has the focus: uncheck it, then "Always play again", and accept.
    Keys({VK_SPACE});
    Keys({VK_TAB});
    Keys({VK_SPACE});
    Keys({VK_RETURN});
    ASSERT_TRUE(Eventually([&] { return FindWindowW(nullptr, kOptionsCaption) == nullptr; }))
        << "Enter did not accept the options";

    EXPECT_TRUE(Eventually([&] { return Setting(L"AlwaysOnTop") == L"0"; })) << Narrow(Setting(L"AlwaysOnTop"));
    EXPECT_EQ(Setting(L"AlwaysPlayAgain"), L"0");
    EXPECT_EQ(Setting(L"PlaySoundOnStartup2"), L"0");
    EXPECT_EQ(Setting(L"ClickDelay"), L"500");
    // Switched off at once, not at the next start.
    main = FindWindowW(nullptr, kMainCaption);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(Eventually([&] { return (GetWindowLongPtrW(main, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0; }));

    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.ExitStatus(std::chrono::seconds(20)), 0);
  }

  // The restart reads them back: its report of the window names the settings in force.
  const fs::path report = fs::temp_directory_path() / "tilewright-restart-report.txt";
  fs::remove(report);
  const fs::path recording = FromEnvironment("TW_TEST_DATA") / "screens" / "board-player.json";
  Program restarted(L"--desktop \"recorded:" + recording.wstring() + L"\" --report \"" + report.wstring() + L"\"");
  ASSERT_TRUE(restarted.started());
  ASSERT_EQ(restarted.ExitStatus(std::chrono::seconds(90)), 0);
  std::ifstream in(report);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "settings: AlwaysOnTop=0 AlwaysPlayAgain=0 PlaySoundOnStartup2=0 ClickDelay=500");
  RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
}

TEST_F(InstalledProgramTest, FindsReadsAndSolvesTheGameOnTheWindowsDesktopAsOnItsRecording) {
  const fs::path screens = FromEnvironment("TW_TEST_DATA") / "screens";
  const fs::path recording = screens / "board-player.json";
  const fs::path recorded = fs::temp_directory_path() / "tilewright-recorded-report.txt";
  const fs::path live = fs::temp_directory_path() / "tilewright-desktop-report.txt";
  fs::remove(recorded);
  fs::remove(live);
  {
    Program program(L"--desktop \"recorded:" + recording.wstring() + L"\" --report \"" + recorded.wstring() + L"\"");
    ASSERT_EQ(program.ExitStatus(std::chrono::seconds(90)), 0);
  }
  std::string error;
  const auto sample = RecordedDesktop::Load(recording, &error);
  ASSERT_NE(sample, nullptr) << error;
  const WindowId shown = sample->Windows().front();
  const Rect place = sample->WindowRect(shown);

  // The program first, moved clear of where the game will show: it reads the game off the screen.
  Program program(L"--report \"" + live.wstring() + L"\"");
  HWND main = nullptr;
  ASSERT_TRUE(Eventually([&] { return (main = FindWindowW(nullptr, kMainCaption)) != nullptr && IsWindowVisible(main); }));
  RECT r{};
  GetWindowRect(main, &r);
  SetWindowPos(main, nullptr, GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left), 0, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Chrome's frame class, at the recording's place, showing its screen.
  test::TestWindowProcess game(*desktop_,
                               {"--class", "Chrome_WidgetWin_1", "--title", sample->Title(shown), "--rect",
                                test::Extent(place), "--picture", (screens / "board-player.png").string(), "--at",
                                test::Corner(place)},
                               "Chrome_WidgetWin_1");
  ASSERT_NE(game.window(), 0u);
  ASSERT_EQ(program.ExitStatus(std::chrono::seconds(90)), 0) << "no game found on the desktop";
  const std::string report = ReportOf(live);
  EXPECT_EQ(report, ReportOf(recorded));
  EXPECT_NE(report.find("status:  Found 5451 plays"), std::string::npos) << report;
}

}  // namespace
}  // namespace tw
