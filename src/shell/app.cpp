#include "shell/app.h"

#include <QCommandLineParser>
#include <QFont>
#include <QTimer>

#include <cmath>
#include <cstdio>

#ifndef _WIN32
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "base/paths.h"
#include "model/text_file.h"
#include "platform/open_desktop.h"
#include "shell/main_window.h"
#include "shell/services.h"
#include "shell/settings.h"
#include "shell/support_pages.h"
#include "shell/window_report.h"

namespace tw {
namespace {

// The page may still be loading when the program starts.
constexpr int kReportWaitMs = 60000;

// "\n" line ends on every system, as the command-line tools write them, so that reports compare
// byte for byte. Saved as the program saves its files: never onto a device or a pipe, never
// through a link another user planted.
bool WriteReport(const QString& path, const QString& report) {
  std::string error;
  if (ReplaceFileContents(PathFromUtf8(path.toStdString()), report.toStdString(), &error, WriteMode::Binary))
    return true;
  std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), error.c_str());
  return false;
}

#ifndef _WIN32
// The two ends of the pipe from the signal handler to the event loop.
int endSignalPipe[2] = {-1, -1};

extern "C" void OnEndSignal(int) {
  const char byte = 1;
  (void)!write(endSignalPipe[1], &byte, 1);  // all a handler may do; a full pipe has a byte already
}

// A session's end (logout, shutdown) or a plain kill comes as SIGTERM, a closed terminal as
// SIGHUP, Ctrl+C as SIGINT: each closes the window as Exit does, so that the board and letters
// are kept. A dialog that is open is closed first, or the window's loop would wait for it.
void CloseOnEndSignals(QWidget& window) {
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, endSignalPipe) != 0) return;
  fcntl(endSignalPipe[1], F_SETFL, O_NONBLOCK);
  auto* notifier = new QSocketNotifier(endSignalPipe[0], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
    char bytes[16];
    (void)!read(endSignalPipe[0], bytes, sizeof bytes);
    window.close();
    for (int open = 0; open < 8; ++open) {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == &window) break;
      modal->close();
    }
  });
  struct sigaction action = {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}
#endif

}  // namespace

App::App(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName("Tilewright");
  setOrganizationName("Tessarix Scanner");
  // The window's layout is measured for a small 8-point font.
  QFont font = QApplication::font();
  font.setPointSize(8);
  setFont(font);
}

int App::Run(Desktop& desktop, ShellServices& services, const StartOptions& options) {
  SettingsStore settings;
  if (!settings.Problem().isEmpty()) services.ShowMessage(nullptr, settings.Problem());
  SupportPages support(services);
  MainWindow window(desktop, services, settings, support);
#ifndef _WIN32
  CloseOnEndSignals(window);
#endif
#if QT_CONFIG(sessionmanager)
  // Windows ends a session by asking each program to save its data first, and may end the
  // process without closing its windows after that.
  connect(this, &QGuiApplication::commitDataRequest, &window, [&window] { window.KeepForNextStart(); });
#endif
  window.SetPlayWaitScale(options.waitScale);
  if (options.autoPlay) window.AutoPlayWhenGameFound();
  int status = 0;
  if (!options.reportFile.isEmpty()) {
    ScanAndSolveWhenFound(
        window, kReportWaitMs,
        [&] {
          // After the solve's own events, so the list and the status line are as the user sees them.
          QTimer::singleShot(0, &window, [&] {
            if (!WriteReport(options.reportFile, WindowReport(window))) status = 1;
            window.close();
          });
        },
        [&](const QString& why) {
          std::fprintf(stderr, "%s: %s\n", qPrintable(applicationName()), qPrintable(why));
          status = 1;
          window.close();
        });
  }
  window.exec();
  return status;
}

QCommandLineOption DesktopOption() {
  const QString native = QString::fromStdString(std::string(NativeDesktopChoice()));
  QCommandLineOption option("desktop",
                            "The desktop to see and play the game on: " + (native.isEmpty() ? QString() : native + ", or ") +
                                "recorded:FILE.json to run on a recording" +
                                (native.isEmpty() ? QString() : " (default: " + native + ")") + ".",
                            "DESKTOP", native);
  return option;
}

QCommandLineOption ReportOption() {
  QCommandLineOption option("report", "For tests: scan and solve the game once found, write the window to FILE, end.",
                            "FILE");
  option.setFlags(QCommandLineOption::HiddenFromHelp);
  return option;
}

QCommandLineOption AutoPlayOption() {
  return QCommandLineOption("auto-play", "Switch auto play on as soon as the game is found.");
}

QCommandLineOption WaitScaleOption() {
  QCommandLineOption option("wait-scale", "For tests: multiply every wait of the Play command by FACTOR.", "FACTOR",
                            "1");
  option.setFlags(QCommandLineOption::HiddenFromHelp);
  return option;
}

std::optional<StartOptions> ReadStartOptions(const QCommandLineParser& parser, QString* error) {
  StartOptions options;
  options.autoPlay = parser.isSet(AutoPlayOption());
  options.reportFile = parser.value(ReportOption());
  bool number = false;
  options.waitScale = parser.value(WaitScaleOption()).toDouble(&number);
  // A factor beyond 100 (or not finite) would make the waits overflow or vanish.
  if (!number || !std::isfinite(options.waitScale) || !(options.waitScale > 0) || options.waitScale > 100) {
    if (error) *error = "--wait-scale needs a number above 0 and at most 100, not \"" + parser.value(WaitScaleOption()) + "\"";
    return std::nullopt;
  }
  return options;
}

std::unique_ptr<Desktop> OpenChosenDesktop(const QCommandLineParser& parser, ShellServices& services) {
  std::string error;
  std::unique_ptr<Desktop> desktop = OpenDesktop(parser.value(DesktopOption()).toStdString(), &error);
  if (!desktop) {
    const QString text = "The desktop could not be opened: " + QString::fromStdString(error);
    // Also on standard error: whoever typed the option may be watching the terminal.
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(text));
    services.ShowMessage(nullptr, text);
  }
  return desktop;
}

}  // namespace tw
