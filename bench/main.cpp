// The benchmarks' main: takes the desktop options of the command-line tools (see live_desktop.h)
// and hands every other argument to Google Benchmark.

#include <benchmark/benchmark.h>

#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "live_desktop.h"
#include "platform/open_desktop.h"

namespace tw::bench {
namespace {

// The desktop choice from the command line. main sets it before any benchmark runs, and the first
// call to LiveDesktop reads it.
std::string g_choice;

}  // namespace

void SetDesktopChoice(std::string choice) { g_choice = std::move(choice); }

Desktop* LiveDesktop(benchmark::State& state) {
  static std::string error;
  // Both statics are set up only on the first call. Every later benchmark gets the same desktop,
  // or the same failure and its message, without the desktop being opened again.
  static const std::unique_ptr<Desktop> desktop = OpenDesktop(g_choice, &error);
  if (!desktop) state.SkipWithError(("no desktop: " + error).c_str());
  return desktop.get();
}

}  // namespace tw::bench

int main(int argc, char** argv) {
  cxxopts::Options spec("tw_bench", "The benchmarks; Google Benchmark's own options are taken too.");
  tw::cli::AddDesktopOptions(spec, "the live desktop the capture benchmarks read");
  // Without this, Google Benchmark's own flags would make the parse fail. With it, they come back
  // from unmatched().
  spec.allow_unrecognised_options();
  std::vector<std::string> others;  // Google Benchmark's
  try {
    const cxxopts::ParseResult parsed = spec.parse(argc, argv);
    tw::bench::SetDesktopChoice(tw::cli::DesktopChoice(parsed));
    others = parsed.unmatched();
  } catch (const tw::cli::UsageError& e) {
    return tw::cli::ReportUsageError("tw_bench", e, std::cerr);
  } catch (const cxxopts::exceptions::exception& e) {
    return tw::cli::ReportUsageError("tw_bench", {e.what()}, std::cerr);
  }
  // Google Benchmark expects the program name first. The pointers point into the strings in
  // `others`, so those strings must outlive `rest`.
  std::vector<char*> rest{argv[0]};
  for (std::string& arg : others) rest.push_back(arg.data());
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  // Initialize removes the flags it knows, so anything left over is an unknown argument.
  if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
