#pragma once
// The application: shows the main window on the desktop it is given and ends when it closes.

#include <QApplication>
#include <QCommandLineOption>

#include <memory>

#include "platform/desktop.h"

class QCommandLineParser;

namespace tw {

class ShellServices;

class CTessarixScannerApp : public QApplication {
  Q_OBJECT
 public:
  CTessarixScannerApp(int& argc, char** argv);
  // Runs the main window on `desktop` until it is closed; returns the exit status.
  int Run(Desktop& desktop, ShellServices& services);
};

// "--desktop x11 | recorded:FILE.json": the desktop the program sees the game on and plays it
// through. Every program of the shell takes it.
QCommandLineOption DesktopOption();

// Opens the desktop the parsed command line names, or the platform's own. When it cannot be
// opened, says why in a message box and returns nullptr.
std::unique_ptr<Desktop> OpenChosenDesktop(const QCommandLineParser& parser, ShellServices& services);

}  // namespace tw
