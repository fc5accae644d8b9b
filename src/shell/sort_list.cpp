#include "shell/sort_list.h"

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

namespace tw {

// Every row is the list of its column texts; rows are compared by these texts, whatever a view
// shows of them.
class SortListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void AddColumn(const QString& name, Qt::Alignment alignment);
  int AddRow(QStringList texts);
  void Clear();
  QString Text(int row, int column) const;
  void SortRows(int column, bool ascending);

 private:
  struct Column {
    QString name;
    Qt::Alignment alignment;
  };
  QList<Column> columns_;
  QList<QStringList> rows_;  // each holds exactly one text per column
};

namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The value of the text's leading decimal digits, 0 if it has none. Saturates rather than wraps,
// so that a very long run of digits still compares above a shorter one.
std::uint64_t LeadingNumber(const QString& text) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (QChar c : text) {
    if (!IsDigit(c)) break;
    const unsigned digit = c.unicode() - u'0';
    if (value > (kMax - digit) / 10) return kMax;
    value = value * 10 + digit;
  }
  return value;
}

// dd/dd/dddd: digits everywhere but the two slashes.
bool IsDate(const QString& text) {
  if (text.size() != 10) return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool slash = i == 2 || i == 5;
    if (slash ? text[i] != u'/' : !IsDigit(text[i])) return false;
  }
  return true;
}

template <typename T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// A heading's width: optional blanks and sign, then digits; 0 when there are none.
int ParseWidth(QStringView text) {
  qsizetype i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  long long magnitude = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i)
    magnitude = std::min<long long>(magnitude * 10 + (text[i].unicode() - u'0'), INT_MAX);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

// A stable merge sort of `order` by `before`. The standard sorts require a strict weak ordering,
// which a column mixing numbers and words does not give (each pair is compared the way its first
// text asks); this one stays well-defined for any comparison.
template <typename Before>
void MergeSort(std::vector<int>& order, Before before) {
  const std::size_t n = order.size();
  std::vector<int> merged(n);
  for (std::size_t run = 1; run < n; run *= 2) {
    for (std::size_t low = 0; low < n; low += 2 * run) {
      const std::size_t middle = std::min(low + run, n);
      const std::size_t high = std::min(low + 2 * run, n);
      std::size_t left = low, right = middle, out = low;
      while (left < middle && right < high)
        merged[out++] = before(order[right], order[left]) ? order[right++] : order[left++];
      while (left < middle) merged[out++] = order[left++];
      while (right < high) merged[out++] = order[right++];
    }
    order.swap(merged);
  }
}

// Joins the points with one-pixel lines, each leaving out its last pixel, so that the corners of
// the arrow are painted once and its tip stays sharp.
void DrawPath(QPainter* painter, const QColor& colour, std::initializer_list<QPoint> points) {
  QPolygon pixels;
  for (auto to = points.begin() + 1; to != points.end(); ++to) {
    QPoint at = *(to - 1);
    const int dx = std::abs(to->x() - at.x()), stepX = at.x() < to->x() ? 1 : -1;
    const int dy = -std::abs(to->y() - at.y()), stepY = at.y() < to->y() ? 1 : -1;
    for (int error = dx + dy; at != *to;) {
      pixels.append(at);
      const int twice = 2 * error;
      if (twice >= dy) error += dy, at.rx() += stepX;
      if (twice <= dx) error += dx, at.ry() += stepY;
    }
  }
  painter->setPen(QPen(colour, 0));
  painter->drawPoints(pixels);
}

}  // namespace

QVariant SortListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  switch (role) {
    case Qt::DisplayRole:
      return rows_[index.row()][index.column()];
    case Qt::TextAlignmentRole:
      return static_cast<int>(columns_[index.column()].alignment | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant SortListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return columns_[section].name;
    case Qt::TextAlignmentRole:
      return static_cast<int>(columns_[section].alignment | Qt::AlignVCenter);
    default:
      return {};
  }
}

void SortListModel::AddColumn(const QString& name, Qt::Alignment alignment) {
  const int column = columnCount();
  beginInsertColumns({}, column, column);
  columns_.append({name, alignment});
  for (QStringList& row : rows_) row.append(QString());
  endInsertColumns();
}

int SortListModel::AddRow(QStringList texts) {
  texts.resize(columns_.size());
  const int row = rowCount();
  beginInsertRows({}, row, row);
  rows_.append(std::move(texts));
  endInsertRows();
  return row;
}

void SortListModel::Clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

