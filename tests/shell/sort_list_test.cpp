/*
 * Tests the sortable list control and its heading: how CompareTexts orders two texts, how Sort and
 * clicks on a heading pick the sort column and direction, how a heading string becomes columns,
 * and how rows, selection, the sort arrow, tips and context menus behave. The helpers build two
 * lists: ResultList, a four-column list of plays, and ListOf, which records each row's place of
 * insertion. Places reads the row order back from those places. Tests that click, grab pixels or
 * ask for tips first call Show, because before the window is exposed the header and cell geometry
 * they rely on is not valid.
 */
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <memory>

#include "shell/sort_list.h"

using tw::CSortHeaderCtrl;
using tw::CSortListCtrl;

namespace {

// Entries are separated by ';' and each is "name,width". As the headings test expects, a negative
// width gives a right-aligned column of the absolute width, and width 0 also makes a right-aligned
// column that stays visible: Index gets width 0, Score gets width 50.
constexpr char kResultColumns[] = "Index,0;Word,100;Subword,72;Score,-50";

// The result list's columns with three plays, unsorted: every column orders them differently.
std::unique_ptr<CSortListCtrl> ResultList() {
  auto list = std::make_unique<CSortListCtrl>();
  list->SetHeadings(kResultColumns);
  list->AddItem({"0", "quiz (i)", "qi", "22"});
  list->AddItem({"1", "ax", "xi", "9"});
  list->AddItem({"2", "zoo", "", "100"});
  return list;
}

// Each text in a row of its own, the row's place of insertion beside it, so that any order of
// the rows reads as a list of places.
std::unique_ptr<CSortListCtrl> ListOf(const QStringList& texts) {
  auto list = std::make_unique<CSortListCtrl>();
  list->SetHeadings("Text,80;Place,40");
  // Column 1 holds the insertion index as text, so Places can rebuild the order with toInt after
  // any sort.
  for (int place = 0; place < texts.size(); ++place)
    list->AddItem({texts[place], QString::number(place)});
  return list;
}

// Walks the rows in their current display order. For example, after {"9", "100", "10"} is sorted
// descending, the rows hold places 1, 2, 0.
QList<int> Places(const CSortListCtrl& list) {
  QList<int> places;
  for (int row = 0; row < list.ItemCount(); ++row) places.append(list.ItemText(row, 1).toInt());
  return places;
}

// The fixed size leaves room for every heading and row. A false return, checked with QVERIFY, ends
// the test instead of clicking into a window that has no geometry yet.
bool Show(CSortListCtrl& list) {
  list.resize(400, 150);
  list.show();
  return QTest::qWaitForWindowExposed(&list);
}

void ClickHeading(CSortListCtrl& list, int column) {
  QHeaderView* header = list.horizontalHeader();
  // The point is in header-viewport coordinates: sectionViewportPosition already allows for any
  // horizontal scroll, so the click lands mid-section.
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                  header->viewport()->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

QPoint CellCentre(const CSortListCtrl& list, int row, int column) {
  // Returns viewport coordinates, which is what the mouse, help and context-menu events sent to
  // the viewport expect.
  return list.visualRect(list.model()->index(row, column)).center();
}

// Whether every pixel of row y from x1 to x2 is `colour`, as the screen's 8 bits a channel show it.
bool LineIs(const QImage& image, int x1, int x2, int y, QColor colour) {
  // When x1 > x2 the range is empty and the result is true.
  for (int x = x1; x <= x2; ++x)
    if (image.pixel(x, y) != colour.rgb()) return false;
  return true;
}

}  // namespace

// Each *_data slot supplies rows to the test slot of the same name, which reads them back with
// QFETCH.
class SortListTest : public QObject {
  Q_OBJECT

