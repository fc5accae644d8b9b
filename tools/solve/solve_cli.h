#pragma once
// tilewright-solve: finds and lists the plays for a position and a rack, without a display.

#include <ostream>
#include <string>
#include <vector>

namespace tw {

// Runs the command line `args` (without the program name). `defaultDictionary` is the word list
// used without --dict. Returns the process exit status: 0 on success, 1 when an input could not
// be used, 2 for a bad command line.
int RunSolveCommand(const std::vector<std::string>& args, const std::string& defaultDictionary,
                    std::ostream& out, std::ostream& err);

}  // namespace tw
