#include "shell/result_list.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QList>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "solver/leave_values.h"
#include "solver/play_store.h"
#include "solver/result_text.h"

namespace tw {
namespace {

struct ColumnLook {
  const char* heading;
  Qt::Alignment alignment;
  int width;  // 0: present, but unseen until the user widens it
};
constexpr std::array<ColumnLook, ResultTableModel::kColumnCount> kColumns = {{
    {"Index", Qt::AlignRight, 0},
    {"Word", Qt::AlignLeft, 84},
    {"Subword", Qt::AlignLeft, 60},
    {"Score", Qt::AlignRight, 50},
    {"Equity", Qt::AlignRight, 45},
    {"At", Qt::AlignLeft, 30},
}};

}  // namespace

int ResultTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ResultTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QString ResultTableModel::Text(const Row& row, int column) {
  switch (column) {
    case IndexColumn: return QString::number(row.slot);
    case WordColumn: return row.word;
    case SubwordColumn: return row.subword;
    case PlaceColumn: return row.place;
    case EquityColumn: return QString::number(row.equity, 'f', 1);
    default: return QString::number(row.score);
  }
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  switch (role) {
    case Qt::DisplayRole:
      return Text(rows_[index.row()], index.column());
    case Qt::TextAlignmentRole:
      return static_cast<int>(kColumns[index.column()].alignment | Qt::AlignVCenter);
    case Qt::ToolTipRole:
      // The cross words whole, however narrow the column.
      if (index.column() == SubwordColumn && !rows_[index.row()].subword.isEmpty()) return rows_[index.row()].subword;
      return {};
    default:
      return {};
  }
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
  const ColumnLook& look = kColumns[section];
  switch (role) {
    case Qt::DisplayRole:
      return QString(look.heading);
    case Qt::TextAlignmentRole:
      return static_cast<int>(look.alignment | Qt::AlignVCenter);
    case Qt::InitialSortOrderRole:  // what a first click on the heading sorts by: the best play first
      return section == ScoreColumn || section == EquityColumn ? Qt::DescendingOrder : Qt::AscendingOrder;
    case Qt::ToolTipRole:
      if (section == EquityColumn && !equityNote_.isEmpty()) return equityNote_;
      if (section != PlaceColumn) return {};
      return QString("Where the play goes: 8H runs across row 8 from column H, H8 down column H from row 8");
    default:
      return {};
  }
}

bool ResultTableModel::Before(const Row& a, const Row& b, int column) {
  switch (column) {
    case IndexColumn: return a.slot < b.slot;
    case WordColumn: return QString::localeAwareCompare(a.word, b.word) < 0;
    case SubwordColumn: return QString::localeAwareCompare(a.subword, b.subword) < 0;
    case PlaceColumn: return QString::localeAwareCompare(a.place, b.place) < 0;
    // As shown: equities that show alike are alike, and keep their order.
    case EquityColumn: return std::lround(a.equity * 10) < std::lround(b.equity * 10);
    default: return a.score < b.score;
  }
}

void ResultTableModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= kColumnCount) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

  QList<int> from(rows_.size());  // from[place]: the row that goes to that place
  std::iota(from.begin(), from.end(), 0);
  std::stable_sort(from.begin(), from.end(), [&](int a, int b) {
    return order == Qt::AscendingOrder ? Before(rows_[a], rows_[b], column) : Before(rows_[b], rows_[a], column);
  });
  QList<Row> sorted;
  sorted.reserve(rows_.size());
  QList<int> placeOf(rows_.size());
  for (int place = 0; place < from.size(); ++place) {
    sorted.append(std::move(rows_[from[place]]));
    placeOf[from[place]] = place;
  }
  rows_ = std::move(sorted);

  // The selection and the current row live in persistent indexes: they move with their rows.
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& index : before)
    after.append(index.isValid() ? this->index(placeOf[index.row()], index.column()) : index);
  changePersistentIndexList(before, after);

  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ResultTableModel::SetPlays(const PlayStore& store, const std::vector<int>& listed, std::string_view rack,
                                const LeaveValues* leaves) {
  beginResetModel();
  rows_.clear();
  rows_.reserve(listed.size());
  for (const int slot : listed) {
    const Play& play = store[slot];
    rows_.append({slot, QString::fromStdString(WordColumnText(play)), QString::fromStdString(SubwordColumnText(play)),
                  play.Value(), Equity(play, rack, leaves), QString::fromStdString(PlaceColumnText(play))});
  }
  endResetModel();
}

void ResultTableModel::Clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

ResultListView::ResultListView(QWidget* parent) : QTableView(parent), model_(new ResultTableModel(this)) {
  setModel(model_);

  // A click sorts by the indicator the header sets for it; the program's own sorts go through
  // sortByColumn. The indicator shows nowhere until the first sort.
  QHeaderView* header = horizontalHeader();
  setSortingEnabled(false);
  header->setSortIndicatorShown(true);
  header->setSortIndicator(-1, Qt::AscendingOrder);
  header->setSectionsClickable(true);
  header->setHighlightSections(false);
  header->setStretchLastSection(false);
  header->setMinimumSectionSize(0);
  connect(header, &QHeaderView::sectionClicked, this, &ResultListView::OnHeadingClicked);
  // The sorted heading needs room for its indicator.
  connect(header, &QHeaderView::sortIndicatorChanged, this, [this] { FitHeadings(yielding_); });
  for (int column = 0; column < ResultTableModel::kColumnCount; ++column)
    SetColumnWidth(column, kColumns[column].width);
  connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
    if (!fitting_ && column >= 0 && column < ResultTableModel::kColumnCount) ownWidths_[column] = width;
  });

  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setShowGrid(true);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);

  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ResultListView::itemChanged);
}

