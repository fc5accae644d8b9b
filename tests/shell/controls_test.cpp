// The settings store, the board view and the drawn buttons, each on its own.

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "shell/board_view.h"
#include "shell/buttons.h"
#include "shell/events.h"
#include "shell/settings.h"

namespace tw {

// Counts the events of one type that reach a widget.
class EventCounter : public QWidget {
 public:
  // Remembers which kind of main-window event to count; every other event is passed on to QWidget
  // untouched.
  explicit EventCounter(MainWindowEvent type) : type_(type) {}
  // Number of matching events received so far; the tests flush posted events before reading it, so
  // anything the widget under test posted has arrived.
  int count = 0;

 protected:
  // A matching event is counted and accepted by returning true, so it stops here. Anything else
  // goes to QWidget::event, so the counter still shows and hosts child widgets like a plain
  // widget.
  bool event(QEvent* event) override {
    if (event->type() == EventType(type_)) {
      ++count;
      return true;
    }
    return QWidget::event(event);
  }

 private:
  MainWindowEvent type_;
};

// QTEST_MAIN runs each private slot below as one test case. A slot with a matching _data slot runs
// once per row of that table.
class ControlsTest : public QObject {
  Q_OBJECT

 private:
  // Scratch folder shared by every case in this object and removed only when the object is
  // destroyed. That is why cases delete a fixed path before relying on its absence.
  QTemporaryDir dir_;

  // Every row of the parse test reuses settings.ini, so Truncate keeps a longer earlier row from
  // trailing into a shorter later one.
  QString WriteSettings(const QByteArray& text) {
    const QString path = dir_.filePath("settings.ini");
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
    return path;
  }

 private slots:
  // With no file at the path, Read gives the default-constructed settings. The case also pins two
  // of those defaults: an empty sound path and a click delay of 500.
  void settingsWithoutAStoreAreTheDefaults() {
    // Makes sure the path is absent even if an earlier case created it in this shared folder.
    QFile::remove(dir_.filePath("absent.ini"));
    const ProgramSettings settings = SettingsStore(dir_.filePath("absent.ini")).Read();
    QCOMPARE(settings, ProgramSettings{});
    QCOMPARE(settings.waveSource, QString());
    QCOMPARE(settings.clickDelay, 500);
  }

  // A settings file that is a pipe (which would hold the start for ever) or far too large to be
  // one (read whole, it would take gigabytes) is left alone: the defaults, nothing kept, and why.
  void aSettingsFileThatIsNoneIsLeftAlone_data() {
    QTest::addColumn<bool>("pipe");
    QTest::newRow("a pipe") << true;
    QTest::newRow("two megabytes") << false;
  }
  void aSettingsFileThatIsNoneIsLeftAlone() {
    QFETCH(bool, pipe);
    const QString path = dir_.filePath(pipe ? "pipe.ini" : "huge.ini");
    // mkfifo fails when the path already exists, and an old huge file would skew the size check,
    // so the path is cleared first.
    QFile::remove(path);
    if (pipe) {
      // Creates a named pipe readable and writable only by the owner; 0 means it was made.
      QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      // 2 << 20 is 2,097,152 filler bytes after a header that parses, so the file's opening lines
      // alone would not give it away.
      QVERIFY(file.write(QByteArray("[General]\nAlwaysOnTop=0\n") + QByteArray(2 << 20, '#')) > 0);
    }
    // Taken before the store is built, so the later size comparison catches any write the store
    // made, even during construction.
    const QFileInfo before(path);
    SettingsStore store(path);
    // The problem text must name the offending path; QVERIFY2 prints that text if the check fails.
    QVERIFY2(store.Problem().contains(path), qPrintable(store.Problem()));
    QCOMPARE(store.Read(), ProgramSettings{});
    // Neither whole-settings writes nor single program values may go through to this path.
    QVERIFY(!store.Write(ProgramSettings{}));
    QVERIFY(!store.WriteProgramValue("KeptRack", "abc"));
    QCOMPARE(store.ProgramValue("KeptRack"), QString());
    const QFileInfo after(path);
    // An unchanged size shows nothing was appended or truncated by any of the calls above.
    QCOMPARE(after.size(), before.size());
    // The pipe is still a pipe, so the store did not replace it with a regular file.
    QCOMPARE(after.isFile(), !pipe);
  }

