#include "model/text_file.h"

#include "base/paths.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace tw {
namespace fs = std::filesystem;

namespace {

// A save writes "<name>.tilewright-save-" and six digits beside the file; nothing else is ever
// removed as a leftover of an interrupted save. The name says whose it is: a user's own
// "export.csv.tmp-123456" is no file of ours.
constexpr const char* kTemporaryInfix = ".tilewright-save-";
constexpr std::size_t kTemporaryDigits = 6;
constexpr int kTemporaryAttempts = 100;

void SetError(std::string* error, const std::string& what, const fs::path& path, int code) {
  if (error) *error = what + " " + PathToUtf8(path) + ": " + std::strerror(code);
}

std::FILE* OpenFile(const fs::path& path, const char* mode) {
#ifdef _WIN32
  const std::wstring wideMode(mode, mode + std::strlen(mode));
  return _wfopen(path.c_str(), wideMode.c_str());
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

std::string SizeText(std::size_t bytes) {
  if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

fs::path FolderOf(const fs::path& file) {
  const fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

fs::path TemporaryName(const fs::path& target, unsigned number) {
  std::string digits = std::to_string(number % 1000000);
  digits.insert(0, kTemporaryDigits - digits.size(), '0');
  fs::path temporary = target;
  temporary += kTemporaryInfix + digits;
  return temporary;
}

// Whether the name is one a save gives its temporary file: "<name>.tilewright-save-" and six digits.
bool IsTemporaryName(const fs::path& candidate) {
  const fs::path::string_type name = candidate.filename().native();
  const fs::path::string_type infix = fs::path(kTemporaryInfix).native();
  if (name.size() < 1 + infix.size() + kTemporaryDigits) return false;
  const std::size_t at = name.size() - kTemporaryDigits - infix.size();
  if (name.compare(at, infix.size(), infix) != 0) return false;
  return std::all_of(name.end() - kTemporaryDigits, name.end(), [](auto c) { return c >= '0' && c <= '9'; });
}

// Whether this user wrote the file: another user's leftovers (in a shared folder) are theirs.
bool OwnFile([[maybe_unused]] const fs::path& path) {
#ifdef _WIN32
  return true;
#else
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && info.st_uid == geteuid();
#endif
}

// Removes what interrupted saves left in the folder of `target`, of any file: a save killed on
// one file is cleaned up by the next save of any file beside it. Only regular files are removed,
// and a link is never followed: removing a link takes the link alone. A file written in the last
// minute may belong to a save another instance is making right now, so it stays until later.
void RemoveStaleTemporaries(const fs::path& target) {
  constexpr auto kStaleAfter = std::chrono::minutes(1);
  const auto now = fs::file_time_type::clock::now();
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryEc;
    if (!IsTemporaryName(it->path()) || !it->is_regular_file(entryEc) || it->is_symlink(entryEc) ||
        !OwnFile(it->path()))
      continue;
    const auto written = it->last_write_time(entryEc);
    if (!entryEc && now - written >= kStaleAfter) fs::remove(it->path(), entryEc);
  }
}

// Whether this user may write the existing file `path` in place. The superuser may write
// anything, so the permission bits decide first: a file nobody may write is meant to stay as it
// is. Then the system's own answer for this user: a folder open to all would let a file of
// another user be replaced that its owner keeps from being written.
bool MayWriteInPlace(const fs::path& path, fs::perms permissions) {
  const fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  if ((permissions & writable) == fs::perms::none) return false;
#ifdef _WIN32
  return true;
#else
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
#endif
}

// Creates a file that did not exist (never through a link) with `mode` as its permissions and
// opens it for writing. Returns nullptr with errno set on failure.
std::FILE* CreateExclusive(const fs::path& path, fs::perms mode, bool exactMode, WriteMode writeMode) {
#ifdef _WIN32
  // Windows keeps only a read-only flag, and the file is meant to be written.
  (void)mode;
  (void)exactMode;
  const bool binary = writeMode == WriteMode::Binary;
  const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | (binary ? _O_BINARY : _O_TEXT) | _O_NOINHERIT,
                        _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, binary ? "wb" : "w");
  if (!file) {
    const int code = errno;
    _close(fd);
    _wremove(path.c_str());
    errno = code;
  }
  return file;
#else
  (void)writeMode;  // POSIX writes every file as it is
  const mode_t bits = static_cast<mode_t>(mode & fs::perms::all);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, bits);
  if (fd < 0) return nullptr;
  // The umask may have taken bits away from an existing file's mode; the new file gets the old
  // one's exactly, as a file written in place would keep them. Some file systems (FAT) refuse
  // any change of mode; the file is then at most as open as the old one, which is safe.
  if (exactMode) (void)fchmod(fd, bits);
  std::FILE* file = fdopen(fd, "w");
  if (!file) {
    const int code = errno;
    close(fd);
    unlink(path.c_str());
    errno = code;
  }
  return file;
#endif
}

// A rename is an entry in its folder; without this it can be lost on a power cut even though the
// file's contents were flushed.
void FlushFolder([[maybe_unused]] const fs::path& folder) {
#ifndef _WIN32
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // The file is in place either way; some file systems cannot flush a folder and say so.
  (void)fsync(fd);
  close(fd);
#endif
}


}  // namespace

