#pragma once
// The result list: the plays the filters let through, one row for each store slot, in six
// columns: Index (the slot, unseen until the user widens it), Word, Subword, Score, Equity (the
// score plus the value of the tiles the play keeps, one decimal) and At (where the play goes,
// which tells apart plays of the same word and score). A table
// model over the plays and a table view that sorts it when a heading is clicked, with Qt's own
// sort indicator on the sorted heading.

#include <QAbstractTableModel>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTableView>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace tw {

class PlayStore;
class LeaveValues;

class ResultTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column : int { IndexColumn, WordColumn, SubwordColumn, ScoreColumn, EquityColumn, PlaceColumn, kColumnCount };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Rows that compare equal keep their order, so a sort by one column breaks the ties of the
  // next; selections and the current row move with their rows.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  // Shows these slots of the store, in this order. The texts are made from the plays now: the
  // store may be searched again later, and the list is refilled after every search. The equity
  // is worked out with the rack the store was searched for; without leave values it is the score.
  void SetPlays(const PlayStore& store, const std::vector<int>& listed, std::string_view rack = {},
                const LeaveValues* leaves = nullptr);
  // The Equity heading's tip: what the column holds, or why it holds the score alone.
  void SetEquityNote(const QString& note) { equityNote_ = note; }
  void Clear();
  // The store slot of a row.
  int SlotAt(int row) const { return rows_[row].slot; }

 private:
  struct Row {
    int slot;
    QString word;
    QString subword;
    int score;
    double equity;
    QString place;
  };
  // The one comparison of the list: numbers for Index and Score, locale-aware, case-sensitive
  // text for Word, Subword and Place.
  static bool Before(const Row& a, const Row& b, int column);
  static QString Text(const Row& row, int column);

  QList<Row> rows_;
  QString equityNote_;
};

class ResultListView : public QTableView {
  Q_OBJECT

 public:
  explicit ResultListView(QWidget* parent = nullptr);

  void SetPlays(const PlayStore& store, const std::vector<int>& listed, std::string_view rack = {},
                const LeaveValues* leaves = nullptr);
  void SetEquityNote(const QString& note) { model_->SetEquityNote(note); }
  void Clear();
  int ItemCount() const { return model_->rowCount(); }
  // What the cell shows; empty outside the list.
  QString ItemText(int row, int column) const;

  // -1 when no row is selected.
  int FirstSelectedRow() const;
  // The store slot of the first selected row.
  std::optional<int> SelectedSlot() const;
  // Makes `row` the selected and current row; a row outside the list is ignored.
  void SelectRow(int row);

  // The sorted column (-1 before the first sort) and its order.
  int SortColumn() const;
  bool SortAscending() const;

  // The column's own width, which FitHeadings widens when the heading needs more; 0 leaves it
  // unseen. A width the user drags a column to becomes its own.
  void SetColumnWidth(int column, int width);
  int ColumnWidth(int column) const { return columnWidth(column); }
  // The narrowest section that shows the column's heading whole; the sorted column's with room
  // for the sort indicator. A sort fits the headings again, so a column gets that room when it
  // gets the indicator, and six columns fit beside each other in the list's narrow width.
  int HeadingWidth(int column) const;
  // Gives every column its own width, widened where its heading would be cut to the width the
  // heading needs (a column of width 0 stays unseen), then,
  // if the columns no longer fit beside each other (the vertical scroll bar counted when the rows
  // need it), narrows the `yielding` columns in turn by what they are over, but none below its own
  // heading's needs. Done again whenever the list's font or style changes, or it is shown.
  void FitHeadings(std::vector<int> yielding);

 signals:
  // The selected row changed (selected, deselected or another row chosen). Sorting moves the
  // selected row without changing it and does not emit this.
  void itemChanged();
  // The user sorted the list by clicking this column's heading.
  void sortChosen(int column);
  // The user right-clicked the list's rows; the position is in screen coordinates.
  void contextMenuRequested(QPoint globalPos);

 protected:
  bool viewportEvent(QEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void OnHeadingClicked();
  // The height the table gives the header, known before the table is laid out or shown.
  int HeaderHeight() const;
  // A model reset drops the selection without telling anyone.
  template <typename Change>
  void Refill(Change change);

  ResultTableModel* model_;
  std::vector<int> yielding_;
  std::array<int, ResultTableModel::kColumnCount> ownWidths_{};
  bool fitting_ = false;  // the widths being set are the fit's, not the user's
};

}  // namespace tw