template <typename Change>
void ResultListView::Refill(Change change) {
  // A model reset drops the selection without telling anyone.
  const bool hadSelection = selectionModel()->hasSelection();
  change();
  if (hadSelection) emit itemChanged();
}

void ResultListView::SetPlays(const PlayStore& store, const std::vector<int>& listed, std::string_view rack,
                              const LeaveValues* leaves) {
  Refill([&] { model_->SetPlays(store, listed, rack, leaves); });
}

void ResultListView::Clear() {
  Refill([&] { model_->Clear(); });
}

QString ResultListView::ItemText(int row, int column) const { return model_->index(row, column).data().toString(); }

int ResultListView::FirstSelectedRow() const {
  int first = -1;
  for (const QItemSelectionRange& range : selectionModel()->selection())
    if (range.isValid() && (first < 0 || range.top() < first)) first = range.top();
  return first;
}

std::optional<int> ResultListView::SelectedSlot() const {
  const int row = FirstSelectedRow();
  if (row < 0) return std::nullopt;
  return model_->SlotAt(row);
}

void ResultListView::SelectRow(int row) {
  if (row < 0 || row >= ItemCount()) return;
  selectionModel()->setCurrentIndex(model_->index(row, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// A row is chosen whole, so Home and End go to the first and last play, as Ctrl+Home and Ctrl+End
// do; a table's own Home goes to the first column of the same row, which shows no change.
QModelIndex ResultListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  if (action == MoveHome || action == MoveEnd) modifiers |= Qt::ControlModifier;
  return QTableView::moveCursor(action, modifiers);
}

int ResultListView::SortColumn() const { return horizontalHeader()->sortIndicatorSection(); }

bool ResultListView::SortAscending() const { return horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder; }

void ResultListView::OnHeadingClicked() {
  // The header has already moved its indicator: ascending on a heading not sorted by, the other
  // way on the sorted one.
  model_->sort(SortColumn(), SortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
  emit sortChosen(SortColumn());
}

int ResultListView::HeaderHeight() const {
  const QHeaderView& header = *horizontalHeader();
  return qMax(header.minimumHeight(), header.sizeHint().height());
}

int ResultListView::HeadingWidth(int column) const {
  // The style lays the heading's text out in a label area beside the sort indicator; the area is
  // the section less a fixed amount, which a section of any width tells.
  const QHeaderView& header = *horizontalHeader();
  QStyleOptionHeader option;
  option.initFrom(&header);
  option.state |= QStyle::State_Horizontal;
  option.rect = QRect(0, 0, 1000, HeaderHeight());
  option.sortIndicator = column == SortColumn() ? QStyleOptionHeader::SortDown : QStyleOptionHeader::None;
  const int label = header.style()->subElementRect(QStyle::SE_HeaderLabel, &option, &header).width();
  const QString heading = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  return header.fontMetrics().horizontalAdvance(heading) + option.rect.width() - label;
}

void ResultListView::SetColumnWidth(int column, int width) {
  ownWidths_[column] = width;
  setColumnWidth(column, width);
}

void ResultListView::FitHeadings(std::vector<int> yielding) {
  yielding_ = std::move(yielding);
  const QScopedValueRollback fitting(fitting_, true);
  int total = 0;
  for (int column = 0; column < ResultTableModel::kColumnCount; ++column) {
    // Unseen on purpose, until the user widens it.
    setColumnWidth(column, ownWidths_[column] == 0 ? 0 : qMax(ownWidths_[column], HeadingWidth(column)));
    total += columnWidth(column);
  }
  // The list may be hidden in the middle of a fill: its scroll bar is worked out here, not read.
  const int frame = 2 * frameWidth();
  const int rowsHigh = height() - frame - HeaderHeight();
  const bool scrollBar = ItemCount() * verticalHeader()->defaultSectionSize() > rowsHigh;
  const int wide = width() - frame -
                   (scrollBar ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar()) : 0);
  for (const int column : yielding_) {
    if (total <= wide) return;
    if (column < 0 || column >= ResultTableModel::kColumnCount || columnWidth(column) == 0) continue;
    const int narrowed = qMax(HeadingWidth(column), columnWidth(column) - (total - wide));
    total -= columnWidth(column) - narrowed;
    setColumnWidth(column, narrowed);
  }
}

void ResultListView::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  // The headings' needs are measured in the font the list has once it is shown or changed.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FitHeadings(yielding_);
}

void ResultListView::showEvent(QShowEvent* event) {
  QTableView::showEvent(event);
  FitHeadings(yielding_);
}

bool ResultListView::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip: {
      // Info tips: a cell's whole text where the column cuts it off, and the cross words always.
      const auto* help = static_cast<QHelpEvent*>(event);
      const QModelIndex index = indexAt(help->pos());
      QStyleOptionViewItem option;
      initViewItemOption(&option);
      option.rect = visualRect(index);
      const QString tip = index.data(Qt::ToolTipRole).toString();
      const QString text = tip.isEmpty() ? index.data().toString() : tip;
      if (!tip.isEmpty() ||
          (!text.isEmpty() && itemDelegateForIndex(index)->sizeHint(option, index).width() > option.rect.width()))
        QToolTip::showText(help->globalPos(), text, viewport(), option.rect);
      else
        QToolTip::hideText();
      return true;
    }
    case QEvent::ContextMenu:
      // Only right clicks on the rows come here: the header's go to the header, and the menu key
      // to the list itself.
      emit contextMenuRequested(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    default:
      break;
  }
  return QTableView::viewportEvent(event);
}

}  // namespace tw
