// The main window on recordings of the practice game: the game watch finds the game and names it
// in the game list, Scan reads the board and the rack into the window, and the status line
// follows the game as it is found, hidden and closed. The watch is ticked by hand; the recorded
// desktop's clock stands still unless a test moves it.

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>

#include "fake_services.h"
#include "platform/recorded/recorded_desktop.h"
#include "screen_sample.h"
#include "shell/board_view.h"
#include "shell/buttons.h"
#include "shell/events.h"
#include "shell/main_window.h"
#include "shell/support_pages.h"

namespace tw {
namespace {

const std::filesystem::path kScreens = std::filesystem::path(TW_TEST_DATA) / "screens";
// The practice page's browser window in the recordings used here.
constexpr WindowId kGame = 2097154;
// Its title in the board-player recording.
const QString kPracticeTitle = "Practice - game 1 started, your turn - you 96 : 88 opp";

}  // namespace

class MainWindowGameTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::unique_ptr<RecordedDesktop> desktop_;
  std::unique_ptr<test::FakeServices> services_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<SupportPages> support_;
  std::unique_ptr<MainWindow> window_;

  // The window on the named recording, with a small word list and no topmost switch.
  MainWindow& Open(const std::string& recording) {
    std::string error;
    desktop_ = RecordedDesktop::Load(kScreens / (recording + ".json"), &error);
    if (!desktop_) qFatal("%s", error.c_str());
    services_ = std::make_unique<test::FakeServices>();
    settings_ = std::make_unique<SettingsStore>(dir_.filePath("settings.ini"));
    ProgramSettings settings;
    settings.dictionarySource = QString(TW_TEST_DATA) + "/wordlists/cats.txt";
    settings.alwaysOnTop = false;
    settings_->Write(settings);
    support_ = std::make_unique<SupportPages>(*services_);
    window_ = std::make_unique<MainWindow>(*desktop_, *services_, *settings_, *support_);
    return *window_;
  }

  // Ticks the watch until it has found the game area: a cold search covers the window in six.
  bool WatchUntilFound() {
    for (int tick = 0; tick < 6; ++tick) {
      window_->WatchGame();
      if (window_->Screen().HasGameArea()) return true;
    }
    return false;
  }

  QString Status() const { return window_->StatusLine().text(); }

 private slots:
  void cleanup() { window_.reset(); }

  void theWatchNamesTheGameAndScanReadsItsBoardAndRack_data() {
    QTest::addColumn<QString>("recording");
    QTest::newRow("a blank on the board and on the rack") << "board-player";
    QTest::newRow("every letter as a tile and as a blank, two blanks on the rack") << "letters-4";
    QTest::newRow("tiles laid but not played, only a blank left on the rack") << "board-move";
  }
  void theWatchNamesTheGameAndScanReadsItsBoardAndRack() {
    QFETCH(QString, recording);
    auto& window = Open(recording.toStdString());
    ScreenSample sample;
    std::string error;
    QVERIFY2(ReadScreenSample(kScreens / (recording.toStdString() + ".txt"), sample, &error), error.c_str());

    QVERIFY(WatchUntilFound());
    QCOMPARE(window.GameList().count(), 1);
    QCOMPARE(window.GameList().currentText(), QString::fromStdString(desktop_->FindWindow(kGame)->title));
    QCOMPARE(window.CurrentGameWindow(), kGame);
    QCOMPARE(Status(), QString("Monitoring game..."));
    QCOMPARE(window.Screen().Controls().SavedAnchor(), *sample.anchor);

    services_->busyChanges.clear();  // the word list's load
    window.Scan();
    for (int row = 0; row < kBoardSize; ++row)
      QCOMPARE(QString::fromStdString(SampleRow(window.Board().Model().Grid(), row)), QString::fromStdString((*sample.board)[row]));
    // The rack field holds the letters left to right, then the blanks.
    QString letters, blanks;
    for (const char c : sample.rack) {
      if (c == '?') blanks += c;
      else if (c != '.') letters += c;
    }
    QCOMPARE(window.RackField().text(), letters + blanks);
    QCOMPARE(window.ScanAnchor(), *sample.anchor);
    QCOMPARE(Status(), QString(" Scanning completion time: 0.000 seconds"));
    QCOMPARE(services_->busyChanges, (QList<bool>{true, false}));
    QVERIFY(services_->messages.isEmpty());
  }

  void theScanTimeShowsThreeDigitsOfMilliseconds() {
    auto& window = Open("board-player");
    QVERIFY(WatchUntilFound());
    // The scan notes the time before it shows the wait cursor, so moving the clock there makes
    // the scan last that long.
    services_->onBusy = [this] { desktop_->SetTickCount(desktop_->TickCount() + 1050); };
    window.Scan();
    QCOMPARE(Status(), QString(" Scanning completion time: 1.050 seconds"));
  }