std::FILE* OpenRegularFile(const fs::path& path, std::uintmax_t& size, std::string& why) {
#ifdef _WIN32
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    why = ec ? ec.message() : "not a regular file";
    return nullptr;
  }
  size = fs::file_size(path, ec);
  std::FILE* file = OpenFile(path, "rb");
  if (!file) why = std::strerror(errno);
  return file;
#else
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return nullptr;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    why = "not a regular file";
    return nullptr;
  }
  size = static_cast<std::uintmax_t>(info.st_size);
  // The flag kept the open from waiting for a pipe's writer; a regular file's reads never wait.
  (void)fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, "rb");
  if (!file) {
    why = std::strerror(errno);
    close(fd);
  }
  return file;
#endif
}

#ifndef _WIN32
// Reads a pipe or a device opened without blocking, as its bytes come: to its end, or one byte
// past the limit. A named pipe may have no writer yet (a read then ends at once, with nothing): it
// is given ten seconds to come, as is a writer that falls silent, rather than the program being
// held for ever.
bool ReadStream(int fd, const ReadLimit& limit, std::string& text, std::string& why) {
  constexpr int kQuietMs = 10000;
  char buffer[1 << 16];
  bool waitedForWriter = false;
  while (text.size() <= limit.bytes) {
    const ssize_t got = read(fd, buffer, std::min(sizeof buffer, limit.bytes + 1 - text.size()));
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got == 0 && (!text.empty() || waitedForWriter)) return true;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      why = std::strerror(errno);
      return false;
    }
    waitedForWriter = waitedForWriter || got == 0;
    pollfd ready{fd, POLLIN, 0};
    const int events = poll(&ready, 1, kQuietMs);
    if (events == 0) {
      why = "nothing came from it for 10 seconds";
      return false;
    }
    if (events < 0 && errno != EINTR) {
      why = std::strerror(errno);
      return false;
    }
  }
  return true;
}
#endif

bool ReadWholeFile(const fs::path& path, std::string& out, ReadLimit limit, std::string* error) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    SetError(error, "cannot read", path, EISDIR);
    return false;
  }
  // What was read, unless it goes past the limit.
  const auto take = [&](std::string text) {
    if (text.size() > limit.bytes) {
      if (error)
        *error = PathToUtf8(path) + " is larger than " + SizeText(limit.bytes) + ", the most " + limit.kind + " can be";
      return false;
    }
    out = std::move(text);
    return true;
  };
#ifndef _WIN32
  // A pipe (a list given as `<(...)`) is read as its bytes come; opening it waits for nobody.
  if (!limit.regularFileOnly) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      SetError(error, "cannot open", path, errno);
      return false;
    }
    struct stat info;
    if (fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
      std::string text;
      std::string why;
      const bool read = ReadStream(fd, limit, text, why);
      close(fd);
      if (!read) {
        if (error) *error = "cannot read " + PathToUtf8(path) + ": " + why;
        return false;
      }
      return take(std::move(text));
    }
    close(fd);  // a regular file, read below as always
  }