  // Each row stores only one or two keys. The other columns give what Read must return for the
  // keys the row leaves out: AlwaysOnTop on, sound off, delay 500 and Quorvane.wav.
  void settingsAreParsedFromTheirTexts_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("alwaysOnTop");
    QTest::addColumn<bool>("playSound");
    QTest::addColumn<int>("clickDelay");
    QTest::addColumn<QString>("waveSource");
    QTest::newRow("delay 2000") << QByteArray("ClickDelay=2000") << true << false << 2000 << "Quorvane.wav";
    QTest::newRow("delay 0") << QByteArray("ClickDelay=0") << true << false << 0 << "Quorvane.wav";
    // A value with no leading digits reads as 0 rather than falling back to 500.
    QTest::newRow("delay without digits") << QByteArray("ClickDelay=x5") << true << false << 0 << "Quorvane.wav";
    // Five digits are turned down whole and the default 500 stays, while the four digits of 2000
    // are read.
    QTest::newRow("delay too long to read") << QByteArray("ClickDelay=12345") << true << false << 500 << "Quorvane.wav";
    QTest::newRow("flags off") << QByteArray("AlwaysOnTop=0\nPlaySoundOnStartup2=0") << false << false << 500
                               << "Quorvane.wav";
    QTest::newRow("any non-zero flag is on") << QByteArray("PlaySoundOnStartup2=7") << true << true << 500
                                             << "Quorvane.wav";
    // An empty value and the two-character "00" both leave AlwaysOnTop at its default, even though
    // "0" alone turns it off.
    QTest::newRow("empty flag keeps its default") << QByteArray("AlwaysOnTop=") << true << false << 500
                                                  << "Quorvane.wav";
    QTest::newRow("flag too long to read") << QByteArray("AlwaysOnTop=00") << true << false << 500 << "Quorvane.wav";
    QTest::newRow("sound path kept") << QByteArray("WaveSource=/sounds/ding.wav") << true << false << 500
                                     << "/sounds/ding.wav";
  }
  void settingsAreParsedFromTheirTexts() {
    QFETCH(QByteArray, stored);
    QFETCH(bool, alwaysOnTop);
    QFETCH(bool, playSound);
    QFETCH(int, clickDelay);
    QFETCH(QString, waveSource);
    // Wraps the row's text in a [General] group with a closing newline, the form the store reads.
    const ProgramSettings settings = SettingsStore(WriteSettings("[General]\n" + stored + "\n")).Read();
    QCOMPARE(settings.alwaysOnTop, alwaysOnTop);
    // No row sets alwaysPlayAgain, so it must stay on whatever the other keys say.
    QVERIFY(settings.alwaysPlayAgain);
    QCOMPARE(settings.playSoundOnStartup, playSound);
    QCOMPARE(settings.clickDelay, clickDelay);
    QCOMPARE(settings.waveSource, waveSource);
  }

  void settingsRoundTripAsText() {
    const QString path = dir_.filePath("round.ini");
    QFile::remove(path);
    ProgramSettings written;
    written.alwaysOnTop = false;
    written.alwaysPlayAgain = false;
    written.playSoundOnStartup = true;
    written.clickDelay = 1750;
    // A backslashed Windows path and a path with spaces check that both strings survive the INI
    // encoding unchanged.
    written.waveSource = "C:\\Sounds\\ding.wav";
    written.dictionarySource = "/home/me/My Words.dic";
    QVERIFY(SettingsStore(path).Write(written));
    // A second store on the same path must read back exactly what the first one wrote.
    QCOMPARE(SettingsStore(path).Read(), written);
    // Stored as the texts other versions read: flags as 0/1, the delay in decimal.
    QSettings raw(path, QSettings::IniFormat);
    QCOMPARE(raw.value("AlwaysOnTop").toString(), QString("0"));
    QCOMPARE(raw.value("PlaySoundOnStartup2").toString(), QString("1"));
    QCOMPARE(raw.value("ClickDelay").toString(), QString("1750"));
  }

