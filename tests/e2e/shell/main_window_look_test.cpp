// Auto play on the practice page's second look (#look=2), whose colours and letter font the
// shipped look does not know: a look learned by tilewright-learn from eight recordings of it,
// put in the user's data folder, is what the main window loads at start-up, and with it the
// window plays the page's short game through its end and the first move of the next, every play
// accepted at the first try (the page's running tally in its title says so).
//
// Needs an X server with no window manager (scripts/test starts an Xvfb) and Chromium.

#include <QApplication>
#include <QTest>

#include <sstream>

#include "look_learner.h"
#include "shell/look_folder.h"
#include "window_beside_page.h"

namespace tw {
namespace {

const char kPage[] = "file://" TW_SOURCE_DIR "/practice/index.html#look=2&script=short&tally=1";
const char kRecordings[] = TW_SOURCE_DIR "/tests/data/looks/practice-2/";
const char* const kLearnSet[] = {"learn-letters-1", "learn-letters-2", "learn-letters-3", "learn-letters-4",
                                 "learn-letters-5", "learn-letters-6", "learn-letters-7", "learn-letters-8",
                                 "learn-board-play", "learn-screen-2", "learn-screen-3", "learn-screen-5"};

}  // namespace

class MainWindowLookTest : public test::WindowBesidePage {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The user's data folder is the test's own, and the learned look goes where the program
    // looks for it.
    qputenv("XDG_DATA_HOME", dir_.filePath("data").toUtf8());
    std::vector<std::string> args{"--out", UserLookFolder().toStdString()};
    for (const char* name : kLearnSet) args.push_back(std::string(kRecordings) + name + ".json");
    std::ostringstream out, err;
    const int status = RunLearnCommand(args, TW_SOURCE_DIR "/resources/templates", out, err);
    QVERIFY2(status == 0, err.str().c_str());

    const QString problem = OpenWindowForShortGame();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }

  void cleanupTestCase() { CloseAll(); }

  void theLearnedLookIsLoaded() {
    QVERIFY(services_.messages.isEmpty());
    QVERIFY(!window_->GameLook().IsShipped());
    QCOMPARE(QString::fromStdString(window_->GameLook().Name()), UserLookFolder());
  }

  // At half the Play command's waits: the auto-play test plays the same game at the real pace.
  void autoPlayPlaysTheSecondLook() { AutoPlayShortGame(kPage, 0.5); }
};

}  // namespace tw

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  tw::MainWindowLookTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_look_test.moc"
