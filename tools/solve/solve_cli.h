#pragma once
// tilewright-solve: finds and lists the plays for a position and a rack, without a display.

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "solver/leave_values.h"

namespace tw {

// The most plays --all lists: the best of them, so that a huge word list cannot fill the memory
// with plays. A million rows is far more than anyone reads.
inline constexpr std::size_t kMostPlaysListed = 1'000'000;

// Runs the command line `args` (without the program name). `defaultDictionary` is the word list
// used without --dict, `defaultLeaves` the leave values without --leaves; --all lists at most
// `mostListed` plays. Returns the process exit status:
// 0 on success, 1 when an input could not be used, 2 for a bad command line.
int RunSolveCommand(const std::vector<std::string>& args, const std::string& defaultDictionary,
                    std::ostream& out, std::ostream& err, std::size_t mostListed = kMostPlaysListed,
                    const std::string& defaultLeaves = LeaveValues::DefaultPath());

}  // namespace tw
