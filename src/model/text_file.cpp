#include "model/text_file.h"

#include "base/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tw {
namespace fs = std::filesystem;

namespace {

void SetError(std::string* error, const std::string& what, const fs::path& path, int code) {
  if (error) *error = what + " " + PathToUtf8(path) + ": " + std::strerror(code);
}

std::FILE* OpenFile(const fs::path& path, const char* mode) {
#ifdef _WIN32
  const std::wstring wide_mode(mode, mode + std::strlen(mode));
  return _wfopen(path.c_str(), wide_mode.c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

bool FlushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

}  // namespace

bool ReadWholeFile(const fs::path& path, std::string& out, std::string* error) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    SetError(error, "cannot read", path, EISDIR);
    return false;
  }
  std::FILE* file = OpenFile(path, "rb");
  if (!file) {
    SetError(error, "cannot open", path, errno);
    return false;
  }
  out.clear();
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  const int code = errno;
  std::fclose(file);
  if (failed) {
    SetError(error, "cannot read", path, code);
    return false;
  }
  return true;
}

bool ReplaceFileContents(const fs::path& path, std::string_view text, std::string* error) {
  std::error_code ec;
  // Replace what a link points to, not the link itself.
  fs::path target = fs::is_symlink(path, ec) ? fs::canonical(path, ec) : path;
  if (ec) target = path;
  if (fs::is_directory(target, ec)) {
    SetError(error, "cannot write", target, EISDIR);
    return false;
  }

  std::random_device random;
  fs::path temporary = target;
  temporary += ".tmp-" + std::to_string(random() % 1000000);

  std::FILE* file = OpenFile(temporary, "w");
  if (!file) {
    SetError(error, "cannot create", temporary, errno);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const bool flushed = written && FlushToDisk(file);
  const int code = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !flushed || !closed) {
    SetError(error, "cannot write", temporary, code ? code : EIO);
    fs::remove(temporary, ec);
    return false;
  }
  // The new file takes the old one's permissions, so a list kept private stays private.
  const fs::file_status old = fs::status(target, ec);
  if (!ec && fs::exists(old)) fs::permissions(temporary, old.permissions(), ec);
  fs::rename(temporary, target, ec);
  if (ec) {
    if (error) *error = "cannot replace " + PathToUtf8(target) + ": " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace tw
