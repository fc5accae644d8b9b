/*
 * Turns argument lists into cxxopts results and failures into exit codes. Parse, WholeNumber and
 * DesktopChoice throw UsageError for bad input, and Parse returns nothing once it has printed
 * help. RunReportingErrors wraps a command and turns UsageError into exit code 2 with a hint to
 * run --help, and InputError into exit code 1.
 */
#include "command_line.h"

#include <exception>
#include <limits>

namespace tw::cli {

std::optional<cxxopts::ParseResult> Parse(cxxopts::Options& spec, const std::vector<std::string>& args,
                                          std::ostream& out) {
  // cxxopts parses a main-style argv, so the program name goes first; the pointers stay valid
  // because program and args outlive the parse call.
  const std::string program = spec.program();
  std::vector<const char*> argv{program.c_str()};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  cxxopts::ParseResult parsed;
  try {
    parsed = spec.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const cxxopts::exceptions::exception& e) {
    throw UsageError{e.what()};
  }
  // Help is checked before stray arguments, so "--help extra" still prints help; the empty result
  // tells the caller to stop.
  if (parsed.count("help")) {
    out << spec.help();
    return std::nullopt;
  }
  if (!parsed.unmatched().empty()) throw UsageError{"unexpected argument \"" + parsed.unmatched().front() + "\""};
  return parsed;
}

int WholeNumber(const cxxopts::ParseResult& parsed, const std::string& name, int least, int most) {
  const std::string text = parsed[name].as<std::string>();
  std::size_t used = 0;
  int value = least;
  try {
    // used counts the characters stoi consumed, so "12x" (2 of 3) is rejected; text out of int
    // range throws and is rejected the same way through used = 0.
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || value < least || value > most) {
    // A most of INT_MAX means no upper limit: least 1 gives "of 1 or more", and least 1, most 10
    // gives "from 1 to 10".
    const std::string range = most == std::numeric_limits<int>::max()
                                  ? "of " + std::to_string(least) + " or more"
                                  : "from " + std::to_string(least) + " to " + std::to_string(most);
    throw UsageError{"--" + name + " needs a whole number " + range + ", not \"" + text + "\""};
  }
  return value;
}

int ReportUsageError(std::string_view program, const UsageError& error, std::ostream& err) {
  err << program << ": " << error.message << "\n(" << program << " --help lists the options)\n";
  return 2;
}

void AddDesktopOptions(cxxopts::Options& spec, const std::string& what) {
  spec.add_options()
      ("desktop", what + ": x11 (the X server of $DISPLAY), x11:NAME, win32, or recorded:FILE.json (a recording "
                  "made by tilewright-record); default: this system's own",
       cxxopts::value<std::string>(), "DESKTOP")
      ("display", "the same as --desktop x11:NAME", cxxopts::value<std::string>(), "NAME")
      ("recording", "the same as --desktop recorded:FILE.json", cxxopts::value<std::string>(), "FILE.json");
}

std::string DesktopChoice(const cxxopts::ParseResult& parsed) {
  // Counts are summed, so giving one option twice is refused too; none given yields an empty
  // string.
  const int given = static_cast<int>(parsed.count("desktop") + parsed.count("display") + parsed.count("recording"));
  if (given > 1) throw UsageError{"--desktop, --display and --recording cannot be used together"};
  if (parsed.count("display")) return "x11:" + parsed["display"].as<std::string>();
  if (parsed.count("recording")) return "recorded:" + parsed["recording"].as<std::string>();
  if (parsed.count("desktop")) return parsed["desktop"].as<std::string>();
  return {};
}

int RunReportingErrors(std::string_view program, std::ostream& err, const std::function<int()>& command) {
  try {
    return command();
  } catch (const UsageError& e) {
    return ReportUsageError(program, e, err);
  } catch (const InputError& e) {
    err << program << ": " << e.message << "\n";
    return 1;
  }
}

}  // namespace tw::cli
