// The main window driven as a user drives it, offscreen, with a recording desktop.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSlider>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollBar>
#include <QScreen>
#include <QGuiApplication>
#include <QToolTip>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <functional>

#include "base/paths.h"
#include "headings.h"
#include "main_window_fixture.h"
#include "model/position_file.h"
#include "platform/recorded/recorded_desktop.h"
#include "shell/board_view.h"
#include "shell/buttons.h"
#include "shell/dialogs/edit_dictionary_dialog.h"
#include "shell/dialogs/options_dialog.h"
#include "shell/events.h"
#include "shell/main_window.h"
#include "shell/result_list.h"
#include "shell/status_label.h"
#include "shell/support_pages.h"
#include "shown_text.h"

namespace tw {
namespace {

const QString kData = TW_TEST_DATA;

// cat across row 7 from column 6; with the word list below and the rack "s" the plays are
// cats across (c3 a1 t1 s1 = 6) and as down (a1 s1 = 2).
const char kCatPosition[] = "007,006,c\n007,007,a\n007,008,t\n";

}  // namespace

class MainWindowTest : public test::MainWindowFixture {
  Q_OBJECT

 private:
  MainWindow& Open(const QString& wordList = kData + "/wordlists/cats.txt") {
    return MainWindowFixture::Open(wordList);
  }

  // A position whose search with the default list takes long enough to act during it.
  static BoardGrid Midgame() {
    BoardGrid board;
    if (!ReadPositionFile(PathFromUtf8((kData + "/midgame.tsb").toStdString()), board)) qFatal("midgame.tsb unreadable");
    return board;
  }

