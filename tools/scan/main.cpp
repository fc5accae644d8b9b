#include <iostream>

#include "recognition/template_library.h"
#include "scan_cli.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tw::RunScanCommand(args, tw::TemplateLibrary::DefaultFolder(), std::cout, std::cerr);
}
