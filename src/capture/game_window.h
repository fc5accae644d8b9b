#pragma once
// Which windows may show the game: the classes that never do, and the browsers whose zoom and
// size the assistant looks after.

#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop.h"

namespace tw {

// Whether a window of this class can never show the game: one of the 41 class fragments of
// desktop shells, system windows and known tool windows is part of its name (case-sensitive).
bool IsExcludedWindowClass(std::string_view className);

// The browsers whose zoom and size the assistant looks after. On Windows the class names are
// the browsers' frame classes; on X11 the WM_CLASS of Chromium and Chrome maps to Chrome and that
// of Firefox to Firefox.
enum class BrowserKind { None, InternetExplorer, Chrome, Firefox };
BrowserKind BrowserKindOf(std::string_view className);

// The first child of `parent` (in the desktop's order) whose class name contains every include
// fragment and none of the exclude fragments, or 0.
WindowId FindChildWindowByClass(Desktop& desktop, WindowId parent, const std::vector<std::string>& include,
                                const std::vector<std::string>& exclude, bool caseSensitive);

}  // namespace tw
