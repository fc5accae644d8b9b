// The Play command and auto play: move entry and the auto-play step run on the game screen and
// reach the window through its play side.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QTime>

#include <algorithm>

#include "base/ascii.h"
#include "base/paths.h"
#include "shell/board_view.h"
#include "shell/buttons.h"
#include "shell/events.h"
#include "shell/main_window.h"
#include "shell/plain_text.h"
#include "shell/result_list.h"
#include "shell/services.h"
#include "solver/result_text.h"

namespace tw {

void MainWindow::Play() {
  // Move entry pumps events while it waits, so PLAY (or an auto-play turn) can ask again.
  if (CommandRunning()) return;
  {
    const QScopedValueRollback running(playing_, true);
    moveEntry_.Play(scanAnchor_, {.clickDelay = static_cast<uint32_t>(std::max(settings_.clickDelay, 0)),
                                  .alwaysOnTop = settings_.alwaysOnTop,
                                  .waitScale = playWaitScale_});
  }
  if (refillAfterPlay_) {
    refillAfterPlay_ = false;
    FillResultList();
  }
  if (closeWhenIdle_) close();
}

void MainWindow::AutoPlayTick() {
  // Qt holds a timer back while its own handler runs, and a turn runs inside this one: started
  // afresh, the timer ticks during the turn too, and those ticks keep the game in front.
  if (autoPlayOn_) StartTimer(MainWindowTimer::AutoPlay, 1000);
  if (editingDictionary_) return;
  {
    // Ticks come in the middle of a turn too: the step itself lets them only keep the game in
    // front, and the outermost one decides when a close may go ahead.
    const QScopedValueRollback ticking(autoPlayTicking_, true);
    autoPlayStep_.Tick(settings_.alwaysPlayAgain);
  }
  if (closeWhenIdle_ && !autoPlayTicking_) close();
}

void MainWindow::PlaySide::PressAutoPlay() { window_.autoPlay_->Press(); }

void MainWindow::PlaySide::PumpEvents() { QCoreApplication::processEvents(); }

const Play* MainWindow::PlaySide::SelectedPlay() const {
  return window_.selectedPlay_ == -1 ? nullptr : &window_.store_[window_.selectedPlay_];
}

bool MainWindow::PlaySide::SelectNextPlay() {
  ResultListView& list = *window_.results_;
  const int row = list.FirstSelectedRow() + 1;
  if (row >= list.ItemCount()) return false;
  // As a click would: the list's selection handler previews the row's play.
  list.SelectRow(row);
  list.setFocus();
  list.scrollTo(list.model()->index(row, 0));
  return true;
}

void MainWindow::PlaySide::FinishSelectedPlay() {
  if (window_.selectedPlay_ == -1) return;
  // The tiles stay as ordinary tiles of the board. PLAY has nothing left to play until another
  // row is chosen.
  BoardView& board = *window_.board_;
  board.Model().EndHighlight();
  board.Repaint(WordRect(window_.store_[window_.selectedPlay_]));
  window_.selectedPlay_ = -1;
  window_.playButton_->setEnabled(false);
}

void MainWindow::PlaySide::RaiseAboveGame() { window_.raise(); }

namespace {

QString PlayText(const Play& play) {
  return QString("%1 at %2").arg(QString::fromStdString(WordColumnText(play)),
                                 QString::fromStdString(PlaceColumnText(play)));
}

// A per-list file in the program's data folder, named by the list's file name and a hash of its
// whole path, so that lists of one name in two folders keep apart.
QString RefusedFileFor(const std::string& listFile) {
  const QString path = QString::fromStdString(listFile);
  const QString name = QString("%1-%2.txt").arg(QFileInfo(path).fileName()).arg(qHash(path), 16, 16, QChar('0'));
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath("refused/" + name);
}

}  // namespace

void MainWindow::PlaySide::PlayMade(const tw::Play& play) {
  window_.Log(QString("played %1 for %2 points").arg(PlayText(play)).arg(play.Value()));
}

void MainWindow::PlaySide::PlayRefused(const tw::Play& play) {
  // The game plays by another list than the program's: the word is not proposed again.
  window_.Log("refused by the game: " + PlayText(play));
  std::string error;
  if (!window_.refused_.Add(AsciiLower(std::string(play.Word())), &error))
    window_.Log("the refused word could not be kept: " + QString::fromStdString(error));
}

void MainWindow::PlaySide::AutoPlayStopped(const std::string& reason) {
  window_.autoPlayStopReason_ = QString::fromStdString(reason).trimmed();
  window_.Log("auto play stopped: " + window_.autoPlayStopReason_);
  const QString when = QTime::currentTime().toString("hh:mm");
  window_.autoPlay_->setToolTip(
      PlainToolTip(QString("Auto play stopped at %1: %2").arg(when, window_.autoPlayStopReason_)));
}

QString MainWindow::AutoPlayLogFile() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath("auto-play.log");
}

void MainWindow::Log(const QString& text) {
  const QString file = AutoPlayLogFile();
  QDir().mkpath(QFileInfo(file).absolutePath());
  // A log that cannot be written loses its line, never the turn; nor does one that is no file
  // (a pipe would hold the turn until something read it).
  if (const QFileInfo info(file); info.exists() && !info.isFile()) return;
  QFile log(file);
  if (!log.open(QIODevice::Append | QIODevice::Text)) return;
  log.write((QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss") + "  " + text + "\n").toUtf8());
}

void MainWindow::ShowAutoPlayLog() {
  const QString file = AutoPlayLogFile();
  if (!QFile::exists(file)) {
    services_.ShowMessage(this, "Auto play has not played yet, so its log is empty.\nIt will be kept in " + file);
    return;
  }
  services_.OpenUrl(QUrl::fromLocalFile(file));
}

void MainWindow::LoadRefusedWords() {
  std::string error;
  if (!refused_.Load(PathFromUtf8(RefusedFileFor(dictionary_.FileName()).toStdString()), &error))
    services_.ShowMessage(this, "The words the game refused could not be read: " + QString::fromStdString(error));
}

}  // namespace tw
