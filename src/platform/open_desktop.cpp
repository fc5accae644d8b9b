/*
 * Maps the desktop name the user chose to a backend. An empty name becomes the build's native one,
 * "recorded:" plus a file loads a recording, and "x11", "x11:DISPLAY" or "win32" open the backends
 * compiled in. Anything else, or a failed open, gives nullptr, with the reason written only when
 * `error` is given.
 */
#include "platform/open_desktop.h"

#include "base/paths.h"
#include "platform/recorded/recorded_desktop.h"
#ifdef TW_HAVE_X11
#include "platform/x11/x11_desktop.h"
#endif
#ifdef TW_HAVE_WIN32
#include "platform/win32/win32_desktop.h"
#endif

namespace tw {
namespace {

constexpr std::string_view kRecordedPrefix = "recorded:";
constexpr std::string_view kX11Prefix = "x11:";

}  // namespace

std::string_view NativeDesktopChoice() {
#if defined(TW_HAVE_WIN32)
  return "win32";
#elif defined(TW_HAVE_X11)
  return "x11";
#else
  // With no native backend built, an empty choice stays empty and ends in the unknown-desktop
  // error below.
  return "";
#endif
}

std::unique_ptr<Desktop> OpenDesktop(std::string_view choice, std::string* error) {
  if (choice.empty()) choice = NativeDesktopChoice();
  if (choice.starts_with(kRecordedPrefix)) {
    const std::string_view file = choice.substr(kRecordedPrefix.size());
    // A bare "recorded:" would otherwise try to load an empty path.
    if (file.empty()) {
      if (error) *error = "recorded: name the recording, as in recorded:FILE.json";
      return nullptr;
    }
    std::string why;
    std::unique_ptr<Desktop> desktop = RecordedDesktop::Load(PathFromUtf8(file), &why);
    if (!desktop && error) *error = "recorded: " + why;
    return desktop;
  }
#ifdef TW_HAVE_X11
  if (choice == "x11") return OpenX11Desktop(nullptr, error);
  // The temporary string lives until the call returns, so its c_str() stays valid for
  // OpenX11Desktop.
  if (choice.starts_with(kX11Prefix)) return OpenX11Desktop(std::string(choice.substr(kX11Prefix.size())).c_str(), error);
#endif
#ifdef TW_HAVE_WIN32
  if (choice == "win32") return OpenWin32Desktop(error);
#endif
  if (error) {
    std::string known;
#ifdef TW_HAVE_X11
    known = "x11, x11:DISPLAY or ";
#endif
#ifdef TW_HAVE_WIN32
    known = "win32 or ";
#endif
    *error = "unknown desktop \"" + std::string(choice) + "\": choose " + known + "recorded:FILE.json";
  }
  return nullptr;
}

}  // namespace tw
