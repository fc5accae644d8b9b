// Auto play against the practice page drawn at 150 %, as on a laptop whose display is scaled: the
// page's app window fills 1272 x 900 pixels of the screen, and the main window sits below it,
// mostly off the screen (no window manager keeps it on). The watch works the scale out, Scan
// reads through it and every drag and press lands where the scaled page shows its target: the
// short game is played through its end and the first move of the next, nothing refused or
// misplaced.
//
// Needs an X server of at least 1280 x 1024 with no window manager (scripts/test starts an Xvfb)
// and Chromium.

#include <QApplication>
#include <QTest>

#include "window_beside_page.h"

namespace tw {
namespace {

const char kPage[] = "file://" TW_SOURCE_DIR "/practice/index.html#script=short&tally=1";

}  // namespace

class MainWindowScaledAutoPlayTest : public test::WindowBesidePage {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QString problem = OpenWindowForShortGame({0, 905});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }

  void cleanupTestCase() { CloseAll(); }

  void autoPlayPlaysTheShortGameAtOneAndAHalf() { AutoPlayShortGame(kPage, 0.5, 1.5); }
};

}  // namespace tw

int main(int argc, char** argv) {
  // ctest runs the widget tests offscreen; this one's window belongs on the X display.
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  tw::MainWindowScaledAutoPlayTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_scaled_autoplay_test.moc"
