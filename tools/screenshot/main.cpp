// tilewright-shot: shows the main window on the current display, opens a position, types a rack,
// solves, and saves a picture of the window. With --dialog it pictures one of the window's
// dialogs instead, and with --game it does the program's main job: it waits until the game watch
// has found the game's board on the desktop, scans it, solves it and pictures the whole screen,
// game and window side by side. For the README's pictures (scripts/make-screenshots) and for
// checking the program on a machine without a screen (under a virtual display).

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPoint>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <optional>

#include "base/top_level.h"
#include "shell/app.h"
#include "shell/main_window.h"
#include "shell/services.h"
#include "shell/settings.h"
#include "shell/support_pages.h"
#include "shell/window_report.h"
#include "dialog_shots.h"

namespace {

// The real desktop, except that the file to open is chosen in advance and messages are printed.
class ScriptedServices : public tw::QtShellServices {
 public:
  explicit ScriptedServices(QString position) : position_(std::move(position)) {}
  QString ChooseFileToOpen(QWidget*, const tw::FileFilter&, const QString& = {}) override { return position_; }
  // A message means the script did not go as asked (a position that could not be opened, say):
  // the picture is still saved, and the run ends with a failure status.
  void ShowMessage(QWidget*, const QString& text) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
    messageShown_ = true;
  }
  bool MessageShown() const { return messageShown_; }

 private:
  QString position_;
  bool messageShown_ = false;
};

// "X,Y" as two whole numbers.
std::optional<QPoint> ParsePoint(const QString& text) {
  const QStringList parts = text.split(',');
  if (parts.size() != 2) return std::nullopt;
  bool xOk = false;
  bool yOk = false;
  const QPoint point(parts[0].trimmed().toInt(&xOk), parts[1].trimmed().toInt(&yOk));
  if (!xOk || !yOk) return std::nullopt;
  return point;
}

// How long --game waits for the watch to find the board: the page may still be loading.
constexpr int kGameWaitMs = 60000;

int RunProgram(int argc, char** argv) {
  tw::App app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Saves a picture of the main window after a solve, or of the whole screen after a scan and solve of the game.");
  parser.addHelpOption();
  parser.addOption({"board", "board position file to open", "FILE"});
  parser.addOption({"rack", "rack letters", "LETTERS"});
  parser.addOption({"out", "PNG file to write", "FILE", "main-window.png"});
  parser.addOption({"game", "wait until the game watch finds the game's board, scan and solve it, and picture the "
                            "whole screen"});
  parser.addOption({"at", "put the window's top-left corner at X,Y on the screen", "X,Y"});
  parser.addOption({"dialog", "picture this dialog instead of the window: " + DialogNames().join(", "), "NAME"});
  parser.addOption({"word", "the word the Check Word and Edit Dictionary dialogs check", "WORD", "quixotic"});
  parser.addOption({"word-list", "the word list file the settings name (default: the one beside the program)", "FILE"});
  parser.addOption({"sound", "the startup sound file the settings name", "FILE"});
  parser.addOption(tw::DesktopOption());
  parser.process(app);

  QTemporaryDir settingsDir;  // defaults only: the user's own settings are neither read nor written
  tw::SettingsStore settings(settingsDir.filePath("settings.ini"));
  if (parser.isSet("word-list") || parser.isSet("sound")) {
    tw::ProgramSettings values;
    values.dictionarySource = parser.value("word-list");
    values.waveSource = parser.value("sound");
    if (!settings.Write(values)) {
      std::fprintf(stderr, "tilewright-shot: cannot write its settings in %s\n", qPrintable(settingsDir.path()));
      return 1;
    }
  }
  std::optional<QPoint> at;
  if (parser.isSet("at") && !(at = ParsePoint(parser.value("at")))) {
    std::fprintf(stderr, "tilewright-shot: --at needs X,Y, two whole numbers, not \"%s\"\n", qPrintable(parser.value("at")));
    return 2;
  }
  // The picture goes into a folder that is there: a mistyped path makes no folders.
  const QFileInfo out(parser.value("out"));
  if (!out.absoluteDir().exists()) {
    std::fprintf(stderr, "tilewright-shot: the folder %s of --out does not exist\n", qPrintable(out.absolutePath()));
    return 2;
  }
  if (parser.isSet("dialog") && !DialogNames().contains(parser.value("dialog"))) {
    std::fprintf(stderr, "tilewright-shot: no dialog \"%s\": choose %s\n", qPrintable(parser.value("dialog")),
                 qPrintable(DialogNames().join(", ")));
    return 2;
  }
  ScriptedServices services(parser.value("board"));
  tw::SupportPages support(services);
  const std::unique_ptr<tw::Desktop> desktop = tw::OpenChosenDesktop(parser, services);
  if (!desktop) return 1;
  tw::MainWindow window(*desktop, services, settings, support);
  if (at) window.move(*at);
  window.show();

  int status = 0;
  const auto save = [&](const QPixmap& picture) {
    if (!picture.save(out.filePath())) {
      std::fprintf(stderr, "tilewright-shot: cannot write %s\n", qPrintable(out.filePath()));
      status = 1;
    } else {
      std::printf("%s\n", qPrintable(out.absoluteFilePath()));
    }
  };
  // Lets the list and the board paint, then saves the picture and ends.
  const auto saveSoon = [&](std::function<QPixmap()> picture) {
    QTimer::singleShot(500, &window, [&, picture] {
      save(picture());
      window.close();
    });
  };

  if (parser.isSet("game")) {
    tw::ScanAndSolveWhenFound(
        window, kGameWaitMs,
        [&] {
          std::printf("scanned the rack \"%s\": %s\n", qPrintable(window.RackField().text()),
                      qPrintable(window.StatusLine().text().trimmed()));
          saveSoon([&] { return window.screen()->grabWindow(0); });
        },
        [&](const QString& why) {
          std::fprintf(stderr, "tilewright-shot: %s\n", qPrintable(why));
          status = 1;
          window.close();
        });
  } else if (parser.isSet("dialog")) {
    QTimer::singleShot(300, &window, [&] {
      bool pictured = false;
      PictureDialog(window, parser.value("dialog"), parser.value("word"), [&](QDialog& dialog) {
        pictured = true;
        save(dialog.grab());
      });
      if (!pictured) {
        std::fprintf(stderr, "tilewright-shot: the %s dialog did not open\n", qPrintable(parser.value("dialog")));
        status = 1;
      }
      window.close();
    });
  } else {
    QTimer::singleShot(300, &window, [&] {
      if (parser.isSet("board")) window.OpenPosition();
      window.RackField().setText(parser.value("rack"));
      window.Solve();
      // At once, before the game watch's next tick says "Game not found." over the solve's text.
      QCoreApplication::sendPostedEvents();
      save(window.grab());
      window.close();
    });
  }
  window.exec();
  return services.MessageShown() ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
  return tw::RunReportingExceptions("tilewright-shot", [&] { return RunProgram(argc, argv); });
}
