/*
 * Runs tilewright-scan: the arguments after the program name and the default template folder go to
 * RunScanCommand, whose exit code main returns.
 */
#include <iostream>

#include "base/top_level.h"
#include "recognition/template_library.h"
#include "scan_cli.h"

namespace {

int RunProgram(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tw::RunScanCommand(args, tw::TemplateLibrary::DefaultFolder(), std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  return tw::RunReportingExceptions("tilewright-scan", [&] { return RunProgram(argc, argv); });
}
