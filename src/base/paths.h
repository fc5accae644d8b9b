#pragma once
// Paths travel through the program as UTF-8 text; these are the only places that convert, so a
// name with non-ASCII letters survives on every platform (on Windows a narrow path would go
// through the ANSI code page and lose them).

#include <filesystem>
#include <string>
#include <string_view>

namespace tw {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

// The folder that holds the running program's executable: where its word list, help pages and
// template pictures lie.
std::filesystem::path ProgramDirectory();

// The folder for files the program can always make again (its word list automaton when the list's
// own folder is read-only): $XDG_CACHE_HOME/tilewright, else ~/.cache/tilewright, on Windows
// %LOCALAPPDATA%\tilewright. Empty when none of these is known. Not created here.
std::filesystem::path UserCacheDirectory();

}  // namespace tw
