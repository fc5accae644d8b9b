/*
 * Converts paths to and from UTF-8 text through std::u8string, and finds the executable's folder
 * and the per-user cache folder, each with a Windows branch and a POSIX branch.
 */
#include "base/paths.h"

#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tw {
namespace fs = std::filesystem;

fs::path PathFromUtf8(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string PathToUtf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

fs::path ProgramDirectory() {
#ifdef _WIN32
  std::wstring buffer(MAX_PATH, L'\0');
  // A returned length equal to the buffer's size may mean the name was cut short, so the buffer
  // doubles (260, 520, ...) and the call repeats until the name fits.
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  return fs::path(buffer).parent_path();
#else
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Without a readable /proc/self/exe the working folder is used instead; if that fails too, the
  // result is empty.
  return ec ? fs::current_path(ec) : exe.parent_path();
#endif
}

fs::path UserCacheDirectory() {
#ifdef _WIN32
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  return local && *local ? fs::path(local) / "tilewright" : fs::path();
#else
  // Relative values are to be ignored, as the XDG rules say.
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && *cache == '/') return fs::path(cache) / "tilewright";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return fs::path(home) / ".cache" / "tilewright";
  return {};
#endif
}

}  // namespace tw