  void aSettingsStoreThatCannotBeWrittenSaysSo() {
    // The store exists before the blocker is created, so the failure has to come from Write
    // itself.
    SettingsStore store(dir_.filePath("no-such-folder/deeper/settings.ini"));
    QFile blocker(dir_.filePath("no-such-folder"));
    // A regular file named like the missing parent folder means the folders can never be created,
    // so Write must report false.
    QVERIFY(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    QVERIFY(!store.Write(ProgramSettings{}));
  }

  void lettersAndDeleteEditTheSelectedCell() {
    EventCounter window(MainWindowEvent::BoardCellChanged);
    auto* board = new BoardView(&window);
    window.show();
    // A letter goes into the selected square in lower case, and the selection does not move.
    // Selected counts from 1 while Cell counts from 0, so the centre square is Selected 8,8 and
    // Cell 7,7.
    QTest::keyClick(board, Qt::Key_Q);
    QCOMPARE(board->Model().Cell(7, 7), int32_t('q'));
    QCOMPARE(board->Model().Selected(), (SelectedCell{8, 8}));

    QTest::keyPress(board, Qt::Key_Shift);
    QTest::keyClick(board, Qt::Key_E, Qt::ShiftModifier);
    QTest::keyRelease(board, Qt::Key_Shift);
    QCOMPARE(board->Model().Cell(7, 7), int32_t('E'));
    // Capitals and lower case are stored as different values, so a plain E replaces the capital.
    QTest::keyClick(board, Qt::Key_E);
    QCOMPARE(board->Model().Cell(7, 7), int32_t('e'));

    QTest::keyClick(board, Qt::Key_Delete);
    QCOMPARE(board->Model().Cell(7, 7), int32_t(' '));
    // Delete on a square that is already empty leaves the space.
    QTest::keyClick(board, Qt::Key_Delete);
    QCOMPARE(board->Model().Cell(7, 7), int32_t(' '));

    // Function keys, top-row and keypad digits and Space change nothing. Since Delete cleared the
    // only letter, the whole grid must now equal EmptyBoard.
    for (Qt::Key key : {Qt::Key_F1, Qt::Key_F12, Qt::Key_5, Qt::Key_Space})
      QTest::keyClick(board, key);
    QTest::keyClick(board, Qt::Key_5, Qt::KeypadModifier);
    QVERIFY(board->Model().Grid() == EmptyBoard());
    QCOMPARE(window.count, 0);  // typing is not reported
  }

  void arrowsAndClicksMoveTheSelection() {
    EventCounter window(MainWindowEvent::BoardCellChanged);
    auto* board = new BoardView(&window);
    // A fixed size so the click points below land on known squares.
    board->resize(243, 241);
    window.show();
    window.activateWindow();
    // Key events reach the board only once its window is active, so the case waits for that first.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(board, Qt::Key_Right);
    // Flushes posted events so any BoardCellChanged report has reached the counter before count is
    // read.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(board->Model().Selected(), (SelectedCell{9, 8}));
    QCOMPARE(window.count, 1);
    QTest::keyClick(board, Qt::Key_Up);
    QTest::keyClick(board, Qt::Key_Left);
    QTest::keyClick(board, Qt::Key_Down);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(board->Model().Selected(), (SelectedCell{8, 8}));
    // Up, Left and Down come back to 8,8 with one report each, giving four in total.
    QCOMPARE(window.count, 4);

    // Beyond the picture's last pixel the click still selects the last column.
    QTest::mouseClick(board, Qt::LeftButton, {}, QPoint(242, 0));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(board->Model().Selected(), (SelectedCell{15, 1}));
    QCOMPARE(window.count, 5);
    // A click also gives the board keyboard focus.
    QVERIFY(board->hasFocus());

    // At the edge an arrow changes nothing and reports nothing; so does a click on the same cell.
    QTest::keyClick(board, Qt::Key_Right);
    QTest::keyClick(board, Qt::Key_Up);
    QTest::mouseClick(board, Qt::LeftButton, {}, QPoint(230, 3));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(board->Model().Selected(), (SelectedCell{15, 1}));
    QCOMPARE(window.count, 5);

    // A held arrow key does not repeat.
    QTest::keyRelease(board, Qt::Key_Left, {}, -1);
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(board, &repeat);
    QCOMPARE(board->Model().Selected(), (SelectedCell{14, 1}));
  }

  // "cats" with a and t already on the board and c and a blank S placed, across from 3,4 or
  // down from 4,3.
  void aPreviewWritesThePlacedTilesAndWithdrawsOnlyThem_data() {
    // The direction of the word and the rectangle that both Preview and Withdraw must return.
    QTest::addColumn<int>("direction");
    QTest::addColumn<QRect>("repaint");
    // The word's cells from the first one's interior to the last one's grid lines.
    QTest::newRow("across") << int(Across) << QRect(QPoint(4 * 16 + 1, 3 * 16 + 1), QPoint(8 * 16 - 1, 4 * 16 - 1));
    // Down is the same four squares transposed: x from 49 to 63 and y from 65 to 127, where across
    // had x from 65 to 127 and y from 49 to 63.
    QTest::newRow("down") << int(Down) << QRect(QPoint(3 * 16 + 1, 4 * 16 + 1), QPoint(4 * 16 - 1, 8 * 16 - 1));
  }

  void aPreviewWritesThePlacedTilesAndWithdrawsOnlyThem() {
    QFETCH(int, direction);
    QFETCH(QRect, repaint);
    const bool across = direction == Across;
    // Square k of the word: row 3, column 4+k across, or row 4+k, column 3 down.
    const auto cell = [across](int k) { return across ? BoardCell{3, 4 + k} : BoardCell{4 + k, 3}; };
    BoardViewModel board;
    board.SetCell(cell(1).row, cell(1).column, 'a');
    // The a and t fill squares 1 and 2, so only squares 0 and 3 are new tiles.
    board.SetCell(cell(2).row, cell(2).column, 't');
    const BoardGrid before = board.Grid();

    Play play;
    play.direction = static_cast<Direction>(direction);
    play.row = cell(0).row;
    play.column = cell(0).column;
    play.length = 4;
    play.tilesUsed = 2;
    // cells lists only the squares being filled, in word order, each matching the letter at the
    // same position in placed.
    play.cells = {CellIndex(cell(0).row, cell(0).column), CellIndex(cell(3).row, cell(3).column)};
    play.placed = {'c', 'S'};

    // The repaint rectangle spans the whole word, not just the two new tiles.
    QCOMPARE(board.Preview(play), repaint);
    BoardGrid shown = before;
    shown[play.cells[0]] = 'c';
    shown[play.cells[1]] = 'S';
    QVERIFY(board.Grid() == shown);
    QCOMPARE(board.Highlight().count, 2);
    // Count is the number of previewed tiles; phase is 2 after a preview and returns to 0 after
    // withdrawal.
    QCOMPARE(board.Highlight().phase, 2);
    QVERIFY(board.IsPreviewed(play.cells[0]) && board.IsPreviewed(play.cells[1]));
    // A letter that was already on the board is not marked as previewed, which is why Withdraw
    // leaves it in place.
    QVERIFY(!board.IsPreviewed(CellIndex(cell(1).row, cell(1).column)));

    QCOMPARE(board.Withdraw(play), repaint);
    QVERIFY(board.Grid() == before);  // the a and the t stay
    QCOMPARE(board.Highlight().count, 0);
    QCOMPARE(board.Highlight().phase, 0);
  }

  void blanksAreDrawnFromTheirOwnRowOfTiles() {
    BoardView board;
    board.resize(243, 241);
    board.Model().SetCell(0, 0, 'e');
    board.Model().SetCell(0, 1, 'E');
    const QImage picture = board.grab().toImage();
    const QImage tiles(":/bitmaps/135.png");
    // Inside the grid lines a square's face is 15 by 15 from 1,1. Lower-case e is the fifth
    // letter, so it comes from x 4 × 15 = 60 in the strip's first row.
    QCOMPARE(picture.copy(1, 1, 15, 15), tiles.copy(4 * 15, 0, 15, 15).convertToFormat(picture.format()));
    // The second square starts at x 16 + 1 = 17. Capital E takes the same column from the strip's
    // second row, at y 15.
    QCOMPARE(picture.copy(17, 1, 15, 15), tiles.copy(4 * 15, 15, 15, 15).convertToFormat(picture.format()));
  }

  void bitmapButtonsShowTheImageOfTheirState() {
    QWidget window;
    auto* play = new BitmapButton(Bitmap::PlayCommand, &window);
    // A second button gives focus somewhere to go when it leaves play.
    auto* other = new BitmapButton(Bitmap::SolveCommand, &window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    // Enabled, not pressed and without focus: image 0.
    QCOMPARE(play->ImageIndex(), 0);
    play->setFocus();
    QCOMPARE(play->ImageIndex(), 2);
    play->setDown(true);
    // Pressed shows image 1 even while focused, so pressed wins over focus.
    QCOMPARE(play->ImageIndex(), 1);
    play->setEnabled(false);
    QCOMPARE(play->ImageIndex(), 3);  // disabled wins over everything else
    other->setFocus();
    QCOMPARE(other->ImageIndex(), 2);
    // One frame of the strip is 59 by 13.
    QCOMPARE(play->sizeHint(), QSize(59, 13));
    const QImage strip(":/bitmaps/142.png");
    // Frames are stacked 13 pixels apart, so the disabled image 3 starts at y 3 × 13 = 39.
    QCOMPARE(play->grab().toImage().convertToFormat(QImage::Format_RGB32),
             strip.copy(0, 39, 59, 13).convertToFormat(QImage::Format_RGB32));
  }

  void theAutoPlaySwitchTogglesOnlyOnAClickInside() {
    EventCounter window(MainWindowEvent::AutoPlayToggled);
    auto* button = new AutoPlaySwitch(&window);
    button->resize(120, 13);
    window.show();

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 5));
    // While the button is held down, image 1 shows.
    QCOMPARE(button->Image(), 1);
    // Releasing at x 300, outside the 120-pixel-wide switch, restores image 0 without toggling or
    // reporting.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(300, 5));
    QCoreApplication::sendPostedEvents();
    QVERIFY(!button->IsOn());
    QCOMPARE(button->Image(), 0);
    QCOMPARE(window.count, 0);

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 5));
    QCoreApplication::sendPostedEvents();
    // Two clicks inside turn the switch on and then off again, and each one is reported.
    QCOMPARE(window.count, 2);
    QVERIFY(!button->IsOn());

    // Press toggles and reports like a click; when on, the switch shows image 2.
    button->Press();
    QCoreApplication::sendPostedEvents();
    QVERIFY(button->IsOn());
    QCOMPARE(button->Image(), 2);
    QCOMPARE(window.count, 3);
  }
};

}  // namespace tw

QTEST_MAIN(tw::ControlsTest)
#include "controls_test.moc"
