// The Play command and auto play: move entry and the auto-play step run on the game screen and
// reach the window through its play side.

#include <QCoreApplication>
#include <QScopedValueRollback>

#include <algorithm>

#include "shell/board_view.h"
#include "shell/buttons.h"
#include "shell/events.h"
#include "shell/main_window.h"
#include "shell/result_list.h"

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
  // The tiles stay as ordinary tiles of the board; PLAY stays enabled.
  BoardView& board = *window_.board_;
  board.Model().EndHighlight();
  board.Repaint(WordRect(window_.store_[window_.selectedPlay_]));
  window_.selectedPlay_ = -1;
}

void MainWindow::PlaySide::RaiseAboveGame() { window_.raise(); }

}  // namespace tw
