#pragma once
// Reading and writing the program's small text files (word lists, board positions).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

// The most the program reads of one kind of file, far beyond any real one: a wrong choice (an
// endless device, a pipe, a huge file) is refused with a message instead of filling the memory.
struct ReadLimit {
  std::size_t bytes;
  const char* kind;  // "a word list": the message ends "..., the most a word list can be"
  // Whether only a regular file is read: a pipe or a device is then refused at once, before it
  // could keep the read waiting for a writer or give bytes for ever.
  bool regularFileOnly = false;
};
// The shipped word list is about 3 MB.
inline constexpr ReadLimit kWordListReadLimit{std::size_t{64} << 20, "a word list"};
// A full board is 225 lines of 10 bytes.
inline constexpr ReadLimit kPositionReadLimit{std::size_t{1} << 20, "a position file"};

// Opens a regular file for reading, bytes as they are, with its size; anything else (a pipe, a
// device) is refused without waiting for a pipe's writer. The file opened is the one checked.
// nullptr, with `why`, on failure.
std::FILE* OpenRegularFile(const std::filesystem::path& path, std::uintmax_t& size, std::string& why);

// Reads the whole file, refusing one larger than `limit` (judged by reading, as a device or a
// pipe has no size). On failure returns false, leaves `out` alone and, when `error` is given,
// says why.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out, ReadLimit limit,
                   std::string* error = nullptr);

// Writes `text` (with "\n" line ends, written in text mode so a platform's own line end is used)
// to a new file beside `path` and only then puts it in place of `path`: a failed or interrupted
// write leaves the old file untouched. The new file has the old one's permissions from its
// creation on. Temporary files that interrupted saves left in the folder (of this file or of any
// other) are removed. A link of the user's own is followed and its target replaced, unless the
// options say otherwise; a link another user made is replaced itself, never followed. A target the user could not write in place is refused: one with no write permission
// for anyone, one the user has no right to write (though the folder would let it be replaced), or
// one that is not a regular file (a pipe, a device).
//
// Binary mode writes the bytes as they are on every platform, for files that are not text.
enum class WriteMode { Text, Binary };
struct SaveOptions {
  SaveOptions() = default;
  SaveOptions(WriteMode writeMode) : mode(writeMode) {}  // NOLINT: a mode alone is the common case
  WriteMode mode = WriteMode::Text;
  // False: a link at the path is replaced by the file itself, and what it points to is never
  // touched; for files others could plant a link in place of.
  bool followLink = true;
  // The file's permissions, exactly and whatever the old file had; none: an existing file's own,
  // a new file the usual ones less the umask. Ignored on Windows.
  std::optional<std::filesystem::perms> permissions;
};
bool ReplaceFileContents(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr,
                         const SaveOptions& options = {});

// The files are read as a C program reads a text file with a 100-byte line buffer: each line
// (ended by LF or CR LF, or by the end of the file) is handed on in pieces of at most 99
// characters, each piece treated as a line of its own. An empty line is one empty piece.
inline constexpr std::size_t kLinePieceLength = 99;

template <typename Fn>
void ForEachLinePiece(std::string_view text, Fn&& fn) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    do {
      const std::string_view piece = line.substr(0, kLinePieceLength);
      line.remove_prefix(piece.size());
      fn(piece);
    } while (!line.empty());
  }
}

}  // namespace tw