#endif
  std::uintmax_t regularSize = 0;
  std::string why;
  std::FILE* file = limit.regularFileOnly ? OpenRegularFile(path, regularSize, why) : OpenFile(path, "rb");
  if (!file) {
    if (limit.regularFileOnly) {
      if (error) *error = "cannot read " + PathToUtf8(path) + ": " + why;
    } else {
      SetError(error, "cannot open", path, errno);
    }
    return false;
  }
  std::string text;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (!ec && size <= limit.bytes) text.reserve(static_cast<std::size_t>(size));
  // One byte past the limit is enough to know the file is too large.
  char buffer[1 << 16];
  std::size_t got = 0;
  while (text.size() <= limit.bytes &&
         (got = std::fread(buffer, 1, std::min(sizeof buffer, limit.bytes + 1 - text.size()), file)) > 0)
    text.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  const int code = errno;
  std::fclose(file);
  if (failed) {
    SetError(error, "cannot read", path, code);
    return false;
  }
  return take(std::move(text));
}

// ReplaceFileContents with a look at the temporary file as soon as it is created, before anything
// is written. Only the tests call it (tests/model/text_file_hook.h declares it), to see the file
// while it exists.
bool ReplaceFileContentsWatched(const fs::path& path, std::string_view text, std::string* error,
                                const SaveOptions& options,
                                const std::function<void(const fs::path&)>& afterTemporaryCreated) {
  std::error_code ec;
  // Replace what a link points to, not the link itself, unless told to replace the link. Only
  // the user's own link is followed: one that another user planted where the user saves (a
  // shared folder such as /tmp) would make the save overwrite any file of the user's. Such a
  // link is replaced itself, where the folder lets it be.
  const bool follow = options.followLink && fs::is_symlink(path, ec) && OwnFile(path);
  fs::path target = follow ? fs::canonical(path, ec) : path;
  if (ec) target = path;

  // A new file gets the usual mode, less the umask; an existing one keeps its own.
  fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write |
                   fs::perms::others_read | fs::perms::others_write;
  bool exactMode = false;
  const fs::file_status old = follow ? fs::status(target, ec) : fs::symlink_status(target, ec);
  if (!ec && fs::exists(old) && !fs::is_symlink(old)) {
    if (fs::is_directory(old)) {
      SetError(error, "cannot write", target, EISDIR);
      return false;
    }
    if (!fs::is_regular_file(old)) {
      if (error) *error = "cannot write " + PathToUtf8(target) + ": not a regular file";
      return false;
    }
    if (!MayWriteInPlace(target, old.permissions())) {
      SetError(error, "cannot write", target, EACCES);
      return false;
    }
    mode = old.permissions() & fs::perms::all;
    exactMode = true;
  }
  if (options.permissions) {
    mode = *options.permissions & fs::perms::all;
    exactMode = true;
  }

  RemoveStaleTemporaries(target);

  std::random_device random;
  fs::path temporary;
  std::FILE* file = nullptr;
  for (int attempt = 0; !file && attempt < kTemporaryAttempts; ++attempt) {
    temporary = TemporaryName(target, random());
    file = CreateExclusive(temporary, mode, exactMode, options.mode);
    if (!file && errno != EEXIST) break;
  }
  if (!file) {
    SetError(error, "cannot create", temporary, errno);
    return false;
  }
  if (afterTemporaryCreated) afterTemporaryCreated(temporary);

  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const bool flushed = written && FlushToDisk(file);
  const int code = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !flushed || !closed) {
    SetError(error, "cannot write", temporary, code ? code : EIO);
    fs::remove(temporary, ec);
    return false;
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    if (error) *error = "cannot replace " + PathToUtf8(target) + ": " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  FlushFolder(FolderOf(target));
  return true;
}

bool ReplaceFileContents(const fs::path& path, std::string_view text, std::string* error, const SaveOptions& options) {
  return ReplaceFileContentsWatched(path, text, error, options, {});
}

}  // namespace tw
