#pragma once
// The application: shows the main window and ends when it closes.

#include <QApplication>

namespace tw {

class CTessarixScannerApp : public QApplication {
  Q_OBJECT
 public:
  CTessarixScannerApp(int& argc, char** argv);
  // Runs the main window until it is closed; returns the exit status.
  int Run();
};

}  // namespace tw
