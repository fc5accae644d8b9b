// The Solve command and the result list: filling it through the filters, previewing the selected
// play on the board and blinking it.

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include <algorithm>
#include <optional>
#include <vector>

#include "base/progress.h"
#include "shell/board_view.h"
#include "shell/buttons.h"
#include "shell/events.h"
#include "shell/main_window.h"
#include "shell/result_list.h"
#include "solver/result_filter.h"
#include "solver/result_text.h"

namespace tw {
namespace {

constexpr int kSubwordColumn = ResultTableModel::SubwordColumn;
constexpr int kScoreColumn = ResultTableModel::ScoreColumn;
constexpr int kWordWidth = 84;
constexpr int kSubwordWidth = 72;
constexpr int kWideScore = 67;
// Beside more than five rows, where the vertical scroll bar takes room.
constexpr int kNarrowScore = 50;
// The list's own widths for Subword and Score, fitted so that no heading is cut: in a font wider
// than the one they were chosen for, Subword, then Word, Equity and Score give up what a heading
// needs. What the user widened the window by goes to the Word column.
void SizeColumns(ResultListView& list, int score, int extraWidth) {
  list.SetColumnWidth(ResultTableModel::WordColumn, kWordWidth + extraWidth);
  list.SetColumnWidth(kSubwordColumn, kSubwordWidth);
  list.SetColumnWidth(kScoreColumn, score);
  list.FitHeadings({kSubwordColumn, ResultTableModel::WordColumn, ResultTableModel::EquityColumn, kScoreColumn});
}

}  // namespace

void MainWindow::Solve() {
  // A search pumps events, so the Enter key or the button can ask for a second one meanwhile.
  if (CommandRunning()) return;
  {
    const QSignalBlocker cells(cellFilter_);
    const QSignalBlocker words(wordFilter_);
    cellFilter_->setCurrentIndex(AllCells);
    wordFilter_->setCurrentIndex(kAllLengths);
  }
  SetStatus(" Solving...");
  const uint32_t start = desktop_.TickCount();
  WithdrawPreview();
  const BoardGrid snapshot = board_->Model().Grid();
  playButton_->setEnabled(false);
  ClearResults();
  const std::string rack = rack_->text().left(kRackSize).toStdString();
  solvedRack_ = rack;
  progress_->setRange(0, kProgressSteps);
  progress_->setValue(0);

  // Events are pumped once as the search starts, so that a close or a click that came with the
  // command is seen even by a search over within the interval, and then every interval.
  QElapsedTimer sincePump;
  SearchCallbacks callbacks;
  // Pumping at every chance would cost more than the search; a few times a frame keeps the window
  // just as responsive.
  callbacks.checkpoint = [this, &sincePump] {
    if (sincePump.isValid() && sincePump.elapsed() < pumpIntervalMs_) return;
    QCoreApplication::processEvents();
    sincePump.start();
  };
  callbacks.progressStep = [this] { QCoreApplication::postEvent(this, new QEvent(EventType(MainWindowEvent::StepProgress))); };
  callbacks.stopRequested = [this] { return closeWhenIdle_; };

  searching_ = true;
  store_.Search(snapshot, rack, callbacks);
  searching_ = false;
  // Steps still queued must not move the bar past its end.
  QCoreApplication::removePostedEvents(this, EventType(MainWindowEvent::StepProgress));
  progress_->setValue(kProgressSteps);

  if (closeWhenIdle_) {
    close();
    return;
  }
  const QString seconds = SecondsText(desktop_.TickCount() - start);
  solveReport_ = QString(" Found %1 plays in %2 seconds").arg(store_.FoundCount()).arg(seconds);
  // Ranked by equity, the list must say when its equity is the score alone.
  if (rankingColumn_ == ResultTableModel::EquityColumn && !UsableLeaves()) solveReport_ += ", equity is the score alone";
  SetStatus(solveReport_);
  FillResultList();
}

void MainWindow::ClearResults() {
  solveReport_.clear();
  store_.Clear();
  results_->Clear();
  FitResultColumns();
}

void MainWindow::FitResultColumns() {
  SizeColumns(*results_, results_->ItemCount() > 5 ? kNarrowScore : kWideScore, std::max(0, width() - minimumWidth()));
}

void MainWindow::WithdrawPreview() {
  if (selectedPlay_ == -1) return;
  board_->Repaint(board_->Model().Withdraw(store_[selectedPlay_]));
  selectedPlay_ = -1;
  playButton_->setEnabled(false);
}

void MainWindow::FillResultList() {
  // While a search runs the store is half filled and its slots are still being replaced: a play
  // listed and previewed now could be overwritten under its preview, and withdrawing it later
  // would empty the wrong cells. A filter chosen meanwhile applies when the search ends. A play
  // reads the selected play while it runs, so it too would lose it; the list is refilled after.
  if (searching_) return;
  if (playing_) {
    refillAfterPlay_ = true;
    return;
  }
  results_->hide();
  QCoreApplication::processEvents();
  const int cellFilter = cellFilter_->currentIndex();
  const int wordFilter = wordFilter_->currentIndex();
  results_->Clear();
  FitResultColumns();
  WithdrawPreview();

  const BoardCell selected = board_->Model().Selected().Cell();
  std::vector<int> listed;
  for (int slot = 0; slot < store_.StoredCount(); ++slot) {
    const tw::Play& play = store_[slot];
    // A word the game refused is not proposed again.
    if (PassesCellFilter(play, cellFilter, selected) && PassesWordFilter(play, wordFilter) &&
        !refused_.Contains(play.Word()))
      listed.push_back(slot);
  }
  QString equityNote;
  const LeaveValues* leaves = UsableLeaves(&equityNote);
  results_->SetEquityNote(equityNote);
  results_->SetPlays(store_, listed, solvedRack_, leaves);
  results_->sortByColumn(rankingColumn_, Qt::DescendingOrder);
  FitResultColumns();
  if (results_->ItemCount() > 0) {
    results_->SelectRow(0);
    results_->setFocus();
  }
  results_->show();
  // Under a filter the status says how many of the plays found are listed.
  if (!solveReport_.isEmpty() && (cellFilter != AllCells || wordFilter != kAllLengths))
    SetStatus(solveReport_ + QString(", %1 listed").arg(results_->ItemCount()));
  else if (!solveReport_.isEmpty() && status_->text().startsWith(solveReport_))
    SetStatus(solveReport_);
}

const LeaveValues* MainWindow::UsableLeaves(QString* note) const {
  const LeaveValues* usable = nullptr;
  QString why;
  if (!leaves_) why = "the leave values could not be read (" + leavesProblem_ + ")";
  else if (!leaves_->FitsList(dictionary_)) why = "the leave values were learned with another word list";
  else usable = &*leaves_;
  if (note)
    *note = usable ? "Score plus the value of the tiles the play keeps on the rack"
                   : "The score alone: " + why;
  return usable;
}

void MainWindow::PreviewSelectedRow() {
  const std::optional<int> index = results_->SelectedSlot();
  if (!index || *index >= store_.StoredCount()) return;
  if (selectedPlay_ != -1) board_->Repaint(board_->Model().Withdraw(store_[selectedPlay_]));
  else playButton_->setEnabled(true);
  selectedPlay_ = *index;
  board_->Repaint(board_->Model().Preview(store_[*index]));
}

void MainWindow::BlinkStep() {
  if (selectedPlay_ == -1) return;
  if (board_->Model().Blink()) board_->Repaint(WordRect(store_[selectedPlay_]));
}

}  // namespace tw