  // Opens the mid-game position with the default list and searches it for ??abcde, running `act`
  // once in the middle of the search, as soon as it has stored plays (it pumps events meanwhile).
  MainWindow& SolveMidgameAndMeanwhile(const std::function<void(MainWindow&)>& act) {
    auto& window = Open(QString::fromStdString(WordList::DefaultPath()));
    window.Board().Model().SetGrid(Midgame());
    QTimer poll;
    window.SetSearchPumpInterval(0);
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
      if (!window.Searching() || window.Results().StoredCount() == 0) return;
      poll.stop();
      act(window);
    });
    poll.start(0);
    SolveFor("??abcde");
    return window;
  }

  void PutOnBoard(const char* position) { window_->Board().Model().SetGrid(ParsePosition(position)); }

  void SolveFor(const QString& rack) {
    window_->RackField().setText(rack);
    window_->Solve();
  }

  QStringList Column(int column) const {
    QStringList texts;
    for (int row = 0; row < window_->ResultList().ItemCount(); ++row)
      texts << window_->ResultList().ItemText(row, column);
    return texts;
  }

  // Answers the next modal dialog of type Dialog as `answer` says, once it is up.
  template <typename Dialog, typename Answer>
  void WhenShown(Answer answer) {
    QTimer::singleShot(0, this, [answer] {
      auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
      if (!dialog) {
        QApplication::activeModalWidget()->close();
        return;
      }
      answer(*dialog);
    });
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    QFile::remove(Path("settings.ini"));
  }
  void cleanup() { window_.reset(); }

  void startsWithItsDefaults() {
    auto& window = OpenWithStoredSettings();  // no settings stored at all
    QCOMPARE(window.windowTitle(), QString("Tilewright 2.4 - Pogo Version"));
    QVERIFY(window.Settings().alwaysOnTop);
    QVERIFY(window.Settings().alwaysPlayAgain);
    QVERIFY(!window.Settings().playSoundOnStartup);
    QCOMPARE(window.Settings().clickDelay, 500);
    QCOMPARE(window.Settings().waveSource, QString());
    QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(services_->sounds.isEmpty());
    // The default word list beside the program is the one loaded.
    QCOMPARE(QString::fromStdString(window.Dictionary().FileName()), QString::fromStdString(WordList::DefaultPath()));
    QVERIFY(window.Dictionary().Total() > 200000);
    QVERIFY(services_->messages.isEmpty());

    QCOMPARE(window.CellFilterBox().currentText(), QString("All words"));
    QCOMPARE(window.WordFilterBox().currentText(), QString("All words"));
    QCOMPARE(window.CellFilterBox().count(), 4);
    QCOMPARE(window.WordFilterBox().count(), 9);
    QVERIFY(!window.PlayButton().isEnabled());
    QCOMPARE(window.SelectedPlay(), -1);
    QVERIFY(window.TimerRunning(MainWindowTimer::Blink));
    QVERIFY(window.TimerRunning(MainWindowTimer::Watch));
    QVERIFY(!window.TimerRunning(MainWindowTimer::AutoPlay));
    QCOMPARE(window.ResultList().model()->columnCount(), 6);
    QCOMPARE(window.ResultList().ColumnWidth(0), 0);
    QCOMPARE(window.ResultList().ColumnWidth(3), 67);
    // Taller and wider than the layout, never smaller.
    QVERIFY(window.maximumWidth() > window.minimumWidth());
    QVERIFY(window.maximumHeight() > window.minimumHeight());
    QCOMPARE(window.height(), window.minimumHeight());
  }

  // The result list takes the height and the width the user gives the window (the width going to
  // the Word column), and the window's place and size are there again at the next start.
  void aLargerWindowListsMoreAndItsPlaceIsKept() {
    auto& window = Open(kData + "/wordlists/cat.txt");
    const int listHigh = window.ResultList().height();
    const int listWide = window.ResultList().width();
    const int statusWide = window.StatusLine().width();
    const int statusGap = window.height() - window.StatusLine().mapTo(&window, QPoint(0, 0)).y();
    SolveFor("cat");
    const int wordWide = window.ResultList().ColumnWidth(ResultTableModel::WordColumn);
    window.resize(window.minimumWidth() + 90, window.minimumHeight() + 120);
    QCOMPARE(window.ResultList().height(), listHigh + 120);
    QCOMPARE(window.ResultList().width(), listWide + 90);
    QCOMPARE(window.StatusLine().width(), statusWide + 90);
    QCOMPARE(window.ResultList().ColumnWidth(ResultTableModel::WordColumn), wordWide + 90);
    QCOMPARE(window.height() - window.StatusLine().mapTo(&window, QPoint(0, 0)).y(), statusGap);
    SolveFor("cat");  // 16 rows
    const QHeaderView& rows = *window.ResultList().verticalHeader();
    QVERIFY(rows.visualIndexAt(window.ResultList().viewport()->height() - 2) > 5);
    QCOMPARE(window.ResultList().ColumnWidth(ResultTableModel::WordColumn), wordWide + 90);

    window.move(150, 90);
    const QPoint corner = window.frameGeometry().topLeft();
    window.close();
    auto& next = OpenWithStoredSettings();
    QCOMPARE(next.frameGeometry().topLeft(), corner);
    QCOMPARE(next.height(), next.minimumHeight() + 120);
    QCOMPARE(next.width(), next.minimumWidth() + 90);
    QCOMPARE(next.ResultList().height(), listHigh + 120);
  }

  // A kept place is taken only as far as the screen goes: the window stays on it, at most as
  // large as it is, and never smaller than its controls.
  void aKeptPlaceKeepsTheWindowOnTheScreen_data() {
    QTest::addColumn<QString>("place");
    QTest::newRow("far too tall and wide") << "100 100 32767 50000";
    QTest::newRow("almost off the screen") << "100000 90000 400";
    QTest::newRow("too small") << "10 10 1 1";
  }
  void aKeptPlaceKeepsTheWindowOnTheScreen() {
    QFETCH(QString, place);
    WriteFile("settings.ini", QString("[General]\nAlwaysOnTop=0\n[Tilewright]\nWindowPlace=%1\n").arg(place).toUtf8());
    auto& window = OpenWithStoredSettings();
    const QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    const QRect room = screen->availableGeometry();
    QVERIFY(window.minimumWidth() <= room.width() && window.minimumHeight() <= room.height());
    const QRect frame = window.frameGeometry();
    QVERIFY2(room.contains(frame),
             qPrintable(QString("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    QVERIFY(window.height() >= window.minimumHeight());
    QVERIFY(window.width() >= window.minimumWidth());
  }

  void anUnreadableWordListIsReportedAndTheWindowRunsOn() {
    WriteFile("settings.ini", "[General]\nDictionarySource=/no/such/list.dic\n");
    // The configured list falls back to the default one, which exists here; only when that
    // fails too is there a message.
    auto& window = OpenWithStoredSettings();
    QVERIFY(services_->messages.isEmpty());
    QVERIFY(window.Dictionary().Total() > 0);
  }

  void startupSoundPlaysTheChosenFileOrTheDefault() {
    const QString wave = WriteFile("chime.wav", "RIFF");
    WriteFile("settings.ini", QString("[General]\nPlaySoundOnStartup2=1\nWaveSource=%1\nAlwaysOnTop=0\n").arg(wave).toUtf8());
    auto& window = OpenWithStoredSettings();
    QCOMPARE(services_->sounds, QStringList{wave});
    QVERIFY(!(window.windowFlags() & Qt::WindowStaysOnTopHint));

    WriteFile("settings.ini", "[General]\nPlaySoundOnStartup2=1\nWaveSource=/no/such.wav\n");
    OpenWithStoredSettings();
    QCOMPARE(services_->sounds.size(), 1);
    QVERIFY(services_->sounds.front().endsWith("/Quorvane.wav"));
  }

  void solveListsPlaysBestFirstAndPreviewsTheFirst() {
    auto& window = Open();
    PutOnBoard(kCatPosition);
    SolveFor("s");
    QCOMPARE(Column(1), (QStringList{"cats", "as"}));
    QCOMPARE(Column(3), (QStringList{"6", "2"}));
    QCOMPARE(Column(4), (QStringList{"6.0", "2.0"}));  // no leave values for this list
    QCOMPARE(Column(5), (QStringList{"8G", "H8"}));  // cats across row 8 from G, as down column H
    QVERIFY(window.StatusLine().text().startsWith(" Found 2 plays in 0."));
    QVERIFY(QRegularExpression("^ Found 2 plays in \\d+\\.\\d{3} seconds$").match(window.StatusLine().text()).hasMatch());
    QCOMPARE(window.ProgressBar().value(), 50);
    // The best play is previewed at once: its tile is on the board and PLAY is enabled.
    QCOMPARE(window.SelectedPlay(), 0);
    QCOMPARE(window.Board().Model().Cell(7, 9), int32_t('s'));
    QCOMPARE(window.Board().Model().Highlight().count, 1);
    QVERIFY(window.PlayButton().isEnabled());
    QCOMPARE(window.ResultList().ColumnWidth(3), 67);

    // Choosing the other row withdraws the first preview and shows the second.
    window.ResultList().SelectRow(1);
    QCOMPARE(window.SelectedPlay(), 1);
    QCOMPARE(window.Board().Model().Cell(7, 9), int32_t(' '));
    QCOMPARE(window.Board().Model().Cell(8, 7), int32_t('s'));
  }

  void solveSetsBothFiltersBackToAllWords() {
    auto& window = Open();
    PutOnBoard(kCatPosition);
    window.WordFilterBox().setCurrentIndex(0);
    window.CellFilterBox().setCurrentIndex(0);
    SolveFor("s");
    QCOMPARE(window.CellFilterBox().currentIndex(), 3);
    QCOMPARE(window.WordFilterBox().currentIndex(), 8);
    QCOMPARE(window.ResultList().ItemCount(), 2);
  }

  void filtersNarrowTheList_data() {
    QTest::addColumn<int>("cellFilter");
    QTest::addColumn<int>("wordFilter");
    QTest::addColumn<int>("column");  // selected cell, 1-based
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("words");
    // cats runs across row 7 from column 6 to 9; as runs down column 7 from row 7 to 8 (0-based).
    QTest::newRow("start in the cell where cats starts") << 0 << 8 << 7 << 8 << QStringList{"cats"};
    QTest::newRow("start in a cell no play starts in") << 0 << 8 << 1 << 1 << QStringList{};
    QTest::newRow("end in the cell where as ends") << 1 << 8 << 8 << 9 << QStringList{"as"};
    QTest::newRow("use a cell that held a tile before") << 2 << 8 << 8 << 8 << QStringList{"cats", "as"};
    QTest::newRow("use the new tile of cats only") << 2 << 8 << 10 << 8 << QStringList{"cats"};
    QTest::newRow("two-letter words") << 3 << 0 << 8 << 8 << QStringList{"as"};
    QTest::newRow("four-letter words") << 3 << 2 << 8 << 8 << QStringList{"cats"};
    QTest::newRow("nine letters and longer") << 3 << 7 << 8 << 8 << QStringList{};
    QTest::newRow("both filters") << 2 << 0 << 10 << 8 << QStringList{};
  }
  void filtersNarrowTheList() {
    QFETCH(int, cellFilter);
    QFETCH(int, wordFilter);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QStringList, words);
    auto& window = Open();
    PutOnBoard(kCatPosition);
    SolveFor("s");
    window.Board().Model().SetSelected({column, row});
    window.CellFilterBox().setCurrentIndex(cellFilter);
    window.WordFilterBox().setCurrentIndex(wordFilter);
    QCOMPARE(Column(1), words);
    QCOMPARE(window.PlayButton().isEnabled(), !words.isEmpty());
    QCOMPARE(window.SelectedPlay() != -1, !words.isEmpty());
    // The status counts the plays found, and under a filter those it lets through.
    const QRegularExpression report(QString("^ Found 2 plays in \\d+\\.\\d{3} seconds, %1 listed$").arg(words.size()));
    QVERIFY2(report.match(window.StatusLine().text()).hasMatch(), qPrintable(window.StatusLine().text()));
    window.CellFilterBox().setCurrentIndex(3);
    window.WordFilterBox().setCurrentIndex(8);
    QVERIFY2(window.StatusLine().text().endsWith(" seconds"), qPrintable(window.StatusLine().text()));
  }

  void aMovedCellRefillsOnlyACellFilteredList() {
    auto& window = Open();
    PutOnBoard(kCatPosition);
    SolveFor("s");
    window.ResultList().SelectRow(1);  // as
    // With "All words" a cell change leaves the list and its selection alone.
    QTest::mouseClick(&window.Board(), Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(window.SelectedPlay(), 1);
    // With a cell filter it refills: the click selects column 7, row 8 (1-based), where cats starts.
    window.CellFilterBox().setCurrentIndex(0);
    QCOMPARE(window.ResultList().ItemCount(), 0);
    QTest::mouseClick(&window.Board(), Qt::LeftButton, {}, QPoint(6 * 16 + 8, 7 * 16 + 8));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(Column(1), QStringList{"cats"});
  }

  // A solve ranks its plays by score or, with the option or after the user sorted by it, by
  // equity, highest first, and selects the top row: the play PLAY and auto play make. A click on
  // the Score or Equity heading sets the option, so that the two never disagree. With the
  // shipped list and its leave values, quai scores most from vvuqaei but keeps v, v and e.
  void aSolveRanksItsPlaysByScoreOrByEquity_data() {
    QTest::addColumn<bool>("option");
    QTest::addColumn<int>("clicked");  // the heading clicked after a first solve, -1 for none
    QTest::addColumn<int>("ranking");
    QTest::newRow("by score") << false << -1 << 3;
    QTest::newRow("by equity with the option") << true << -1 << 4;
    QTest::newRow("by equity once the user sorted by it") << false << 4 << 4;
    QTest::newRow("by score once the user sorted by it") << true << 3 << 3;
  }
  void aSolveRanksItsPlaysByScoreOrByEquity() {
    QFETCH(bool, option);
    QFETCH(int, clicked);
    QFETCH(int, ranking);
    SettingsStore store(Path("settings.ini"));
    ProgramSettings settings;
    settings.dictionarySource = QString::fromStdString(WordList::DefaultPath());
    settings.alwaysOnTop = false;
    settings.sortByEquity = option;
    store.Write(settings);
    auto& window = OpenWithStoredSettings();
    ResultListView& list = window.ResultList();
    if (clicked >= 0) {
      SolveFor("vvuqaei");
      QHeaderView* header = list.horizontalHeader();
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(clicked) + header->sectionSize(clicked) / 2,
                               header->viewport()->height() / 2));
      QCOMPARE(list.SortColumn(), clicked);
      QVERIFY2(!list.SortAscending(), "a first click on a number heading sorts best first");
      QCOMPARE(window.Settings().sortByEquity, ranking == 4);
      QCOMPARE(SettingsStore(Path("settings.ini")).Read().sortByEquity, ranking == 4);
    }
    SolveFor("vvuqaei");
    QVERIFY(list.ItemCount() > 10);
    QCOMPARE(list.SortColumn(), ranking);
    QVERIFY(!list.SortAscending());
    QCOMPARE(list.FirstSelectedRow(), 0);
    QCOMPARE(window.SelectedPlay(), list.SelectedSlot().value_or(-1));
    double best = 0;
    for (int row = 0; row < list.ItemCount(); ++row) best = std::max(best, list.ItemText(row, ranking).toDouble());
    QCOMPARE(list.ItemText(0, ranking).toDouble(), best);
    QCOMPARE(list.ItemText(0, 1) == "quai", ranking == 3);
    QVERIFY(!window.StatusLine().text().contains("score alone"));
    QCOMPARE(list.model()->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QString("Score plus the value of the tiles the play keeps on the rack"));
  }

  // Leave values belong to the list they were learned with: with another list the Equity column
  // holds the score, and the window says so.
  void withAnotherListEquityIsTheScoreAlone() {
    SettingsStore store(Path("settings.ini"));
    ProgramSettings settings;
    settings.dictionarySource = kData + "/wordlists/cat.txt";
    settings.alwaysOnTop = false;
    settings.sortByEquity = true;
    store.Write(settings);
    auto& window = OpenWithStoredSettings();
    SolveFor("cat");
    QCOMPARE(Column(4), Column(3).replaceInStrings(QRegularExpression("$"), ".0"));
    QVERIFY2(window.StatusLine().text().endsWith(", equity is the score alone"), qPrintable(window.StatusLine().text()));
    QCOMPARE(window.ResultList().model()->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QString("The score alone: the leave values were learned with another word list"));
  }

  void moreThanFiveRowsNarrowTheScoreColumn() {
    auto& window = Open(kData + "/wordlists/cat.txt");
    SolveFor("cat");  // 16 first moves
    QCOMPARE(window.ResultList().ItemCount(), 16);
    // To 50 pixels, unless the font wants more for the heading.
    QCOMPARE(window.ResultList().ColumnWidth(3), qMax(50, window.ResultList().HeadingWidth(3)));
    QVERIFY(window.ResultList().ColumnWidth(3) < 67);
  }

  // Each heading shows whole beside the sort indicator, which any heading gets once the user sorts
  // by it; and the columns fit beside the scroll bar, so none is pushed out of sight.
  void theHeadingsStayWholeBesideTheScrollBar_data() {
    QTest::addColumn<int>("points");  // the font's size; 0: the test's own
    QTest::newRow("the program's 8-point font") << 8;
    QTest::newRow("a wider font") << 0;
  }
  void theHeadingsStayWholeBesideTheScrollBar() {
    QFETCH(int, points);
    const QFont before = QApplication::font();
    QFont font = before;
    if (points > 0) font.setPointSize(points);
    QApplication::setFont(font);
    auto& window = Open(kData + "/wordlists/cat.txt");
    QApplication::setFont(before);
    ResultListView& list = window.ResultList();
    const auto check = [&list](const char* when) {
      QCoreApplication::processEvents();
      const QHeaderView& header = *list.horizontalHeader();
      for (int column = 1; column < ResultTableModel::kColumnCount; ++column) {
        if (!test::HeadingShowsWhole(header, column, header.sectionSize(column)))
          return QString("%1: heading %2 is cut in %3 pixels (needs %4)")
              .arg(when)
              .arg(column)
              .arg(header.sectionSize(column))
              .arg(list.HeadingWidth(column));
      }
      if (list.horizontalScrollBar()->maximum() > 0) return QString("%1: the columns do not fit").arg(when);
      return QString();
    };
    QCOMPARE(check("at the start"), QString());
    SolveFor("cat");
    QVERIFY(list.verticalScrollBar()->isVisible());
    QCOMPARE(check("after a solve"), QString());
    // Each heading the user sorts by gets room for its indicator, and the columns still fit.
    QHeaderView* header = list.horizontalHeader();
    for (int column : {2, 5, 4, 1}) {
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                               header->viewport()->height() / 2));
      QCOMPARE(list.SortColumn(), column);
      QCOMPARE(check(qPrintable(QString("sorted by heading %1").arg(column))), QString());
    }
    window.ClearBoard();
    QCOMPARE(check("after Clear board"), QString());
  }

  void theBlinkCyclesThroughThreePhases() {
    auto& window = Open();
    PutOnBoard(kCatPosition);
    SolveFor("s");
    const PreviewHighlight& highlight = window.Board().Model().Highlight();
    QCOMPARE(highlight.phase, 2);
    QList<int> phases;
    for (int tick = 0; tick < 4; ++tick) {
      window.BlinkStep();
      phases << highlight.phase;
    }
    QCOMPARE(phases, (QList<int>{1, 0, 2, 1}));
    // At phase 0 the previewed tile is drawn inverted, at the others normally.
    const QPoint tile(9 * 16 + 8, 7 * 16 + 8);
    const QColor normal = window.Board().grab().toImage().pixelColor(tile);
    window.BlinkStep();
    QCOMPARE(highlight.phase, 0);
    const QColor inverted = window.Board().grab().toImage().pixelColor(tile);
    QCOMPARE(inverted, QColor(255 - normal.red(), 255 - normal.green(), 255 - normal.blue()));
  }

  void clearBoardRemovesPreviewResultsAndTiles() {
    auto& window = Open();
    PutOnBoard(kCatPosition);
    window.Board().Model().SetSelected({3, 4});
    SolveFor("s");
    window.ClearBoard();
    QCOMPARE(window.SelectedPlay(), -1);
    QVERIFY(!window.PlayButton().isEnabled());
    QCOMPARE(window.ResultList().ItemCount(), 0);
    QCOMPARE(window.Results().StoredCount(), 0);
    QVERIFY(window.Board().Model().Grid() == EmptyBoard());
    QCOMPARE(window.Board().Model().Highlight().count, 0);
    QCOMPARE(window.RackField().text(), QString("s"));
    QCOMPARE(window.Board().Model().Selected(), (SelectedCell{3, 4}));
  }

  // Solve's and Scan's texts go with the board they were about; the game watch's stay.
  void theStatusLineForgetsTheClearedBoard() {
    auto& window = Open();
    PutOnBoard(kCatPosition);
    SolveFor("s");
    QVERIFY(window.StatusLine().text().startsWith(" Found 2 plays"));
    window.ClearBoard();
    QCOMPARE(window.StatusLine().text(), QString());

    PutOnBoard(kCatPosition);
    SolveFor("s");
    services_->fileAnswers = {WriteFile("game.tsb", kCatPosition)};
    window.OpenPosition();
    QCOMPARE(window.StatusLine().text(), QString());

    window.StatusLine().setText("Monitoring game...");
    window.ClearBoard();
    QCOMPARE(window.StatusLine().text(), QString("Monitoring game..."));
  }

  // A text longer than the line ends in an ellipsis where the line ends, not in the middle of a
  // letter, and its tooltip gives it whole; a short one is shown as it is, without a tooltip.
  void aLongStatusTextIsCutWithAnEllipsisAndShownWholeInItsTooltip() {
    auto& window = Open();
    auto* status = dynamic_cast<StatusLabel*>(&window.StatusLine());
    QVERIFY(status);
    const auto tooltip = [status] {
      QToolTip::hideText();  // which takes a moment
      if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QString("a tooltip that stays");
      QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), status->mapToGlobal(QPoint(5, 5)));
      QCoreApplication::sendEvent(status, &help);
      return QToolTip::isVisible() ? test::ShownText(QToolTip::text()) : QString();
    };

    status->setText(kGameClosed);
    QVERIFY(status->Cut());
    QVERIFY(status->ShownText().endsWith(QChar(0x2026)));
    QVERIFY(QString(kGameClosed).startsWith(status->ShownText().chopped(1)));
    QVERIFY(status->fontMetrics().horizontalAdvance(status->ShownText()) < status->contentsRect().width());
    QCOMPARE(tooltip(), QString(kGameClosed));
    QCOMPARE(status->text(), QString(kGameClosed));

    // A window's title is shown as it is, also where it looks like HTML.
    const QString covered = "The board is not fully visible: the window \"<h1>Scrabble</h1> <b>Pogo</b>\" lies over it";
    status->setText(covered);
    QVERIFY(status->Cut());
    QCOMPARE(tooltip(), covered);

    status->setText("Monitoring game...");
    QVERIFY(!status->Cut());
    QCOMPARE(status->ShownText(), QString("Monitoring game..."));
    QCOMPARE(tooltip(), QString());
  }

  void savedAndOpenedPositionsRoundTrip() {
    auto& window = Open();
    PutOnBoard(kCatPosition);
    SolveFor("s");  // the previewed s is not played: it is not part of the saved position
    QCOMPARE(window.Board().Model().Cell(7, 9), int32_t('s'));
    services_->fileAnswers = {Path("game.tsb")};
    window.SavePositionAs();
    QCOMPARE(services_->filters, QStringList{"Tessarix Files (*.tsb)"});
    BoardGrid saved;
    QVERIFY(ReadPositionFile(PathFromUtf8(Path("game.tsb").toStdString()), saved));
    QCOMPARE(saved, ParsePosition(kCatPosition));
    QCOMPARE(window.Board().Model().Cell(7, 9), int32_t('s'));  // the preview stays on the view

    window.ClearBoard();
    services_->fileAnswers = {Path("game.tsb")};
    window.OpenPosition();
    QCOMPARE(window.Board().Model().Grid(), saved);
    QVERIFY(services_->messages.isEmpty());
  }

  // A board typed in and never saved outlives the window: closing keeps it and the rack, without
  // the preview, for the next start.
  void theBoardAndRackAreKeptForTheNextStart() {
    auto& window = Open();
    PutOnBoard(kCatPosition);
    SolveFor("s");
    window.close();
    auto& next = OpenWithStoredSettings();
    QCOMPARE(next.Board().Model().Grid(), ParsePosition(kCatPosition));
    QCOMPARE(next.RackField().text(), QString("s"));

    next.ClearBoard();
    next.RackField().clear();
    next.close();
    auto& emptied = OpenWithStoredSettings();
    QCOMPARE(emptied.Board().Model().Grid(), EmptyBoard());
    QCOMPARE(emptied.RackField().text(), QString());
  }

  // Most published word lists are in capitals; the window says once that such a list is read in
  // lower case, and the options say it for as long as the list is in use.
  void aListInCapitalsIsPlayedAndSaidOnce() {
    const QString list = WriteFile("CAPITALS.DIC", "CATS\nAS\nCAT\n");
    auto& window = Open(list);
    QCOMPARE(services_->messages.size(), 1);
    QVERIFY2(services_->messages.front().contains("capital letters"), qPrintable(services_->messages.front()));
    PutOnBoard(kCatPosition);
    SolveFor("s");
    QCOMPARE(Column(1), (QStringList{"cats", "as"}));
    QString note;
    WhenShown<OptionsDialog>([&note](OptionsDialog& options) {
      note = options.CaseNoteLabel().isVisible() ? options.CaseNoteLabel().text() : QString();
      options.CancelButton().click();
    });
    window.ProgramOptions();
    QCOMPARE(note, QString("Written in capital letters: its words are read as lower case."));

    OpenWithStoredSettings();
    QVERIFY2(services_->messages.isEmpty(), "said once for each list");
  }

  void theOptionsCountEntriesThatCapitalsKeepFromPlay() {
    auto& window = Open(WriteFile("mixed.dic", "cats\nAs\nParis\n"));
    QVERIFY(services_->messages.isEmpty());
    QString note;
    WhenShown<OptionsDialog>([&note](OptionsDialog& options) {
      note = options.CaseNoteLabel().isVisible() ? options.CaseNoteLabel().text() : QString();
      options.CancelButton().click();
    });
    window.ProgramOptions();
    QCOMPARE(note, QString("2 entries hold capital letters and will never be played."));
  }

  // The lines that are not tiles are skipped, and the user is told how many once the rest is on
  // the board.
  void openingSaysHowManyLinesWereNotTiles() {
    auto& window = Open();
    const std::pair<QByteArray, QString> cases[] = {
        {"007,007,c\n-1,3,a\n\n", "1 line of the file was not a tile and was skipped."},
        {"007,007,c\n7,8,\x01\n99,1,a\nhello\n", "3 lines of the file were not tiles and were skipped."},
    };
    for (const auto& [text, message] : cases) {
      services_->messages.clear();
      services_->fileAnswers = {WriteFile("odd.tsb", text)};
      window.OpenPosition();
      QCOMPARE(services_->messages, QStringList{message});
      BoardGrid expected = EmptyBoard();
      expected[CellIndex(7, 7)] = 'c';
      QCOMPARE(window.Board().Model().Grid(), expected);
    }
  }

  void aFileThatCannotBeReadLosesNothing() {
    auto& window = Open();
    PutOnBoard(kCatPosition);
    SolveFor("s");
    const BoardGrid before = window.Board().Model().Grid();
    services_->fileAnswers = {Path("missing.tsb")};
    window.OpenPosition();
    QCOMPARE(services_->messages, QStringList{"File could not be opened"});
    QCOMPARE(window.Board().Model().Grid(), before);
    QCOMPARE(window.SelectedPlay(), 0);
    QCOMPARE(window.ResultList().ItemCount(), 2);

    services_->fileAnswers = {Path("no-such-folder/game.tsb")};
    window.SavePositionAs();
    QCOMPARE(services_->messages.size(), 2);

    services_->fileAnswers = {QString()};  // cancelled
    window.OpenPosition();
    QCOMPARE(window.Board().Model().Grid(), before);
  }

  void enterSolvesAndNeverClosesEscapeCloses() {
    auto& window = Open();
    PutOnBoard(kCatPosition);
    window.RackField().setText("s");
    window.RackField().setFocus();
    QTest::keyClick(&window.RackField(), Qt::Key_Return);
    QVERIFY(window.isVisible());
    QCOMPARE(window.ResultList().ItemCount(), 2);

    window.SolveButton().setEnabled(false);
    window.ClearBoard();
    QTest::keyClick(&window.RackField(), Qt::Key_Return);
    QCOMPARE(window.ResultList().ItemCount(), 0);

    QTest::keyClick(&window.RackField(), Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QVERIFY(!window.TimerRunning(MainWindowTimer::Blink));
    QVERIFY(!window.TimerRunning(MainWindowTimer::Watch));
  }

  void theRackFieldTakesSevenLowercaseLetters() {
    auto& window = Open();
    window.RackField().setFocus();
    QTest::keyClicks(&window.RackField(), "AbCdEfGhI");
    QCOMPARE(window.RackField().text(), QString("abcdefg"));
  }

  // A word the game refused is not proposed again; the dictionary editor shows it, and allowing it
  // there lists its plays again.
  void wordsTheGameRefusedAreNotProposedUntilAllowed() {
    auto& first = Open();
    const QString refusedFile = QString::fromStdString(PathToUtf8(first.Refused().File()));
    QVERIFY(refusedFile.startsWith(Path("data")));
    QVERIFY(QDir().mkpath(QFileInfo(refusedFile).absolutePath()));
    QFile file(refusedFile);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("as\n") == 3);
    file.close();
    auto& window = OpenWithStoredSettings();
    PutOnBoard(kCatPosition);
    SolveFor("s");
    QCOMPARE(Column(1), QStringList{"cats"});

    QStringList shown;
    WhenShown<EditDictionaryDialog>([&shown](EditDictionaryDialog& editor) {
      for (int i = 0; i < editor.RefusedBox().count(); ++i) shown << editor.RefusedBox().itemText(i);
      editor.AllowButton().click();
      editor.DoneButton().click();
    });
    window.EditDictionary();
    QCOMPARE(shown, QStringList{"as"});
    QCOMPARE(Column(1), (QStringList{"cats", "as"}));
    auto& reopened = OpenWithStoredSettings();
    QVERIFY(reopened.Refused().Words().empty());
  }

  // In the rack field its own editing keys win (Ctrl+X cuts, Ctrl+A selects all); the other
  // shortcuts still run there, and all of them run elsewhere in the window.
  void editingKeysWinInTheRackFieldAndShortcutsElsewhere() {
    auto& window = Open();
    PutOnBoard(kCatPosition);
    window.RackField().setFocus();
    QTest::keyClicks(&window.RackField(), "abc");
    QTest::keyClick(&window.RackField(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(window.RackField().selectedText(), QString("abc"));
    QTest::keyClick(&window.RackField(), Qt::Key_X, Qt::ControlModifier);
    QVERIFY(window.isVisible());
    QCOMPARE(window.RackField().text(), QString());
    QVERIFY(services_->filters.isEmpty());

    services_->fileAnswers = {QString()};  // cancelled
    QTest::keyClick(&window.RackField(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(services_->filters, QStringList{"Tessarix Files (*.tsb)"});

    window.Board().setFocus();
    services_->fileAnswers = {Path("shortcut.tsb")};
    QTest::keyClick(&window.Board(), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(QFile::exists(Path("shortcut.tsb")));
    QTest::keyClick(&window.Board(), Qt::Key_X, Qt::ControlModifier);
    QVERIFY(!window.isVisible());

    QStringList texts;
    for (QAction* menu : window.MenuBar().actions())
      for (QAction* action : menu->menu()->actions())
        if (!action->isSeparator()) texts << action->text();
    QCOMPARE(texts, (QStringList{"&Open...\tCtrl+O", "Save &As...\tCtrl+A", "E&xit\tCtrl+X",
                                 "&Edit Dictionary...\tCtrl+E", "&Program Options...\tCtrl+P", "Auto-play &log...",
                                 "Request a feature",
                                 "Pogo", "&About...", "Website", "Instructions", "&Submit a bug report"}));
  }

  void definitionLooksUpTheSelectedWordEncoded() {
    auto& window = Open(kData + "/wordlists/cat.txt");
    window.ShowDefinition();  // nothing selected: nothing opened
    QVERIFY(services_->urls.isEmpty());
    SolveFor("c?t");
    window.ShowDefinition();
    QCOMPARE(services_->urls.size(), 1);
    const QUrl url = services_->urls.front();
    QCOMPARE(url.path(), QString("/search"));
    QCOMPARE(url.query(QUrl::FullyEncoded), QString("q=act%20%28a%29"));
    QCOMPARE(QUrlQuery(url).queryItemValue("q", QUrl::FullyDecoded), QString("act (a)"));
  }

  void scanWithoutAGameSaysWhy() {
    auto& window = Open();
    PutOnBoard(kCatPosition);
    SolveFor("s");
    window.Scan();
    QCOMPARE(services_->messages, QStringList{kGameMissing});
    QCOMPARE(window.ResultList().ItemCount(), 0);
    QCOMPARE(window.SelectedPlay(), -1);
    QCOMPARE(window.StatusLine().text(), QString());  // no more "Found 2 plays"
  }

  // F5 to F8 scan, solve, play and switch auto play, as their buttons do.
  void theCommandsHaveKeysOfTheirOwn() {
    auto& window = Open();
    window.RackField().setText("cat");
    // A button's key clicks it as the mouse does, pressed for a moment.
    QTest::keyClick(&window, Qt::Key_F6);
    QTRY_VERIFY(window.ResultList().ItemCount() > 0);
    QVERIFY(window.SelectedPlay() >= 0);
    const QString solved = window.StatusLine().text();
    QTest::keyClick(&window, Qt::Key_F7);  // the empty desktop shows no game to play in
    QTRY_VERIFY(window.StatusLine().text() != solved);
    QTest::keyClick(&window, Qt::Key_F5);  // nor one to scan, which the scan says
    QTRY_COMPARE(services_->messages, QStringList{kGameMissing});
    QTest::keyClick(&window, Qt::Key_F8);
    QCoreApplication::sendPostedEvents(&window, EventType(MainWindowEvent::AutoPlayToggled));
    QVERIFY(window.AutoPlayOn());
  }

  void autoPlayWithoutAGameSwitchesStraightBackOff() {
    auto& window = Open();
    QTest::mouseClick(&window.AutoPlayButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(&window, EventType(MainWindowEvent::AutoPlayToggled));
    // The first message switched auto play on and pressed the switch again...
    QCOMPARE(window.StatusLine().text(), QString(" No games found"));
    QVERIFY(window.AutoPlayOn());
    QVERIFY(!window.AutoPlayButton().IsOn());
    // ...whose message switches it off.
    QCoreApplication::sendPostedEvents(&window, EventType(MainWindowEvent::AutoPlayToggled));
    QVERIFY(!window.AutoPlayOn());
    QVERIFY(!window.TimerRunning(MainWindowTimer::AutoPlay));
    QCOMPARE(window.StatusLine().text(), QString("Monitoring game..."));
    QCOMPARE(window.AutoPlayButton().Image(), 0);
  }

  void gameListItemsTheUserChoosesNameTheirWindowInBrackets() {
    auto& window = Open();
    QComboBox& list = window.GameList();
    list.addItem("A window without a number");
    list.addItem("Scrabble - Pogo [4711]");
    // The program's own changes of the selection do not choose a window.
    list.setCurrentIndex(1);
    QCOMPARE(window.CurrentGameWindow(), WindowId(0));
    list.setCurrentIndex(0);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(window.CurrentGameWindow(), WindowId(4711));
    QTest::keyClick(&list, Qt::Key_Up);
    QCOMPARE(window.CurrentGameWindow(), WindowId(0));
  }

  void helpCommandsOpenTheProgramsOwnPages() {
    auto& window = Open();
    QStringList pages;
    for (QAction* menu : window.MenuBar().actions())
      for (QAction* action : menu->menu()->actions())
        if (action->text() == "Instructions" || action->text() == "&Submit a bug report" || action->text() == "Pogo")
          action->trigger();
    QCOMPARE(services_->urls.size(), 3);
    QCOMPARE(services_->urls[0].toString(), QString("https://www.pogo.com/games/scrabble"));
    QVERIFY(services_->urls[1].isLocalFile());
    QVERIFY(QFile::exists(services_->urls[1].toLocalFile()));
    QVERIFY(services_->urls[2].toLocalFile().endsWith("help/report-a-bug.html"));
    QCOMPARE(QUrlQuery(services_->urls[2]).queryItemValue("from"), QString("hlpmenu"));
  }

  void programOptionsAppliesAndStoresTheSettings() {
    auto& window = Open();
    // Changing the window's flags must not pass for the last window closing, which quits.
    QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
    WhenShown<OptionsDialog>([](OptionsDialog& options) {
      options.AlwaysOnTopBox().setChecked(true);
      options.AlwaysPlayAgainBox().setChecked(false);
      options.DelaySlider().setValue(options.DelaySlider().maximum());  // fast: no delay
      options.OkButton().click();
    });
    window.ProgramOptions();
    QVERIFY(window.Settings().alwaysOnTop);
    QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!window.Settings().alwaysPlayAgain);
    QCOMPARE(window.Settings().clickDelay, 0);
    const ProgramSettings stored = SettingsStore(Path("settings.ini")).Read();
    QVERIFY(!stored.alwaysPlayAgain);
    QCOMPARE(stored.clickDelay, 0);
    QVERIFY(services_->messages.isEmpty());

    // Switching "Always on top" off takes effect at once.
    WhenShown<OptionsDialog>([](OptionsDialog& options) {
      options.AlwaysOnTopBox().setChecked(false);
      options.OkButton().click();
    });
    window.ProgramOptions();
    QVERIFY(!(window.windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(window.isVisible());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(lastWindowClosed.count(), 0);
  }

  void cancelledOptionsChangeNothing() {
    auto& window = Open();
    const ProgramSettings before = window.Settings();
    WhenShown<OptionsDialog>([](OptionsDialog& options) {
      options.AlwaysPlayAgainBox().setChecked(false);
      options.WordListEdit().setText("/elsewhere.dic");
      options.CancelButton().click();
    });
    window.ProgramOptions();
    QCOMPARE(window.Settings(), before);
    QCOMPARE(SettingsStore(Path("settings.ini")).Read(), before);
  }

  void theWordListReloadsOnlyWhenItsPathChanges() {
    const QString list = WriteFile("Words.dic", "cat\ndog\n");
    auto& window = Open(list);
    QCOMPARE(window.Dictionary().Total(), 2);

    // The same path in other letters is the same list: no reload, and the path stays as typed.
    WhenShown<OptionsDialog>([list](OptionsDialog& options) {
      options.WordListEdit().setText(list.toUpper());
      options.OkButton().click();
    });
    window.ProgramOptions();
    QCOMPARE(QString::fromStdString(window.Dictionary().FileName()), list);
    QCOMPARE(window.Settings().dictionarySource, list.toUpper());
    QCOMPARE(window.Dictionary().Total(), 2);

    const QString other = WriteFile("other.dic", "emu\n");
    WhenShown<OptionsDialog>([other](OptionsDialog& options) {
      options.WordListEdit().setText(other);
      options.OkButton().click();
    });
    window.ProgramOptions();
    QCOMPARE(QString::fromStdString(window.Dictionary().FileName()), other);
    QCOMPARE(window.Dictionary().Total(), 1);
  }

  void optionsThatCannotBeStoredSaySoAndStayInForce() {
    auto& window = Open();
    QFile::remove(Path("settings.ini"));
    QVERIFY(QDir().mkpath(Path("settings.ini")));  // a folder where the file should be
    const std::string list = window.Dictionary().FileName();
    WhenShown<OptionsDialog>([this](OptionsDialog& options) {
      options.DelaySlider().setValue(1000);
      options.WordListEdit().setText(WriteFile("unread.dic", "emu\n"));
      options.OkButton().click();
    });
    window.ProgramOptions();
    QCOMPARE(services_->messages, QStringList{test::kSettingsNotSavedHere});
    QCOMPARE(window.Settings().clickDelay, 2000);
    QCOMPARE(window.Dictionary().FileName(), list);  // not reloaded
    QDir(Path("settings.ini")).removeRecursively();
  }

  void aWordListChosenInTheEditorIsTheOneTheOptionsShow() {
    auto& window = Open();
    const QString other = WriteFile("chosen.dic", "emu\ngnu\n");
    services_->fileAnswers = {other};
    WhenShown<EditDictionaryDialog>([](EditDictionaryDialog& editor) {
      editor.ChangeFileButton().click();
      editor.DoneButton().click();
    });
    window.EditDictionary();
    QCOMPARE(window.Dictionary().Total(), 2);
    QCOMPARE(window.Settings().dictionarySource, other);
    QCOMPARE(SettingsStore(Path("settings.ini")).Read().dictionarySource, other);
  }

  void aFilterChosenDuringASearchAppliesWhenItEnds() {
    const BoardGrid midgame = Midgame();
    bool listedInside = true;
    // Go through the word lengths while the search pumps, as a user could with the mouse, ending
    // on two-letter words.
    auto& window = SolveMidgameAndMeanwhile([&](MainWindow& w) {
      listedInside = false;
      for (int length = 7; length >= 0; --length) {
        w.WordFilterBox().setCurrentIndex(length);
        listedInside = listedInside || w.ResultList().ItemCount() > 0 || w.SelectedPlay() != -1 ||
                       !(w.Board().Model().Grid() == midgame);
      }
    });
    QVERIFY(!listedInside);
    QVERIFY(window.ResultList().ItemCount() > 0);
    for (const QString& word : Column(1)) QCOMPARE(word.left(word.indexOf(' ')).size(), 2);
  }

  void solveClearAndScanWaitWhileASearchRuns() {
    const BoardGrid midgame = Midgame();
    bool ignored = false;
    auto& window = SolveMidgameAndMeanwhile([&](MainWindow& w) {
      const int stored = w.Results().StoredCount();
      w.Solve();
      w.ClearBoard();
      w.Scan();
      ignored = w.Searching() && w.Results().StoredCount() >= stored && w.Board().Model().Grid() == midgame &&
                services_->messages.isEmpty();
    });
    QVERIFY(ignored);
    QCOMPARE(window.Results().FoundCount(), 6672);
    QVERIFY(window.ResultList().ItemCount() > 0);
  }

  void closingDuringASearchEndsTheSearchFirst() {
    auto& window = Open(QString::fromStdString(WordList::DefaultPath()));
    const BoardGrid midgame = Midgame();
    window.Board().Model().SetGrid(midgame);
    bool closedInside = false;
    // Close from inside the search, as a click on the close box would arrive while it pumps.
    QTimer::singleShot(0, &window, [&] {
      window.close();
      closedInside = window.isVisible() && window.Searching();
    });
    SolveFor("??abcde");
    QVERIFY(closedInside);
    QVERIFY(!window.isVisible());
    QVERIFY(!window.Searching());
    QCOMPARE(window.ResultList().ItemCount(), 0);
  }
};

}  // namespace tw

QTEST_MAIN(tw::MainWindowTest)
#include "main_window_test.moc"
