// tilewright-shot: shows the main window on the current display, opens a position, types a rack,
// solves, and saves a picture of the window. For the README's screenshot and for checking the
// window on a machine without a screen (under a virtual display).

#include <QCommandLineParser>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include "shell/app.h"
#include "shell/main_window.h"
#include "shell/services.h"
#include "shell/settings.h"
#include "shell/support_library.h"

namespace {

// The real desktop, except that the file to open is chosen in advance and messages are printed.
class ScriptedServices : public tw::QtShellServices {
 public:
  explicit ScriptedServices(QString position) : position_(std::move(position)) {}
  QString ChooseFileToOpen(QWidget*, const tw::FileFilter&) override { return position_; }
  void ShowMessage(QWidget*, const QString& text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }

 private:
  QString position_;
};

}  // namespace

int main(int argc, char** argv) {
  tw::CTessarixScannerApp app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription("Saves a picture of the main window after a solve.");
  parser.addHelpOption();
  parser.addOption({"board", "board position file to open", "FILE"});
  parser.addOption({"rack", "rack letters", "LETTERS"});
  parser.addOption({"out", "PNG file to write", "FILE", "main-window.png"});
  parser.addOption(tw::DesktopOption());
  parser.process(app);

  QTemporaryDir settings_dir;  // defaults only: the user's own settings are neither read nor written
  tw::SettingsStore settings(settings_dir.filePath("settings.ini"));
  ScriptedServices services(parser.value("board"));
  tw::CSupportLibrary support(services);
  const std::unique_ptr<tw::Desktop> desktop = tw::OpenChosenDesktop(parser, services);
  if (!desktop) return 1;
  tw::CTessarixScannerDlg window(*desktop, services, settings, support);
  window.show();

  int status = 0;
  QTimer::singleShot(300, &window, [&] {
    if (parser.isSet("board")) window.OpenPosition();
    window.RackField().setText(parser.value("rack"));
    window.Solve();
    // Let the list and the board paint before the picture is taken.
    QTimer::singleShot(500, &window, [&] {
      const QString out = parser.value("out");
      QDir().mkpath(QFileInfo(out).absolutePath());
      if (!window.grab().save(out)) {
        std::fprintf(stderr, "tilewright-shot: cannot write %s\n", qPrintable(out));
        status = 1;
      } else {
        std::printf("%s\n", qPrintable(QFileInfo(out).absoluteFilePath()));
      }
      window.close();
    });
  });
  window.exec();
  return status;
}