 private slots:
  void compareTexts_data();
  void compareTexts();
  void textComparisonIsCaseSensitive();
  void sortOrder_data();
  void sortOrder();
  void headingClicks_data();
  void headingClicks();
  void headings_data();
  void headings();
  void itemsAreAddedAndDeleted();
  void selectRowSelectsAndFocusesOneRow();
  void userSelectionEmitsItemChanged();
  void sortKeepsTheSelectedRowWithoutItemChanged();
  void deleteAllItemsDropsTheSelection();
  void sortArrow_data();
  void sortArrow();
  void infoTip_data();
  void infoTip();
  void rightClickRequestsContextMenuAtScreenPosition();
};

void SortListTest::compareTexts_data() {
  QTest::addColumn<QString>("t1");
  QTest::addColumn<QString>("t2");
  QTest::addColumn<int>("expected");

  // CompareTexts gives only -1, 0 or 1. Here 9 < 10 by value, although "9" sorts after "10" as
  // text.
  QTest::newRow("numbers compare by value, not as text") << "9" << "10" << -1;
  QTest::newRow("leading zeros do not count") << "10" << "010" << 0;
  // The first text decides the kind of comparison: "10" is a number, so "b" is read as a number,
  // which is 0, and 10 > 0 gives 1.
  QTest::newRow("a number reads a word as 0") << "10" << "b" << 1;
  QTest::newRow("a number reads the other text's leading digits") << "12" << "12abc" << 0;
  QTest::newRow("an empty text is a number") << "" << "abc" << 0;
  // Twenty digits exceed the largest 64-bit value, yet the larger number still compares as larger.
  QTest::newRow("numbers past 64 bits do not wrap")
      << "99999999999999999999" << "9223372036854775807" << 1;
  // Compare the row above that starts with "10": with the texts swapped, "b" leads as a word, so
  // the two compare as text.
  QTest::newRow("a word compares as text even against a number") << "b" << "10" << 1;
  QTest::newRow("words compare as text") << "apple" << "banana" << -1;
  QTest::newRow("dates compare by year first") << "01/01/2021" << "31/12/2020" << 1;
  // 31/01 against 01/02: the middle pairs 01 and 02 decide the result before the day is looked at.
  QTest::newRow("dates compare the middle pair before the first")
      << "31/01/2020" << "01/02/2020" << -1;
  QTest::newRow("equal dates") << "05/06/2020" << "05/06/2020" << 0;
  QTest::newRow("a date against a short text") << "01/02/2020" << "7" << 1;
  QTest::newRow("dashes do not make a date") << "31-01-2020" << "01-02-2020" << 1;
}

void SortListTest::compareTexts() {
  QFETCH(QString, t1);
  QFETCH(QString, t2);
  QFETCH(int, expected);
  QCOMPARE(CSortListCtrl::CompareTexts(t1, t2), expected);
}

void SortListTest::textComparisonIsCaseSensitive() {
  const int order = CSortListCtrl::CompareTexts("word", "Word");
  // Only asks that the two cases differ and that swapping them flips the sign. Which case comes
  // first is left open.
  QVERIFY(order != 0);
  QCOMPARE(CSortListCtrl::CompareTexts("Word", "word"), -order);
}

void SortListTest::sortOrder_data() {
  QTest::addColumn<QStringList>("texts");
  QTest::addColumn<bool>("ascending");
  QTest::addColumn<QList<int>>("places");

  // Places 0, 1, 2 hold 9, 100, 10. Descending by value gives 100, 10, 9, which are places 1, 2,
  // 0.
  QTest::newRow("scores descending by value") << QStringList{"9", "100", "10"} << false
                                              << QList<int>{1, 2, 0};
  QTest::newRow("scores ascending by value") << QStringList{"9", "100", "10"} << true
                                             << QList<int>{0, 2, 1};
  QTest::newRow("dates ascending, month before day")
      << QStringList{"01/02/2020", "31/01/2020"} << true << QList<int>{1, 0};
  // These lead as words and compare as text: "10a" < "9a" < "b", so the order is places 2, 0, 1.
  QTest::newRow("words led by digits sort as text")
      << QStringList{"9a", "b", "10a"} << true << QList<int>{2, 0, 1};
  // The sort is stable: 7 (place 1) comes first, then the three 5s in insertion order 0, 2, 3.
  QTest::newRow("equal texts keep their order, descending")
      << QStringList{"5", "7", "5", "5"} << false << QList<int>{1, 0, 2, 3};
  // Ascending puts the 1s at places 1, 3, 5 and then the 2s at 0, 2, 4, 6, each group in insertion
  // order.
  QTest::newRow("equal texts keep their order, ascending")
      << QStringList{"2", "1", "2", "1", "2", "1", "2"} << true << QList<int>{1, 3, 5, 0, 2, 4, 6};
}

void SortListTest::sortOrder() {
  QFETCH(QStringList, texts);
  QFETCH(bool, ascending);
  QFETCH(QList<int>, places);
  auto list = ListOf(texts);
  // Column 0 is the Text column. Column 1 holds only the places.
  list->Sort(0, ascending);
  QCOMPARE(Places(*list), places);
}

void SortListTest::headingClicks_data() {
  QTest::addColumn<int>("sortedColumn");  // by a call to Sort before the clicks, -1 for none
  QTest::addColumn<bool>("sortedAscending");
  QTest::addColumn<QList<int>>("clicks");
  QTest::addColumn<int>("column");
  QTest::addColumn<bool>("ascending");
  QTest::addColumn<QString>("topText");

  // The rule these rows check: a click on the current sort column reverses the direction, and a
  // click on any other column sorts it ascending.
  QTest::newRow("first click sorts ascending") << -1 << true << QList<int>{3} << 3 << true << "9";
  QTest::newRow("second click on it sorts descending")
      << -1 << true << QList<int>{3, 3} << 3 << false << "100";
  QTest::newRow("third click on it sorts ascending again")
      << -1 << true << QList<int>{3, 3, 3} << 3 << true << "9";
  QTest::newRow("another heading after an ascending sort sorts ascending")
      << -1 << true << QList<int>{3, 1} << 1 << true << "ax";
  QTest::newRow("another heading after a descending sort sorts ascending")
      << -1 << true << QList<int>{3, 3, 1} << 1 << true << "ax";
  // A Sort call sets the same column and direction that clicks toggle, so the next click on that
  // column reverses it.
  QTest::newRow("click after a descending Sort call sorts ascending")
      << 3 << false << QList<int>{3} << 3 << true << "9";
  QTest::newRow("click after an ascending Sort call sorts descending")
      << 1 << true << QList<int>{1} << 1 << false << "zoo";
}

void SortListTest::headingClicks() {
  QFETCH(int, sortedColumn);
  QFETCH(bool, sortedAscending);
  QFETCH(QList<int>, clicks);
  QFETCH(int, column);
  QFETCH(bool, ascending);
  QFETCH(QString, topText);

  auto list = ResultList();
  QVERIFY(Show(*list));
  // ResultList starts unsorted, and -1 leaves it that way before the clicks.
  if (sortedColumn >= 0) list->Sort(sortedColumn, sortedAscending);
  for (int clicked : clicks) ClickHeading(*list, clicked);

  QCOMPARE(list->SortColumn(), column);
  QCOMPARE(list->SortAscending(), ascending);
  QCOMPARE(list->ItemText(0, column), topText);
  // The heading keeps its own sort state, which must agree with the list's.
  const auto* header = qobject_cast<CSortHeaderCtrl*>(list->horizontalHeader());
  QVERIFY(header);
  QCOMPARE(header->SortColumn(), column);
  QCOMPARE(header->SortAscending(), ascending);
}

void SortListTest::headings_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("parsed");
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<QList<int>>("widths");
  QTest::addColumn<QList<bool>>("rightAligned");

