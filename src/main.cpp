/*
 * Starts the program: it builds the app, reads the command-line options, turns them into start
 * options and opens the chosen desktop, then runs the app on that desktop. The whole run goes
 * through RunReportingExceptions under the program's name.
 */
#include <QCommandLineParser>

#include <cstdio>
#include <optional>

#include "base/top_level.h"
#include "shell/app.h"
#include "shell/services.h"

namespace {

int RunProgram(int argc, char** argv) {
  tw::App app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription("Finds, scores and plays the best moves of a word-tile game in a browser.");
  parser.addHelpOption();
  parser.addOption(tw::DesktopOption());
  parser.addOption(tw::AutoPlayOption());
  parser.addOption(tw::WaitScaleOption());
  parser.addOption(tw::ReportOption());
  parser.process(app);  // a bad option is reported and ends the program here
  QString error;
  // Options that parse but do not make a valid start print the reason on stderr, prefixed by the
  // application name, and exit with 1.
  const std::optional<tw::StartOptions> options = tw::ReadStartOptions(parser, &error);
  if (!options) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(app.applicationName()), qPrintable(error));
    return 1;
  }

  tw::QtShellServices services;
  const std::unique_ptr<tw::Desktop> desktop = tw::OpenChosenDesktop(parser, services);
  // No desktop could be opened: exit with 1 without running the app.
  if (!desktop) return 1;
  return app.Run(*desktop, services, *options);
}

}  // namespace

int main(int argc, char** argv) {
  return tw::RunReportingExceptions("Tilewright", [&] { return RunProgram(argc, argv); });
}
