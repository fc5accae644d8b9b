#pragma once
// What the command-line tools share: parsing with cxxopts into usage errors, whole-number options,
// the one way a usage error is reported, and the choice of desktop, named as the program names it
// (--desktop x11|win32|recorded:FILE.json; --display NAME and --recording FILE.json are kept as
// other spellings of x11:NAME and recorded:FILE.json).

#include <cxxopts.hpp>

#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tw::cli {

// A mistake in the command line; the tool reports it with ReportUsageError.
struct UsageError {
  std::string message;
};

// Parses `args` (the arguments after the program's name). None when --help was asked for: the
// help is then printed on `out`. A complaint of cxxopts and an argument no option takes are usage
// errors.
std::optional<cxxopts::ParseResult> Parse(cxxopts::Options& spec, const std::vector<std::string>& args,
                                          std::ostream& out);

// The option's value as a whole number from `least` to `most` (and one an int holds), which the
// whole text must be.
int WholeNumber(const cxxopts::ParseResult& parsed, const std::string& name, int least,
                int most = std::numeric_limits<int>::max());

// "PROGRAM: MESSAGE" and where the options are listed, on `err`; returns 2, a usage error's exit
// status.
int ReportUsageError(std::string_view program, const UsageError& error, std::ostream& err);

// Something the tool was given to read that it cannot use (a word list, a board file): reported
// as "PROGRAM: MESSAGE", exit status 1.
struct InputError {
  std::string message;
};

// Runs a tool's command: its own exit status, or a usage error's (2) or an input error's (1),
// reported on `err`.
int RunReportingErrors(std::string_view program, std::ostream& err, const std::function<int()>& command);

// Adds --desktop and its older spellings; `what` says what the tool does with the desktop.
void AddDesktopOptions(cxxopts::Options& spec, const std::string& what);
// The desktop the options name, as OpenDesktop reads it: empty for the platform's own. Two of
// the options at once are a usage error.
std::string DesktopChoice(const cxxopts::ParseResult& parsed);

}  // namespace tw::cli
