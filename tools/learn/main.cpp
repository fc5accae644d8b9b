// tilewright-learn: learns the look of the user's game from recordings of its screens. See
// look_learner.h; `tilewright-learn --help` lists the options.

#include <iostream>
#include <string>
#include <vector>

#include "base/top_level.h"
#include "look_learner.h"
#include "recognition/template_library.h"

int main(int argc, char** argv) {
  return tw::RunReportingExceptions("tilewright-learn", [&] {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tw::RunLearnCommand(args, tw::TemplateLibrary::DefaultFolder(), std::cout, std::cerr);
  });
}
