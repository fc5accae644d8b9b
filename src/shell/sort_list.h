#pragma once
// A report-style list whose rows are lists of texts, sorted by clicking a column heading: numbers,
// dates and words each compare in their own way. The result list is one.

#include <QHeaderView>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTableView>

namespace tw {

class SortListModel;

// The list's horizontal header. Every heading is drawn by hand so that the sorted one can carry
// an engraved triangle near its right edge: pointing up for ascending, down for descending.
class CSortHeaderCtrl : public QHeaderView {
  Q_OBJECT

 public:
  explicit CSortHeaderCtrl(QWidget* parent = nullptr);

  // Puts the arrow on `column` (-1: on none) and repaints.
  void SetSortArrow(int column, bool ascending);
  // The narrowest section that shows the column's heading whole, with room for the arrow, which
  // any column gets when the user sorts by it.
  int HeadingWidth(int logicalIndex) const;
  // The height the table gives the header, known before the table is laid out or shown.
  int Height() const { return qMax(minimumHeight(), sizeHint().height()); }
  int SortColumn() const { return sortColumn_; }
  bool SortAscending() const { return sortAscending_; }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  int sortColumn_ = -1;
  bool sortAscending_ = true;
};

class CSortListCtrl : public QTableView {
  Q_OBJECT

 public:
  explicit CSortListCtrl(QWidget* parent = nullptr);
  ~CSortListCtrl() override;

  // Appends columns declared as "name,width;name,width;...". A width above 0 makes a left-aligned
  // column that many pixels wide; 0 or less a right-aligned one as wide as its absolute value
  // (0: present, but unseen until the user widens it). An entry without a semicolon after it runs
  // to the end of the text; a ";" at the very end starts no entry. Parsing stops at an entry
  // without a comma and returns false; the columns declared before it stay.
  bool SetHeadings(const QString& text);
  int ColumnCount() const;

  // Appends a row with one text per column (missing ones empty, extra ones dropped); returns its
  // index. The list does not re-sort: sort once after a batch of rows.
  int AddItem(const QStringList& texts);
  void DeleteAllItems();
  int ItemCount() const;
  // Empty outside the list.
  QString ItemText(int row, int column) const;

  // Sorts the rows by `column` and shows the arrow on its heading. Rows that compare equal keep
  // their order; the selection stays on the same row. A column outside the list is ignored.
  void Sort(int column, bool ascending);
  int SortColumn() const { return sortColumn_; }
  bool SortAscending() const { return sortAscending_; }

  // The ascending order of two texts of one column: -1, 0 or 1. The first text alone decides how
  // both are read: all decimal digits (or empty): as numbers; dd/dd/dddd: as dates, year, then
  // the middle pair, then the first pair; anything else: as locale-aware, case-sensitive text.
  static int CompareTexts(const QString& t1, const QString& t2);

  // -1 when no row is selected.
  int FirstSelectedRow() const;
  // Makes `row` the selected and current row; a row outside the list is ignored.
  void SelectRow(int row);

  void SetColumnWidth(int column, int width) { setColumnWidth(column, width); }
  int ColumnWidth(int column) const { return columnWidth(column); }
  // Widens every shown column whose heading would be cut to the width its heading needs, then,
  // if the columns no longer fit beside each other (the vertical scroll bar counted when the rows
  // need it), narrows `yielding` by what they are over, but not below its own heading's needs.
  void FitHeadings(int yielding);

 signals:
  // The selected row changed (selected, deselected or another row chosen). Sorting moves the
  // selected row without changing it and does not emit this.
  void itemChanged();
  // The user right-clicked the list's rows; the position is in screen coordinates.
  void contextMenuRequested(QPoint globalPos);

 protected:
  bool viewportEvent(QEvent* event) override;

 private:
  void OnHeadingClicked(int column);

  SortListModel* model_;
  CSortHeaderCtrl* header_;
  int sortColumn_ = -1;
  bool sortAscending_ = true;
};

}  // namespace tw
