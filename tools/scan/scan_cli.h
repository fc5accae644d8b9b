#pragma once
// tilewright-scan: watches the display (or a recording) as the game watch does until it finds the
// game area, then prints what it sees as a screen sample (see screen_sample.h): the screen kind,
// the anchor, the game window's title and, on the board screen, whose turn it is, the rack and
// the board; before them where the window lies on the screen, unless at its top-left corner, and
// the scale the game is drawn at, unless 1. A board or rack partly out of sight is not read: the
// command says so and fails.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace tw {

// Runs the command line `args` (without the program name); `defaultTemplates` is the template
// folder used without --templates. Returns the process exit status: 0 when a game area was
// found, 1 when none was or an input could not be used, 2 for a bad command line.
int RunScanCommand(const std::vector<std::string>& args, const std::filesystem::path& defaultTemplates,
                   std::ostream& out, std::ostream& err);

}  // namespace tw