QString SortListModel::Text(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
  return rows_[row][column];
}

void SortListModel::SortRows(int column, bool ascending) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

  std::vector<int> order(rows_.size());  // order[i]: the row that goes to place i
  std::iota(order.begin(), order.end(), 0);
  MergeSort(order, [&](int a, int b) {
    const QString& ta = rows_[a][column];
    const QString& tb = rows_[b][column];
    // Descending swaps the operands, so the other row's text then decides the kind of comparison.
    return (ascending ? CSortListCtrl::CompareTexts(ta, tb)
                      : CSortListCtrl::CompareTexts(tb, ta)) < 0;
  });

  QList<QStringList> sorted;
  sorted.reserve(rows_.size());
  std::vector<int> placeOf(order.size());
  for (std::size_t place = 0; place < order.size(); ++place) {
    sorted.append(std::move(rows_[order[place]]));
    placeOf[order[place]] = static_cast<int>(place);
  }
  rows_ = std::move(sorted);

  // The selection and the current row live in persistent indexes: they move with their rows.
  const QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  to.reserve(from.size());
  for (const QModelIndex& index : from)
    to.append(index.isValid() ? this->index(placeOf[index.row()], index.column()) : index);
  changePersistentIndexList(from, to);

  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

CSortHeaderCtrl::CSortHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void CSortHeaderCtrl::SetSortArrow(int column, bool ascending) {
  sortColumn_ = column;
  sortAscending_ = ascending;
  viewport()->update();
}

int CSortHeaderCtrl::HeadingWidth(int logicalIndex) const {
  // As paintSection lays it out: e on either side of the text and 3e more for the arrow, e from
  // the height the table gives its header.
  const int e = Height() / 4;
  const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
  return fontMetrics().horizontalAdvance(text) + 5 * e;
}

void CSortHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  QStyleOptionHeader option;
  initStyleOption(&option);
  initStyleOptionForIndex(&option, logicalIndex);
  option.rect = rect;
  const QString text = option.text;
  option.text.clear();
  option.icon = QIcon();
  option.sortIndicator = QStyleOptionHeader::None;

  painter->save();
  painter->setClipRect(rect);
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->fillRect(rect, option.palette.button());
  style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);

  // e scales the margins and the arrow with the header's height.
  const int e = rect.height() / 4;
  const bool sorted = logicalIndex == sortColumn_;
  QRect textRect = rect.adjusted(e, 0, -e - (sorted ? 3 * e : 0), 0);
  if (option.state & QStyle::State_Sunken) textRect.adjust(1, 2, 1, 0);
  if (!textRect.isEmpty()) {
    painter->setPen(option.palette.color(QPalette::ButtonText));
    painter->drawText(textRect,
                      static_cast<int>(option.textAlignment & Qt::AlignHorizontal_Mask) |
                          Qt::AlignVCenter | Qt::TextSingleLine,
                      painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
  }

  if (sorted) {
    // An engraved triangle: its lower right edges lit, the others in shadow. r is the section's
    // outer right edge; top and base are the triangle's top and bottom rows.
    const int r = rect.left() + rect.width();
    const int top = rect.top() + e;
    const int base = rect.top() + rect.height() - e - 2;
    const QColor light = option.palette.color(QPalette::Light);
    const QColor shadow = option.palette.color(QPalette::Dark);
    if (sortAscending_) {
      DrawPath(painter, light, {{r - 2 * e, top}, {r - e, base}, {r - 3 * e - 2, base}});
      DrawPath(painter, shadow, {{r - 3 * e - 1, base}, {r - 2 * e, top - 1}});
    } else {
      DrawPath(painter, light, {{r - e - 1, top}, {r - 2 * e - 1, base}});
      DrawPath(painter, shadow, {{r - 2 * e - 2, base}, {r - 3 * e - 1, top}, {r - e - 1, top}});
    }
  }
  painter->restore();
}

CSortListCtrl::CSortListCtrl(QWidget* parent)
    : QTableView(parent), model_(new SortListModel(this)), header_(new CSortHeaderCtrl(this)) {
  setHorizontalHeader(header_);
  setModel(model_);

  // Ordering is ours: Qt's own sorting would cycle its indicator on every click.
  setSortingEnabled(false);
  header_->setSectionsClickable(true);
  header_->setSortIndicatorShown(false);
  header_->setHighlightSections(false);
  header_->setStretchLastSection(false);
  header_->setMinimumSectionSize(0);
  connect(header_, &QHeaderView::sectionClicked, this, &CSortListCtrl::OnHeadingClicked);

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

  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &CSortListCtrl::itemChanged);
}

