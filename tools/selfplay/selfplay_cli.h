#pragma once
// tilewright-selfplay: games between two players by the thousand, without a display, and the
// learning of leave values from them.

#include <ostream>
#include <string>
#include <vector>

namespace tw {

// Runs the command line `args` (without the program name). The defaults are the files beside the
// program. Returns the exit status: 0 on success, 1 when an input could not be used, 2 for a bad
// command line.
int RunSelfPlayCommand(const std::vector<std::string>& args, const std::string& defaultDictionary,
                       const std::string& defaultLeaves, std::ostream& out, std::ostream& err);

}  // namespace tw
