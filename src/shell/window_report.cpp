/*
 * Writes the main window out as plain text, one fact per line, and runs one scan-and-solve without
 * user input by polling for a game board every 100 ms. The timer is owned by the window. It
 * removes itself once a board shows or the time runs out, and in either case exactly one of the
 * two callbacks is called.
 */
#include "shell/window_report.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "shell/board_view.h"
#include "shell/main_window.h"
#include "shell/result_list.h"

namespace tw {

QString WindowReport(const MainWindow& window, int maxPlays) {
  QString text;
  const ProgramSettings& settings = window.Settings();
  text += QString("settings: AlwaysOnTop=%1 AlwaysPlayAgain=%2 PlaySoundOnStartup2=%3 ClickDelay=%4\n")
              .arg(int(settings.alwaysOnTop))
              .arg(int(settings.alwaysPlayAgain))
              .arg(int(settings.playSoundOnStartup))
              .arg(settings.clickDelay);
  text += "game: " + window.GameList().currentText() + "\n";
  text += "rack: " + window.RackField().text() + "\n";
  text += "board:\n";
  const BoardViewModel& board = window.Board().Model();
  for (int row = 0; row < kBoardSize; ++row) {
    QString line;
    for (int column = 0; column < kBoardSize; ++column) {
      const int32_t code = board.Cell(row, column);
      // A cell's character is taken from the low 16 bits of its code; an empty cell shows as ".".
      line += IsEmptyCell(code) ? QChar('.') : QChar(char16_t(code & 0xFFFF));
    }
    text += line + "\n";
  }
  text += "status: " + window.StatusLine().text() + "\n";

  const ResultListView& list = window.ResultList();
  const QAbstractItemModel* model = list.model();
  // The header counts every listed row, but at most `maxPlays` rows follow: 57 rows with the
  // default 20 give "plays: 57 listed" and 20 lines.
  const int rows = std::min(model->rowCount(), maxPlays);
  text += QString("plays: %1 listed\n").arg(model->rowCount());
  for (int row = 0; row < rows; ++row) {
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column) {
      // A hidden column or one narrowed to zero width is left out, so each line holds only what
      // the user sees.
      if (list.isColumnHidden(column) || list.horizontalHeader()->sectionSize(column) == 0) continue;
      cells << model->data(model->index(row, column)).toString();
    }
    text += cells.join('\t') + "\n";
  }
  return text;
}

void ScanAndSolveWhenFound(MainWindow& window, int timeoutMs, std::function<void()> done,
                           std::function<void(const QString& why)> failed) {
  // The watch runs on its own timer; this one only looks at what it found.
  auto* poll = new QTimer(&window);
  // The clock is shared so that it lives as long as the connected lambda's copies.
  auto waited = std::make_shared<QElapsedTimer>();
  waited->start();
  QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, waited, timeoutMs, done, failed] {
    GameScreen& screen = window.Screen();
    // Not found yet means any of these: no game window, no game area, or an area that is not a
    // board screen.
    if (window.CurrentGameWindow() == 0 || !screen.HasGameArea() || screen.Area().ScreenKind() != kBoardScreen) {
      if (waited->elapsed() < timeoutMs) return;
      // This runs inside the timer's own timeout, so the timer is deleted later and stopped so
      // that it does not fire again first.
      poll->deleteLater();
      poll->stop();
      // Whole seconds by integer division, so a 2500 ms wait reads "2 s".
      failed(QString("no game board found in %1 s; the status line says \"%2\"")
                 .arg(timeoutMs / 1000)
                 .arg(window.StatusLine().text().trimmed()));
      return;
    }
    poll->stop();
    poll->deleteLater();
    window.Scan();
    window.Solve();
    done();
  });
  poll->start(100);
}

}  // namespace tw
