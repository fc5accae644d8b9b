#pragma once
// The Windows desktop, through the Win32 API: the window list from EnumWindows (top of the Z order
// first), captures with BitBlt from the screen's device context (windows on top included, as the
// screen shows them) and synthetic input through SendInput, one event per call.
//
// Window ids are window handles. A window can close between two calls; a call on a window that
// has gone returns its "nothing" value: false, an empty string, an empty rectangle, no windows
// or 0. Texts (titles, class names) are UTF-8.
//
// Use it from one thread, the one that runs the user interface: SetForegroundWindow and SendInput
// act for the calling thread.

#include <memory>
#include <string>

#include "platform/desktop.h"

namespace tw {

// Opens the desktop of the session this process runs in. Makes the process aware of the screen's
// scaling first, so that window rectangles, captures and mouse positions are all in the screen's
// own pixels. Returns nullptr and says why in `error` (a text starting "Win32: " that names the
// call that failed) when there is no desktop to work with, as in a service's session.
std::unique_ptr<Desktop> OpenWin32Desktop(std::string* error);

// The console window this process writes to, 0 when it has none. A console program's terminal is
// the user's own window, as the main window is the Qt program's: never a game window.
WindowId Win32ConsoleWindow();

}  // namespace tw
