/*
 * Entry point of tilewright-selfplay: hands the arguments after the program name, with the default
 * word list and leave-values paths, to RunSelfPlayCommand.
 */
#include <iostream>

#include "base/top_level.h"
#include "dictionary/word_list.h"
#include "selfplay_cli.h"
#include "solver/leave_values.h"

int main(int argc, char** argv) {
  return tw::RunReportingExceptions("tilewright-selfplay", [&] {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tw::RunSelfPlayCommand(args, tw::WordList::DefaultPath(), tw::LeaveValues::DefaultPath(), std::cout,
                                  std::cerr);
  });
}