CSortListCtrl::~CSortListCtrl() = default;

bool CSortListCtrl::SetHeadings(const QString& text) {
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = text.indexOf(u';', start);
    if (end < 0) end = text.size();
    const QStringView entry = QStringView(text).sliced(start, end - start);
    const qsizetype comma = entry.indexOf(u',');
    if (comma < 0) return false;
    const int width = ParseWidth(entry.sliced(comma + 1));
    const int column = ColumnCount();
    model_->AddColumn(entry.first(comma).toString(), width > 0 ? Qt::AlignLeft : Qt::AlignRight);
    setColumnWidth(column, width < 0 ? -width : width);
    start = end + 1;
  }
  return true;
}

int CSortListCtrl::ColumnCount() const { return model_->columnCount(); }

int CSortListCtrl::AddItem(const QStringList& texts) { return model_->AddRow(texts); }

void CSortListCtrl::DeleteAllItems() {
  // A model reset drops the selection without telling anyone.
  const bool hadSelection = selectionModel()->hasSelection();
  model_->Clear();
  if (hadSelection) emit itemChanged();
}

int CSortListCtrl::ItemCount() const { return model_->rowCount(); }

QString CSortListCtrl::ItemText(int row, int column) const { return model_->Text(row, column); }

void CSortListCtrl::Sort(int column, bool ascending) {
  if (column < 0 || column >= ColumnCount()) return;
  sortColumn_ = column;
  sortAscending_ = ascending;
  header_->SetSortArrow(column, ascending);
  model_->SortRows(column, ascending);
}

void CSortListCtrl::FitHeadings(int yielding) {
  int total = 0;
  for (int column = 0; column < ColumnCount(); ++column) {
    if (columnWidth(column) == 0) continue;  // hidden on purpose
    setColumnWidth(column, qMax(columnWidth(column), header_->HeadingWidth(column)));
    total += columnWidth(column);
  }
  // The list may be hidden in the middle of a fill: its scroll bar is worked out here, not read.
  const int frame = 2 * frameWidth();
  const int rowsHigh = height() - frame - header_->Height();
  const bool scrollBar = ItemCount() * verticalHeader()->defaultSectionSize() > rowsHigh;
  const int wide = width() - frame -
                   (scrollBar ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar()) : 0);
  if (total <= wide || yielding < 0 || yielding >= ColumnCount() || columnWidth(yielding) == 0) return;
  setColumnWidth(yielding, qMax(header_->HeadingWidth(yielding), columnWidth(yielding) - (total - wide)));
}

void CSortListCtrl::OnHeadingClicked(int column) {
  Sort(column, column != sortColumn_ || !sortAscending_);
}

int CSortListCtrl::CompareTexts(const QString& t1, const QString& t2) {
  if (std::all_of(t1.begin(), t1.end(), IsDigit))
    return Order(LeadingNumber(t1), LeadingNumber(t2));
  if (IsDate(t1)) {
    // Written day/month/year, compared year, month, day. t2 need not be a date: each of its
    // parts counts for its leading digits.
    static constexpr std::pair<int, int> kParts[] = {{6, 4}, {3, 2}, {0, 2}};
    for (const auto& [position, length] : kParts)
      if (const int order = Order(LeadingNumber(t1.mid(position, length)),
                                  LeadingNumber(t2.mid(position, length))))
        return order;
    return 0;
  }
  return Order(QString::localeAwareCompare(t1, t2), 0);
}

int CSortListCtrl::FirstSelectedRow() const {
  int first = -1;
  for (const QItemSelectionRange& range : selectionModel()->selection())
    if (range.isValid() && (first < 0 || range.top() < first)) first = range.top();
  return first;
}

void CSortListCtrl::SelectRow(int row) {
  if (row < 0 || row >= ItemCount()) return;
  selectionModel()->setCurrentIndex(
      model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool CSortListCtrl::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip: {
      // Info tips: a cell's whole text, but only where the column cuts it off.
      const auto* help = static_cast<QHelpEvent*>(event);
      const QModelIndex index = indexAt(help->pos());
      QStyleOptionViewItem option;
      initViewItemOption(&option);
      option.rect = visualRect(index);
      const QString text = ItemText(index.row(), index.column());
      if (!text.isEmpty() &&
          itemDelegateForIndex(index)->sizeHint(option, index).width() > option.rect.width())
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

#include "sort_list.moc"