  QTest::newRow("result list columns, width 0 right-aligned and present")
      << kResultColumns << true << QStringList{"Index", "Word", "Subword", "Score"}
      << QList<int>{0, 100, 72, 50} << QList<bool>{true, false, false, true};
  // SetHeadings reports failure but keeps the columns parsed before the bad entry.
  QTest::newRow("an entry without a comma stops parsing")
      << "Word,100;Subword;Score,-50" << false << QStringList{"Word"} << QList<int>{100}
      << QList<bool>{false};
  // A trailing ';' does not count as a malformed entry, so SetHeadings still reports success.
  QTest::newRow("a semicolon at the end starts no entry")
      << "Word,100;" << true << QStringList{"Word"} << QList<int>{100} << QList<bool>{false};
}

void SortListTest::headings() {
  QFETCH(QString, text);
  QFETCH(bool, parsed);
  QFETCH(QStringList, names);
  QFETCH(QList<int>, widths);
  QFETCH(QList<bool>, rightAligned);

  CSortListCtrl list;
  QCOMPARE(list.SetHeadings(text), parsed);
  QCOMPARE(list.ColumnCount(), names.size());
  // One row is added so that the cell alignment can be checked beside the heading's alignment.
  list.AddItem(QStringList(names.size(), "x"));
  const QAbstractItemModel* model = list.model();
  for (int column = 0; column < names.size(); ++column) {
    QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), names[column]);
    QCOMPARE(list.ColumnWidth(column), widths[column]);
    QVERIFY(!list.isColumnHidden(column));
    const Qt::Alignment expected = rightAligned[column] ? Qt::AlignRight : Qt::AlignLeft;
    // Only the horizontal bits are compared, so any vertical alignment the control sets does not
    // matter.
    const auto alignment = [](const QVariant& value) {
      return Qt::Alignment(value.toInt()) & Qt::AlignHorizontal_Mask;
    };
    QCOMPARE(alignment(model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole)), expected);
    QCOMPARE(alignment(model->index(0, column).data(Qt::TextAlignmentRole)), expected);
  }
}

