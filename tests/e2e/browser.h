#pragma once
// Starts Debian's Chromium as an app window on the test's X display, with a fresh profile, and
// stops it (the whole process group) when the object goes.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop.h"

extern char** environ;

namespace tw::test {

// Where the build found Chromium.
inline constexpr const char* kChromium = TW_CHROMIUM;

class Browser {
 public:
  // Opens `url` in an app window whose page area is `width` x `height` page pixels, drawn at
  // `scale` device pixels a page pixel, and waits (up to `timeout`) for a browser window whose
  // title starts with `titlePrefix`. nullptr and `error` on failure.
  static std::unique_ptr<Browser> Start(Desktop& desktop, const std::string& url, const std::string& titlePrefix,
                                        std::string* error, int width = 848, int height = 600,
                                        std::chrono::seconds timeout = std::chrono::seconds(60), double scale = 1.0) {
    auto browser = std::unique_ptr<Browser>(new Browser(desktop));
    if (!browser->Spawn(url, width, height, scale, error)) return nullptr;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      browser->window_ = browser->FindWindow(titlePrefix);
      if (browser->window_ != 0) return browser;
      int status = 0;
      if (waitpid(browser->pid_, &status, WNOHANG) == browser->pid_) {
        browser->pid_ = 0;
        if (error) *error = "chromium ended before its window appeared (status " + std::to_string(status) + ")";
        return nullptr;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (error) *error = "no window titled \"" + titlePrefix + "...\" appeared";
    return nullptr;
  }

  ~Browser() {
    if (pid_ > 0) {
      kill(-pid_, SIGTERM);
      for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    if (!profile_.empty()) std::filesystem::remove_all(profile_, ignored);
  }

  WindowId window() const { return window_; }

  // The window's title once it starts with `prefix` and differs from `unlike`, or "" after
  // `timeout`.
  std::string WaitForTitle(const std::string& prefix, const std::string& unlike,
                           std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
      const std::string title = desktop_.Title(window_);
      if (title.rfind(prefix, 0) == 0 && title != unlike) return title;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return "";
  }

 private:
  explicit Browser(Desktop& desktop) : desktop_(desktop) {}

  bool Spawn(const std::string& url, int width, int height, double scale, std::string* error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-chromium-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      if (error) *error = "cannot make a profile folder";
      return false;
    }
    profile_ = pattern;
    std::vector<std::string> args = {kChromium,
                                     "--app=" + url,
                                     "--test-type",
                                     "--force-device-scale-factor=" + ScaleText(scale),
                                     "--user-data-dir=" + profile_.string(),
                                     "--no-first-run",
                                     "--no-default-browser-check",
                                     "--disable-gpu",
                                     "--disable-features=Translate,MediaRouter",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--password-store=basic",
                                     "--window-position=0,0",
                                     "--window-size=" + std::to_string(width) + "," + std::to_string(height)};
    // Chromium refuses to run as root with its sandbox on; CI machines run the tests as root.
    if (geteuid() == 0) args.push_back("--no-sandbox");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Chromium talks a lot on its standard streams; none of it is the test's business.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawn(&pid_, kChromium, &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
      pid_ = 0;
      if (error) *error = std::string("cannot start ") + kChromium;
      return false;
    }
    return true;
  }

  static std::string ScaleText(double scale) {
    std::string text = std::to_string(scale);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  }

  WindowId FindWindow(const std::string& titlePrefix) const {
    for (WindowId id : desktop_.Windows()) {
      const std::string cls = desktop_.ClassName(id);
      if (cls.find("hromium") == std::string::npos) continue;
      if (desktop_.IsVisible(id) && desktop_.Title(id).rfind(titlePrefix, 0) == 0) return id;
    }
    return 0;
  }

  Desktop& desktop_;
  pid_t pid_ = 0;
  std::filesystem::path profile_;
  WindowId window_ = 0;
};

}  // namespace tw::test
