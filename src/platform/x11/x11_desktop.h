#pragma once
// The desktop of an X server, through Xlib: the window list from the window tree (the clients of
// a reparenting window manager, or the root's own children when none runs), captures through the
// MIT-SHM extension (plain XGetImage where shared memory is not possible, as on a remote display)
// and synthetic input through the XTEST extension.
//
// One backend holds one connection to the server for its whole life. It is not thread-safe: use
// it from one thread only, the main thread.
//
// A window can vanish between two calls. The backend installs an X error handler that records
// the errors of its own connection instead of ending the process (and hands the errors of any
// other connection to the handler that was installed before it); a call that meets an error
// returns its "nothing" value: false, an empty string, an empty rectangle, no windows or 0.

#include <memory>
#include <string>

#include "platform/desktop.h"

namespace tw {

// Connects to `displayName` ("host:display.screen"; nullptr means $DISPLAY). Returns nullptr and
// says why in `error` (a text starting "X11: ") when the display cannot be opened or lacks the
// XTEST extension that synthetic input needs.
std::unique_ptr<Desktop> OpenX11Desktop(const char* displayName, std::string* error);

}  // namespace tw