void SortListTest::itemsAreAddedAndDeleted() {
  CSortListCtrl list;
  list.SetHeadings(kResultColumns);
  // AddItem returns the index of the new row.
  QCOMPARE(list.AddItem({"0", "quiz (i)", "qi", "22"}), 0);
  // Only two texts for four columns: the other two cells stay empty.
  QCOMPARE(list.AddItem({"1", "ax"}), 1);
  QCOMPARE(list.ItemCount(), 2);
  QCOMPARE(list.ItemText(0, 1), "quiz (i)");
  QCOMPARE(list.ItemText(1, 3), "");  // a missing text is empty
  // A row or column out of range reads as an empty text, not as an error.
  QCOMPARE(list.ItemText(2, 0), "");
  QCOMPARE(list.ItemText(0, 4), "");

  list.DeleteAllItems();
  QCOMPARE(list.ItemCount(), 0);
  // After DeleteAllItems, row numbers start again at 0.
  QCOMPARE(list.AddItem({"5", "zoo", "", "12"}), 0);
  QCOMPARE(list.ItemText(0, 3), "12");
}

void SortListTest::selectRowSelectsAndFocusesOneRow() {
  auto list = ResultList();
  // The spy is attached before the first selection, so every itemChanged is counted from here on.
  QSignalSpy changed(list.get(), &CSortListCtrl::itemChanged);
  QCOMPARE(list->FirstSelectedRow(), -1);

  list->SelectRow(1);
  QCOMPARE(list->FirstSelectedRow(), 1);
  QCOMPARE(list->currentIndex().row(), 1);
  QCOMPARE(changed.count(), 1);

  list->SelectRow(2);
  QCOMPARE(list->FirstSelectedRow(), 2);
  QCOMPARE(list->currentIndex().row(), 2);
  // Selecting row 2 replaces the earlier selection, so exactly one row stays selected.
  QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
  QCOMPARE(changed.count(), 2);

  // Row 3 does not exist: the selection stays on row 2 and no signal is sent.
  list->SelectRow(3);  // outside the list
  QCOMPARE(list->FirstSelectedRow(), 2);
  QCOMPARE(changed.count(), 2);
}

void SortListTest::userSelectionEmitsItemChanged() {
  auto list = ResultList();
  QVERIFY(Show(*list));
  QSignalSpy changed(list.get(), &CSortListCtrl::itemChanged);

  // A real click on a cell, so that selection made by the user is counted, not only SelectRow.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellCentre(*list, 0, 1));
  QCOMPARE(list->FirstSelectedRow(), 0);
  QCOMPARE(changed.count(), 1);

  QTest::keyClick(list.get(), Qt::Key_Down);
  QCOMPARE(list->FirstSelectedRow(), 1);
  QCOMPARE(changed.count(), 2);
}

void SortListTest::sortKeepsTheSelectedRowWithoutItemChanged() {
  auto list = ResultList();
  list->SelectRow(0);
  QSignalSpy changed(list.get(), &CSortListCtrl::itemChanged);

  list->Sort(3, false);  // 100, 22, 9: the selected play worth 22 moves to row 1
  QCOMPARE(list->FirstSelectedRow(), 1);
  QCOMPARE(list->ItemText(1, 1), "quiz (i)");
  QCOMPARE(list->currentIndex().row(), 1);
  // When a sort moves the selected row, itemChanged is not emitted, because the same play stays
  // selected.
  QCOMPARE(changed.count(), 0);
}

