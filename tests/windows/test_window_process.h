#pragma once
// Starts tw_test_window (beside the test program) in a process of its own, waits until its window
// is on the desktop, and closes it at the end.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop.h"

// After our headers: windows.h defines RGB as a macro, which would rename tw::RGB.
#include <windows.h>

namespace tw::test {

inline std::filesystem::path ProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::filesystem::path(std::wstring(path, length)).parent_path();
}

// tw_test_window's rectangle options: "X,Y,W,H", and a corner "X,Y".
inline std::string Extent(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.Width()) + "," +
         std::to_string(r.Height());
}
inline std::string Corner(const Rect& r) { return std::to_string(r.left) + "," + std::to_string(r.top); }

class TestWindowProcess {
 public:
  // `args` are tw_test_window's (they must hold its --class). Waits up to 20 s for a visible
  // window of that class; window() is 0 when none came.
  TestWindowProcess(Desktop& desktop, const std::vector<std::string>& args, const std::string& className) {
    std::wstring command = L"\"" + (ProgramFolder() / "tw_test_window.exe").wstring() + L"\"";
    for (const std::string& arg : args) command += L" \"" + std::filesystem::path(std::u8string(arg.begin(), arg.end())).wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_)) {
      return;
    }
    CloseHandle(process_.hThread);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (window_ == 0 && std::chrono::steady_clock::now() < deadline) {
      for (const WindowId w : desktop.Windows()) {
        if (desktop.ClassName(w) == className && desktop.IsVisible(w)) window_ = w;
      }
      if (window_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The first paint has been asked for by the time the window shows; give it a moment to land.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  ~TestWindowProcess() { Close(); }
  TestWindowProcess(const TestWindowProcess&) = delete;
  TestWindowProcess& operator=(const TestWindowProcess&) = delete;

  WindowId window() const { return window_; }
  HWND hwnd() const { return reinterpret_cast<HWND>(static_cast<uintptr_t>(window_)); }

  // Closes the window as a user would and waits for the process to end. True when it ended.
  bool Close() {
    if (process_.hProcess == nullptr) return true;
    if (window_ != 0) PostMessageW(hwnd(), WM_CLOSE, 0, 0);
    bool ended = WaitForSingleObject(process_.hProcess, 10000) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hProcess);
    process_.hProcess = nullptr;
    return ended;
  }

 private:
  PROCESS_INFORMATION process_{};
  WindowId window_ = 0;
};

// Polls every 20 ms until `done` holds, for up to `limit`; whether it came to hold.
template <typename Done>
bool Eventually(Done done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The lines of the window's log as they stand.
inline std::vector<std::string> LogLines(const std::filesystem::path& log) {
  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Waits up to 5 s for the log to hold a line equal to `last`; returns the lines up to it.
inline std::vector<std::string> LogLinesUntil(const std::filesystem::path& log, const std::string& last) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    std::vector<std::string> lines = LogLines(log);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == last) {
        lines.resize(i + 1);
        return lines;
      }
    }
    if (std::chrono::steady_clock::now() > deadline) return lines;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace tw::test
