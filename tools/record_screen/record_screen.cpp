// tilewright-record OUTPUT.json: records what the desktop shows, the whole screen as a PNG
// beside OUTPUT.json and the window list in it, in the format the recorded desktop loads. For
// test fixtures, and for bug reports: a recording shows exactly what the assistant saw.

#include <cxxopts.hpp>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "base/top_level.h"
#include "platform/recorded/recorded_desktop.h"
#ifdef _WIN32
#include "platform/win32/win32_desktop.h"
#else
#include "platform/x11/x11_desktop.h"
#endif

namespace {

int RunProgram(int argc, char** argv) {
  cxxopts::Options options("tilewright-record",
                           "Records the screen (OUTPUT.png) and the window list (OUTPUT.json) of the desktop.");
  options.add_options()                                                                          //
      ("display", "X display to record (default: $DISPLAY)", cxxopts::value<std::string>(), "NAME")  //
      ("delay", "wait this many milliseconds first", cxxopts::value<unsigned>()->default_value("0"), "MS")  //
      ("output", "the window list to write; the picture goes beside it", cxxopts::value<std::string>(), "OUTPUT.json")  //
      ("h,help", "show this help");
  options.parse_positional({"output"});
  options.positional_help("OUTPUT.json");

  std::string output;
  std::string display;
  unsigned delay = 0;
  try {
    const auto args = options.parse(argc, argv);
    if (args.count("help")) {
      std::puts(options.help().c_str());
      return 0;
    }
    if (!args.count("output")) throw std::invalid_argument("no OUTPUT.json given");
    if (!args.unmatched().empty()) throw std::invalid_argument("unexpected argument " + args.unmatched().front());
    output = args["output"].as<std::string>();
    if (args.count("display")) display = args["display"].as<std::string>();
    delay = args["delay"].as<unsigned>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tilewright-record: %s\n%s\n", e.what(), options.help().c_str());
    return 2;
  }

  std::string error;
#ifdef _WIN32
  if (!display.empty()) {
    std::fprintf(stderr, "tilewright-record: --display names an X display; Windows has only its own desktop\n");
    return 2;
  }
  const auto desktop = tw::OpenWin32Desktop(&error);
#else
  const auto desktop = tw::OpenX11Desktop(display.empty() ? nullptr : display.c_str(), &error);
#endif
  if (!desktop) {
    std::fprintf(stderr, "tilewright-record: %s\n", error.c_str());
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  if (!tw::WriteRecording(*desktop, output, &error)) {
    std::fprintf(stderr, "tilewright-record: %s\n", error.c_str());
    return 1;
  }
  std::printf("recorded %zu windows into %s\n", desktop->Windows().size(), output.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return tw::RunReportingExceptions("tilewright-record", [&] { return RunProgram(argc, argv); });
}