void SortListTest::deleteAllItemsDropsTheSelection() {
  auto list = ResultList();
  list->SelectRow(1);
  QSignalSpy changed(list.get(), &CSortListCtrl::itemChanged);

  list->DeleteAllItems();
  QCOMPARE(list->FirstSelectedRow(), -1);
  // Emptying the list drops the selection, which counts as one change.
  QCOMPARE(changed.count(), 1);
}

void SortListTest::sortArrow_data() {
  QTest::addColumn<bool>("ascending");
  QTest::newRow("ascending points up") << true;
  QTest::newRow("descending points down") << false;
}

// The triangle's flat side is the light-coloured base when it points up and the shadow-coloured
// top when it points down; other headings have neither.
void SortListTest::sortArrow() {
  QFETCH(bool, ascending);
  auto list = ResultList();
  QVERIFY(Show(*list));
  list->Sort(1, ascending);

  QHeaderView* header = list->horizontalHeader();
  // grab renders the header's current painting into an image, which is why the list must be shown
  // first.
  const QImage image = header->viewport()->grab().toImage();
  const QColor light = header->palette().color(QPalette::Light);
  const QColor shadow = header->palette().color(QPalette::Dark);
  // The arrow's size and place follow from the header height. For a 24-pixel header, e = 6: the
  // top line is row 6, the base is row 16, and the light base runs from r - 18 to r - 6, with r
  // the section's right edge. Column 2 is checked as a heading with neither line.
  const int e = image.height() / 4;
  const int top = e;
  const int base = image.height() - e - 2;
  for (int column : {1, 2}) {
    const int r = header->sectionViewportPosition(column) + header->sectionSize(column);
    const bool sorted = column == 1;
    QCOMPARE(LineIs(image, r - 3 * e, r - e, base, light), sorted && ascending);
    QCOMPARE(LineIs(image, r - 3 * e - 1, r - e - 2, top, shadow), sorted && !ascending);
  }
}

void SortListTest::infoTip_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<bool>("tip");
  // At width 30 "quiz (i)" is cut off. At width 200 it fits.
  QTest::newRow("a cut-off text shows in a tip") << 30 << true;
  QTest::newRow("a text that fits shows no tip") << 200 << false;
}

void SortListTest::infoTip() {
  QFETCH(int, width);
  QFETCH(bool, tip);
  // Hides any tip left over from an earlier row. QTRY waits because the tip may not disappear at
  // once.
  QToolTip::hideText();
  QTRY_VERIFY(!QToolTip::isVisible());

  auto list = ResultList();
  list->SetColumnWidth(1, width);
  QVERIFY(Show(*list));
  const QPoint at = CellCentre(*list, 0, 1);
  // The help event is sent directly, so the result is known without waiting for the mouse to
  // hover.
  QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
  QCoreApplication::sendEvent(list->viewport(), &help);

  QCOMPARE(QToolTip::isVisible(), tip);
  // The tip shows the cell's full text.
  if (tip) QCOMPARE(QToolTip::text(), "quiz (i)");
}

void SortListTest::rightClickRequestsContextMenuAtScreenPosition() {
  auto list = ResultList();
  QVERIFY(Show(*list));
  QSignalSpy requested(list.get(), &CSortListCtrl::contextMenuRequested);

  const QPoint at = CellCentre(*list, 1, 1);
  const QPoint global = list->viewport()->mapToGlobal(at);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, at, global);
  QCoreApplication::sendEvent(list->viewport(), &menu);

  QCOMPARE(requested.count(), 1);
  // The signal carries the screen position, not the viewport point the event was made at.
  QCOMPARE(requested.at(0).at(0).toPoint(), global);
}

// QTEST_MAIN builds the QApplication that widgets need. The moc include is needed because
// SortListTest is a Q_OBJECT declared in this .cpp file.
QTEST_MAIN(SortListTest)
#include "sort_list_test.moc"
