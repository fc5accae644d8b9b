// The main window's PLAY button and auto play on recordings of the practice game: the drags and
// presses they send are read back from the recorded desktop's input log. The board-player
// recording shows the player's turn with "quilts?" on the rack; after six tiles are let go the
// desktop shows board-move, QUILTS laid down column 11 from row 2. The fake clock makes every
// wait of a play instant.

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>
#include <vector>

#include "autoplay/auto_play.h"
#include "autoplay/move_entry.h"
#include "fake_services.h"
#include "input_log.h"
#include "platform/recorded/recorded_desktop.h"
#include "recognition/game_layout.h"
#include "shell/board_view.h"
#include "shell/buttons.h"
#include "shell/events.h"
#include "shell/main_window.h"
#include "shell/result_list.h"
#include "shell/support_pages.h"
#include "shown_text.h"

namespace tw {
namespace {

const std::filesystem::path kScreens = std::filesystem::path(TW_TEST_DATA) / "screens";
constexpr Point kAnchor{845, 595};
// The practice page's Play button (its window lies at the screen's corner).
constexpr Rect kPlayFace{652, 531, 706, 564};
// With only these words the one play of the rack is QUILTS down column 11, hooking RAINBOW.
constexpr char kWords[] = "quilts\nrainbows\n";
constexpr int kQuiltsTiles = 6;

}  // namespace

class MainWindowPlayTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::unique_ptr<RecordedDesktop> desktop_;
  std::unique_ptr<test::FakeServices> services_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<SupportPages> support_;
  std::unique_ptr<MainWindow> window_;

  // The window on board-player, the game found and out of the zoom reset's way, the board laid
  // out as it is drawn after six tiles.
  MainWindow& OpenOnTheGame() {
    std::string error;
    desktop_ = RecordedDesktop::Load(kScreens / "board-player.json", &error);
    if (!desktop_) qFatal("%s", error.c_str());
    const auto laid = RecordedDesktop::Load(kScreens / "board-move.json", &error);
    if (!laid || !desktop_->AddFrame(laid->Screen(), FrameTrigger::AfterReleases(kQuiltsTiles), &error))
      qFatal("%s", error.c_str());
    QFile words(dir_.filePath("words.txt"));
    if (!words.open(QIODevice::WriteOnly) || words.write(kWords) < 0) qFatal("cannot write the word list");
    words.close();
    services_ = std::make_unique<test::FakeServices>();
    settings_ = std::make_unique<SettingsStore>(dir_.filePath("settings.ini"));
    ProgramSettings settings;
    settings.dictionarySource = words.fileName();
    settings.alwaysOnTop = false;
    settings_->Write(settings);
    // The program's data folder (the auto-play log, the refused words) lies in the test's folder.
    qputenv("XDG_DATA_HOME", dir_.filePath("data").toUtf8());
    QFile::remove(MainWindow::AutoPlayLogFile());  // each case reads its own
    support_ = std::make_unique<SupportPages>(*services_);
    window_ = std::make_unique<MainWindow>(*desktop_, *services_, *settings_, *support_);
    window_->show();
    for (int tick = 0; tick < 6 && !window_->Screen().HasGameArea(); ++tick) window_->WatchGame();
    desktop_->Sleep(3000);
    window_->WatchGame();
    const GameScreen& screen = window_->Screen();
    if (!screen.HasGameArea() || screen.Window().ZoomResetPending()) qFatal("the game is not found");
    desktop_->ClearEvents();
    return *window_;
  }

  void SwitchAutoPlay() {
    window_->AutoPlayButton().Press();
    QCoreApplication::sendPostedEvents(window_.get(), EventType(MainWindowEvent::AutoPlayToggled));
  }

  QString Status() const { return window_->StatusLine().text(); }
  QString Column11() const {
    QString letters;
    for (int row = 2; row < 2 + kQuiltsTiles; ++row) letters += QChar(window_->Board().Model().Cell(row, 11));
    return letters;
  }

  // QUILTS was dragged tile by tile from its rack slot to its cell, and the play button pressed.
  void VerifyQuiltsEntered() {
    const std::vector<test::LoggedPress> presses = test::Presses(*desktop_);
    QCOMPARE(presses.size(), size_t{kQuiltsTiles + 1});
    for (int k = 0; k < kQuiltsTiles; ++k) {
      QVERIFY2(RackSlotRegion(kAnchor, k).Contains(presses[k].down), qPrintable(QString("tile %1").arg(k)));
      QVERIFY2(DropRect(kAnchor, 2 + k, 11).Contains(presses[k].up), qPrintable(QString("tile %1").arg(k)));
    }
    QVERIFY(kPlayFace.Contains(presses.back().down));
  }

 private slots:
  void cleanup() { window_.reset(); }

  // Found, the game is not covered: the window stands beside it.
  void theWindowStandsBesideTheGame() {
    auto& window = OpenOnTheGame();
    const Rect game = desktop_->WindowRect(window.CurrentGameWindow());
    QVERIFY(!window.frameGeometry().intersects(QRect(QPoint(game.left, game.top), QPoint(game.right, game.bottom))));
    QCOMPARE(window.frameGeometry().left(), game.right + 1);
    // Put back over the game, it moves aside again at the next tick.
    window.move(100, 100);
    window.WatchGame();
    QCOMPARE(window.frameGeometry().topLeft(), QPoint(game.right + 1, game.top));
  }

