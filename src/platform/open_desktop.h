#pragma once
// The one place that picks a desktop backend, by the name the user gives on the command line:
//   x11                the X server of $DISPLAY
//   x11:NAME           the X server of display NAME
//   recorded:FILE.json a recording: a screen picture and a window list (see recorded/), so the
//                      whole program can run headless, in tests and on a user's bug report
//   win32              the Windows desktop (the Windows build's own)

#include <memory>
#include <string>
#include <string_view>

#include "platform/desktop.h"

namespace tw {

// The backend of the platform the program was built for; what `OpenDesktop` opens for an
// empty choice.
std::string_view NativeDesktopChoice();

// Opens the desktop `choice` names. Returns nullptr and says why in `error` (naming the backend,
// the file or the unknown choice) when it cannot be opened.
std::unique_ptr<Desktop> OpenDesktop(std::string_view choice, std::string* error);

}  // namespace tw
