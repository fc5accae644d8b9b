#pragma once
// The application: shows the main window on the desktop it is given and ends when it closes.

#include <QApplication>
#include <QCommandLineOption>

#include <memory>
#include <optional>

#include "platform/desktop.h"

class QCommandLineParser;

namespace tw {

class ShellServices;

// What the command line asks of the main window.
struct StartOptions {
  bool autoPlay = false;   // switch auto play on as soon as the game is found
  double waitScale = 1.0;  // scales the Play command's waits: for tests only
  // Once the game's board is found: scan, solve, write the window as text here and end.
  QString reportFile;
};

class App : public QApplication {
  Q_OBJECT
 public:
  App(int& argc, char** argv);
  // Runs the main window on `desktop` until it is closed; returns the exit status.
  int Run(Desktop& desktop, ShellServices& services, const StartOptions& options = {});
};

// "--desktop x11 | recorded:FILE.json": the desktop the program sees the game on and plays it
// through. Every program of the shell takes it.
QCommandLineOption DesktopOption();

// "--auto-play": switches auto play on, with the button's own press, once the game is found.
QCommandLineOption AutoPlayOption();
// "--wait-scale=F", hidden from the help: multiplies every wait of the Play command by F, so
// that tests can play whole games quickly on a fast page. Not for users: the game needs the waits.
QCommandLineOption WaitScaleOption();
// "--report=FILE", hidden from the help: once the game watch has found the game's board, scans
// and solves it, writes what the window shows (WindowReport) to FILE and ends, with status 1 when
// no board shows within a minute. For tests of the real program, and for bug reports.
QCommandLineOption ReportOption();
// The options above from the parsed command line; nullopt, and why in `error`, for a wait scale
// that is not a positive number.
std::optional<StartOptions> ReadStartOptions(const QCommandLineParser& parser, QString* error);

// Opens the desktop the parsed command line names, or the platform's own. When it cannot be
// opened, says why in a message box and returns nullptr.
std::unique_ptr<Desktop> OpenChosenDesktop(const QCommandLineParser& parser, ShellServices& services);

}  // namespace tw