  // A stop auto play makes by itself says why, in place of the idle text until auto play is
  // started again, and in the switch's tip and the log.
  void aStopSaysWhyUntilTheNextStart() {
    auto& window = OpenOnTheGame();
    SwitchAutoPlay();
    QVERIFY(window.AutoPlayOn());
    desktop_->FindWindow(window.CurrentGameWindow())->minimised = true;
    window.AutoPlayTick();
    QCoreApplication::sendPostedEvents(&window, EventType(MainWindowEvent::AutoPlayToggled));
    QVERIFY(!window.AutoPlayOn());
    const QString why = QString(kGameWindowGone).trimmed();
    QCOMPARE(Status(), why);
    const QString tip = test::ShownText(window.AutoPlayButton().toolTip());
    QVERIFY2(tip.contains(why), qPrintable(tip));

    desktop_->FindWindow(window.CurrentGameWindow())->minimised = false;
    window.WatchGame();  // the watch's idle text does not replace it
    QCOMPARE(Status(), why);
    QFile log(MainWindow::AutoPlayLogFile());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    QVERIFY2(logged.contains("  auto play switched on\n") && logged.contains("  auto play stopped: " + why + "\n"),
             qPrintable(logged));

    SwitchAutoPlay();
    QVERIFY(window.AutoPlayOn());
    QVERIFY(window.AutoPlayStopReason().isEmpty());
    SwitchAutoPlay();  // the user's own stop
    QCOMPARE(Status(), QString(kMonitoringGame));
  }

  void playWithoutAPreviewSendsNothing() {
    auto& window = OpenOnTheGame();
    window.Scan();
    QVERIFY(!window.PlayButton().isEnabled());
    QTest::mouseClick(&window.PlayButton(), Qt::LeftButton);
    window.Play();
    QVERIFY(desktop_->Events().empty());
    QCOMPARE(Status(), QString(kMonitoringGame));
  }

  void playEntersThePreviewedPlayAndKeepsItsLetters() {
    auto& window = OpenOnTheGame();
    window.Scan();
    window.Solve();
    QCOMPARE(window.ResultList().ItemText(0, 1), QString("quilts"));
    QVERIFY(window.PlayButton().isEnabled());
    QTest::mouseClick(&window.PlayButton(), Qt::LeftButton);

    VerifyQuiltsEntered();
    QCOMPARE(Status(), QString(kMonitoringGame));
    QCOMPARE(window.SelectedPlay(), -1);
    QCOMPARE(window.Board().Model().Highlight().count, 0);
    QCOMPARE(Column11(), QString("quilts"));
    // The auto-play log keeps every play sent, where it went and what it scored.
    QFile log(MainWindow::AutoPlayLogFile());
    QVERIFY(log.fileName().startsWith(dir_.path()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  played quilts at L3 for \\d+ points\n$")
                 .match(QString::fromUtf8(log.readAll()))
                 .hasMatch(),
             "the log's line");
    // The play is made: PLAY waits for the next one instead of doing nothing when pressed.
    QVERIFY(!window.PlayButton().isEnabled());
    QVERIFY(!window.Playing());
    window.ResultList().SelectRow(1);
    QVERIFY(window.PlayButton().isEnabled());
  }

  void autoPlaysTurn_data() {
    QTest::addColumn<bool>("switchOffDuringScan");
    QTest::newRow("left on: scanned, solved and played") << false;
    QTest::newRow("switched off during the scan: neither solved nor played") << true;
  }
  void autoPlaysTurn() {
    QFETCH(bool, switchOffDuringScan);
    auto& window = OpenOnTheGame();
    SwitchAutoPlay();
    QVERIFY(window.AutoPlayOn());
    if (switchOffDuringScan)
      services_->onBusy = [&] { QTest::mouseClick(&window.AutoPlayButton(), Qt::LeftButton); };
    // The notice box's Close button says at once that it is the player's turn.
    window.AutoPlayTick();

    QCOMPARE(window.RackField().text(), QString("quilts?"));
    QCOMPARE(window.AutoPlayOn(), !switchOffDuringScan);
    QCOMPARE(window.TimerRunning(MainWindowTimer::AutoPlay), !switchOffDuringScan);
    QCOMPARE(Status(), QString(kMonitoringGame));
    if (switchOffDuringScan) {
      QCOMPARE(window.ResultList().ItemCount(), 0);
      QVERIFY(desktop_->Events().empty());
    } else {
      VerifyQuiltsEntered();
      QCOMPARE(Column11(), QString("quilts"));
    }
  }

  void aCloseDuringAPlayWaitsForIt_data() {
    QTest::addColumn<bool>("autoPlay");
    QTest::newRow("the user's play runs to its end") << false;
    QTest::newRow("auto play's turn stops after the tile in hand") << true;
  }
  void aCloseDuringAPlayWaitsForIt() {
    QFETCH(bool, autoPlay);
    auto& window = OpenOnTheGame();
    bool closeAsked = false;
    desktop_->SetSleepHook([&](uint32_t) {
      if (closeAsked || test::Presses(*desktop_).empty()) return;
      closeAsked = true;
      window.close();
      // Still there: the play is on the stack.
      QVERIFY(window.isVisible());
    });
    if (autoPlay) {
      SwitchAutoPlay();
      window.AutoPlayTick();
    } else {
      window.Scan();
      window.Solve();
      window.Play();
    }

    QVERIFY(closeAsked);
    QVERIFY(!window.isVisible());
    QVERIFY(!window.TimerRunning(MainWindowTimer::Watch));
    QVERIFY(!window.TimerRunning(MainWindowTimer::AutoPlay));
    QCOMPARE(window.ResultList().ItemCount(), 0);
    const size_t presses = test::Presses(*desktop_).size();
    if (autoPlay) QCOMPARE(presses, size_t{1});
    else QCOMPARE(presses, size_t{kQuiltsTiles + 1});
  }
};

}  // namespace tw

QTEST_MAIN(tw::MainWindowPlayTest)
#include "main_window_play_test.moc"
