#include "shell/app.h"

#include <QFont>

#include "shell/main_window.h"
#include "shell/services.h"
#include "shell/settings.h"
#include "shell/support_library.h"

namespace tw {

CTessarixScannerApp::CTessarixScannerApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("Tilewright");
  setOrganizationName("Tessarix Scanner");
  // The window's layout is measured for a small 8-point font.
  QFont font = QApplication::font();
  font.setPointSize(8);
  setFont(font);
}

int CTessarixScannerApp::Run() {
  DesktopServices services;
  SettingsStore settings;
  CSupportLibrary support(services);
  CTessarixScannerDlg window(services, settings, support);
  window.exec();
  return 0;
}

}  // namespace tw
