// Auto play against the practice page in Chromium, as a user meets it: the main window on the real
// X11 desktop, switched on as --auto-play does, plays the page's short scripted game through to
// its end and the first move of the next one. The assistant knows exactly the page's words, so
// every play it chooses must be accepted at once, and every tile must land on its cell: the
// page's running tally in its title says whether they were.
//
// Needs an X server with no window manager (scripts/test starts an Xvfb) and Chromium.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include "shell/buttons.h"
#include "shell/events.h"
#include "window_beside_page.h"

namespace tw {
namespace {

const char kPage[] = "file://" TW_SOURCE_DIR "/practice/index.html#script=short&tally=1";
const char kScript[] = TW_SOURCE_DIR "/practice/scripts/short.js";
// The short game: the player's two moves and the opponent's two end it, the advertisement comes
// after the second move, and the end screen and the lobby lead to the next game. Two plays in
// the first game and one in the next, with nothing refused, recalled or let go off its cell, say
// that the assistant played every turn at the first try and pressed every screen's button.
const char kDone[] = "tally: played 3, passed 0, refused 0, recalled 0, misplaced 0, games 1 ";
// Each turn takes a few seconds of the game's own pace (the turn test's 4 seconds, the
// opponent's thought, the waits of a play); the limit only keeps a broken build from hanging.
constexpr int kGameTime = 240000;

// The words of the script's word list: its "words:" field, one or more quoted strings joined
// with "+".
QString ScriptWords() {
  QFile file(kScript);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(file.readAll());
  const QRegularExpressionMatch field = QRegularExpression("words:\\s*((?:\"[^\"]*\"\\s*\\+?\\s*)+),").match(text);
  QString words;
  for (const QRegularExpressionMatch& part : QRegularExpression("\"([^\"]*)\"").globalMatch(field.captured(1)))
    words += part.captured(1) + " ";
  return words.simplified().replace(' ', '\n');
}

}  // namespace

class MainWindowAutoPlayTest : public test::WindowBesidePage {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QString words = ScriptWords();
    QVERIFY2(words.count('\n') > 10, "the short script's word list was not found");
    QFile list(dir_.filePath("short.txt"));
    QVERIFY(list.open(QIODevice::WriteOnly) && list.write(words.toUtf8()) > 0);
    list.close();

    ProgramSettings settings;
    settings.dictionarySource = list.fileName();
    settings.alwaysPlayAgain = true;
    const QString problem = OpenWindow(settings);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }

  void cleanupTestCase() { CloseAll(); }

  void autoPlayPlaysTheShortGameAndStartsTheNext() {
    window_->AutoPlayWhenGameFound();
    const QString problem = StartPage(kPage);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QTRY_VERIFY_WITH_TIMEOUT(window_->AutoPlayOn(), kGameTime);
    // The tally goes on counting whatever the assistant does next; its first plays are what
    // counts, so the test stops at the first title that has all three.
    QTRY_VERIFY2_WITH_TIMEOUT(PageTitle().contains("tally: played 3,"), qPrintable(PageTitle()), kGameTime);
    QVERIFY2(PageTitle().contains(kDone), qPrintable(PageTitle()));
    QVERIFY(window_->AutoPlayOn());
    QVERIFY(services_.messages.isEmpty());

    // Off again: the turn in hand ends, and the window can go.
    window_->AutoPlayButton().Press();
    QTRY_VERIFY(!window_->AutoPlayOn());
  }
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
