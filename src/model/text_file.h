#pragma once
// Reading and writing the program's small text files (word lists, board positions).

#include <filesystem>
#include <string>
#include <string_view>

namespace tw {

// Reads the whole file. On failure returns false and, when `error` is given, says why.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out, std::string* error = nullptr);

// Writes `text` (with "\n" line ends, written in text mode so a platform's own line end is used)
// to a new file beside `path` and only then puts it in place of `path`: a failed or interrupted
// write leaves the old file untouched.
bool ReplaceFileContents(const std::filesystem::path& path, std::string_view text,
                         std::string* error = nullptr);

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
