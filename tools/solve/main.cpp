/*
 * Hands the arguments after the program name and the default word list path to RunSolveCommand,
 * returning its exit status.
 */
#include <iostream>

#include "base/top_level.h"
#include "dictionary/word_list.h"
#include "solve_cli.h"

int main(int argc, char** argv) {
  return tw::RunReportingExceptions("tilewright-solve", [&] {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tw::RunSolveCommand(args, tw::WordList::DefaultPath(), std::cout, std::cerr);
  });
}
