// tilewright-record OUTPUT.json: records what the desktop shows, the whole screen as a PNG
// beside OUTPUT.json and the window list in it, in the format the recorded desktop loads. For
// test fixtures, and for bug reports: a recording shows exactly what the assistant saw.

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "base/top_level.h"
#include "command_line.h"
#include "platform/open_desktop.h"
#include "platform/recorded/recorded_desktop.h"

namespace {

constexpr const char* kProgram = "tilewright-record";

int RunProgram(int argc, char** argv) {
  cxxopts::Options spec(kProgram, "Records the screen (OUTPUT.png) and the window list (OUTPUT.json) of the desktop.");
  tw::cli::AddDesktopOptions(spec, "the desktop to record");
  spec.add_options()                                                                                    //
      ("delay", "wait this many milliseconds first", cxxopts::value<std::string>()->default_value("0"), "MS")  //
      ("output", "the window list to write; the picture goes beside it", cxxopts::value<std::string>(), "OUTPUT.json")  //
      ("h,help", "show this help");
  spec.parse_positional({"output"});
  spec.positional_help("OUTPUT.json");

  std::string output;
  std::string choice;
  int delay = 0;
  try {
    const std::optional<cxxopts::ParseResult> parsed = tw::cli::Parse(spec, {argv + 1, argv + argc}, std::cout);
    if (!parsed) return 0;
    if (!parsed->count("output")) throw tw::cli::UsageError{"no OUTPUT.json given"};
    output = (*parsed)["output"].as<std::string>();
    choice = tw::cli::DesktopChoice(*parsed);
    delay = tw::cli::WholeNumber(*parsed, "delay", 0);
  } catch (const tw::cli::UsageError& e) {
    return tw::cli::ReportUsageError(kProgram, e, std::cerr);
  }

  std::string error;
  const auto desktop = tw::OpenDesktop(choice, &error);
  if (!desktop) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  if (!tw::WriteRecording(*desktop, output, &error)) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
    return 1;
  }
  std::printf("recorded %zu windows into %s\n", desktop->Windows().size(), output.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return tw::RunReportingExceptions(kProgram, [&] { return RunProgram(argc, argv); });
}