  void aScanSaysTheScaleAndReadsNothingOfARackOutOfSight() {
    // The page drawn at 150 %: read through its scale, which the status line names.
    auto& window = Open("../scaled/board-1.5");
    QVERIFY(WatchUntilFound());
    QVERIFY(window.Scan());
    QCOMPARE(window.RackField().text(), QString("quilts?"));
    QCOMPARE(QString::fromStdString(SampleRow(window.Board().Model().Grid(), 7)), QString("....rainbow...."));
    QCOMPARE(Status(), QString(" Scanning completion time: 0.000 seconds, the game drawn at 150 %"));

    // A warning bar pushed the page down until the rack left the window: nothing is read.
    window_.reset();
    Open("../scaled/board-infobar");
    QVERIFY(WatchUntilFound());
    const BoardGrid before = window_->Board().Model().Grid();
    window_->RackField().setText("abc");
    QVERIFY(!window_->Scan());
    QCOMPARE(Status(), QString("The rack is not fully visible: it reaches past the bottom of the window"));
    QCOMPARE(window_->Board().Model().Grid(), before);
    QCOMPARE(window_->RackField().text(), QString("abc"));
    QVERIFY(services_->messages.isEmpty());
  }

  void theStatusLineFollowsTheGameAsItIsFoundHiddenAndClosed() {
    auto& window = Open("board-player");
    const Image board = desktop_->Screen();
    window.WatchGame();
    QCOMPARE(Status(), QString("Monitoring game..."));
    // Found again on the next ticks: a later text stays.
    window.Scan();
    const QString scanned = Status();
    window.WatchGame();
    window.WatchGame();
    QCOMPARE(Status(), scanned);

    // The window stays but shows no game: the zoom reset still waits for its three seconds.
    desktop_->SetScreen(Image(1280, 1024));
    window.WatchGame();
    QCOMPARE(Status(), QString("searching for game area"));
    const BoardGrid before = window.Board().Model().Grid();
    window.RackField().setText("abc");
    window.Scan();
    QCOMPARE(Status(), QString("The selected game has no scrabble board"));
    QCOMPARE(window.Board().Model().Grid(), before);
    QCOMPARE(window.RackField().text(), QString("abc"));
    QCOMPARE(window.ScanAnchor(), (Point{0, 0}));

    desktop_->SetTickCount(3000);
    window.WatchGame();
    QCOMPARE(Status(), QString("Searching for game area"));
    desktop_->SetScreen(board);
    QVERIFY(WatchUntilFound());
    QCOMPARE(Status(), QString("Monitoring game..."));

    // Closed: the list keeps its entry until a game is found again, and Scan says why it cannot.
    desktop_->RemoveWindow(kGame);
    window.WatchGame();
    QCOMPARE(Status(), QString("Game not found."));
    QCOMPARE(window.GameList().currentText(), kPracticeTitle);
    window.Scan();
    QCOMPARE(services_->messages, QStringList{kGameMissing});
    QCOMPARE(Status(), QString("Game not found."));
    QVERIFY(window.TimerRunning(MainWindowTimer::Watch));
  }

  void autoPlayKeepsTheBrowsersZoomAndTheStatusLineToItself() {
    auto& window = Open("board-player");
    const Image board = desktop_->Screen();
    const auto toggleAutoPlay = [&] {
      window.AutoPlayButton().Press();
      QCoreApplication::sendPostedEvents(&window, EventType(MainWindowEvent::AutoPlayToggled));
    };
    window.WatchGame();
    toggleAutoPlay();
    QVERIFY(window.AutoPlayOn());
    // The game has been in front for three seconds, long enough for its zoom to be reset.
    desktop_->SetTickCount(3000);
    window.WatchGame();
    QVERIFY(window.Screen().Window().ZoomResetPending());
    // Lost and found again: the watch says it lost the game but leaves "Monitoring game..." out.
    desktop_->SetScreen(Image(1280, 1024));
    window.WatchGame();
    QCOMPARE(Status(), QString("searching for game area"));
    desktop_->SetScreen(board);
    QVERIFY(WatchUntilFound());
    QCOMPARE(Status(), QString("searching for game area"));

    toggleAutoPlay();
    QVERIFY(!window.AutoPlayOn());
    window.WatchGame();
    QVERIFY(!window.Screen().Window().ZoomResetPending());
  }

  void theWatchNeverTakesTheProgramsOwnWindow() {
    auto& window = Open("board-player");
    // The main window lies above the game, large enough to be taken for it.
    const RecordedWindow game = *desktop_->FindWindow(kGame);
    desktop_->RemoveWindow(kGame);
    RecordedWindow own;
    own.id = static_cast<WindowId>(window.winId());
    QVERIFY(own.id != 0 && own.id != kGame && own.id != desktop_->DesktopWindow());
    own.className = "Tilewright";
    own.title = kWindowCaption;
    own.rect = RectFromExtent(0, 0, 900, 700);
    desktop_->AddWindow(own);
    desktop_->AddWindow(game);
    QVERIFY(WatchUntilFound());
    QCOMPARE(window.GameList().currentText(), kPracticeTitle);
    QCOMPARE(window.CurrentGameWindow(), kGame);
  }

  void onlyTheUsersChoiceOfAnEntryReadsItsBrackets() {
    auto& window = Open("board-player");
    desktop_->FindWindow(kGame)->title = "Practice [12]";
    window.WatchGame();
    // The watch's refill names the game window itself, whatever its title holds.
    QCOMPARE(window.GameList().currentText(), QString("Practice [12]"));
    QCOMPARE(window.CurrentGameWindow(), kGame);
    // The user picks the entry, as a click in the open list would.
    emit window.GameList().activated(0);
    QCOMPARE(window.CurrentGameWindow(), WindowId(12));
    window.WatchGame();
    QCOMPARE(window.CurrentGameWindow(), kGame);
  }
};

}  // namespace tw

QTEST_MAIN(tw::MainWindowGameTest)
#include "main_window_game_test.moc"
