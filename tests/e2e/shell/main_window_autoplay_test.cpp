// Auto play against the practice page in Chromium, as a user meets it: the main window on the real
// X11 desktop, switched on as --auto-play does, plays the page's short scripted game through to
// its end and the first move of the next one. The assistant knows exactly the page's words, so
// every play it chooses must be accepted at once, and every tile must land on its cell: the
// page's running tally in its title says whether they were.
//
// Needs an X server with no window manager (scripts/test starts an Xvfb) and Chromium.

#include <QApplication>
#include <QTest>

#include "window_beside_page.h"

namespace tw {
namespace {

const char kPage[] = "file://" TW_SOURCE_DIR "/practice/index.html#script=short&tally=1";

}  // namespace

class MainWindowAutoPlayTest : public test::WindowBesidePage {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QString problem = OpenWindowForShortGame();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }

  void cleanupTestCase() { CloseAll(); }

  // The short game: the player's two moves and the opponent's two end it, the advertisement
  // comes after the second move, and the end screen and the lobby lead to the next game.
  void autoPlayPlaysTheShortGameAndStartsTheNext() { AutoPlayShortGame(kPage); }
};

}  // namespace tw

int main(int argc, char** argv) {
  // ctest runs the widget tests offscreen; this one's window belongs on the X display.
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  tw::MainWindowAutoPlayTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_autoplay_test.moc"
