// The main window on the real X11 desktop beside the practice page in Chromium, as a user meets
// it: the game watch finds the page and names it in the game list, Scan copies the page's board
// and rack into the window, and the status line follows the page through a change of screen and
// the closing of its window.
//
// Needs an X server with no window manager (scripts/test starts an Xvfb) and Chromium. The
// window is shown on that display through Qt's xcb platform, so the watch has the program's own
// window to pass over, as it has on a user's desktop.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <array>

#include "autoplay/game_watch.h"
#include "platform/mouse_input.h"
#include "screen_sample.h"
#include "shell/board_view.h"
#include "window_beside_page.h"

namespace tw {
namespace {

// The lategame script's position: letter tiles in lower case, blanks in upper case (one on a
// double letter, one on a triple word). A pass brings up the advertisement (screen 2).
const char kPage[] = "file://" TW_SOURCE_DIR "/practice/index.html#script=lategame";
const std::array<const char*, 15> kBoard = {
    "...............", "...............", "...............", "........crown..", "........a...e..",
    "........r...x..", "........g...u..", ".flAmingo...shy", ".j.....r.......", ".o.....u.......",
    ".r.....e.......", "adieu..s.......", ".......oh......", ".......m.......", ".......E.......",
};
const QString kRack = "pekztae";
// The centre of the page's list button (Pass), in window pixels of its app window.
constexpr Point kPassButton = {34, 548};
// Every wait below is for something the watch does within a few of its half-second ticks; the
// limits only keep a broken build from hanging (the sanitizers slow the search a lot).
constexpr int kWatchWait = 30000;

}  // namespace

class MainWindowWatchTest : public test::WindowBesidePage {
  Q_OBJECT

 private:
  QString Status() const { return window_->StatusLine().text(); }

 private slots:
  void initTestCase() {
    ProgramSettings settings;
    settings.dictionarySource = QString(TW_TEST_DATA) + "/wordlists/cats.txt";
    const QString problem = OpenWindow(settings);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }

  void cleanupTestCase() { CloseAll(); }

  void theWatchFindsThePageScanReadsItAndTheStatusFollowsIt() {
    // Nothing but the program's own window on the display.
    QTRY_COMPARE_WITH_TIMEOUT(Status(), QString(kGameNotFound), kWatchWait);

    const QString problem = StartPage(kPage);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const WindowId page = browser_->window();
    QTRY_COMPARE_WITH_TIMEOUT(Status(), QString(kMonitoringGame), kWatchWait);
    QCOMPARE(window_->CurrentGameWindow(), page);
    QCOMPARE(window_->GameList().currentText(), PageTitle());
    QCOMPARE(window_->Screen().Area().ScreenKind(), int{kBoardScreen});

    window_->Scan();
    for (int row = 0; row < kBoardSize; ++row) QCOMPARE(QString::fromStdString(SampleRow(window_->Board().Model().Grid(), row)), QString(kBoard[row]));
    QCOMPARE(window_->RackField().text(), kRack);
    QVERIFY2(Status().startsWith(" Scanning completion time: "), qPrintable(Status()));

    // The user passes: the page shows its advertisement, the watch loses the board and finds the
    // new screen, and the game list follows the page's new title.
    SimulatedMouse mouse(*desktop_, DefaultRandomSource());
    QVERIFY(mouse.Tap(page, kPassButton));
    QTRY_VERIFY_WITH_TIMEOUT(PageTitle().contains("you passed; screen 2 shown"), kWatchWait);
    QTRY_COMPARE_WITH_TIMEOUT(Status().toLower(), QString(kSearching).toLower(), kWatchWait);
    QTRY_COMPARE_WITH_TIMEOUT(Status(), QString(kMonitoringGame), kWatchWait);
    QCOMPARE(window_->Screen().Area().ScreenKind(), int{kAdvertScreen});
    QCOMPARE(window_->GameList().currentText(), PageTitle());

    browser_.reset();
    QTRY_COMPARE_WITH_TIMEOUT(Status(), QString(kGameNotFound), kWatchWait);
  }
};

}  // namespace tw

int main(int argc, char** argv) {
  // ctest runs the widget tests offscreen; this one's window belongs on the X display.
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  tw::MainWindowWatchTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_watch_test.moc"
