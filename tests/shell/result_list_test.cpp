#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <memory>
#include <optional>

#include "dictionary/word_list.h"
#include "headings.h"
#include "shell/result_list.h"
#include "solver/leave_values.h"
#include "solver/play_store.h"

namespace tw {
namespace {

// A play as the list shows it: its word (a blank's letter in upper case), cross words and score.
Play MakePlay(const std::string& word, const std::string& crossText, int score, int row = 7, int column = 7,
              Direction direction = Across) {
  Play play;
  play.tilesUsed = 1;
  play.row = row;
  play.column = column;
  play.direction = direction;
  play.length = static_cast<int>(word.size());
  std::copy(word.begin(), word.end(), play.word.begin());
  play.crossText = crossText;
  play.mainScore = score;
  return play;
}

// Three plays in store slots 0 to 2, listed in that order: every column orders them differently.
class Plays {
 public:
  Plays() {
    store.Add(MakePlay("quIz", "qi", 22, 7, 7, Down));
    store.Add(MakePlay("ax", "xi", 9, 14, 0, Down));
    store.Add(MakePlay("zoo", "", 100, 0, 14, Across));
  }
  std::unique_ptr<ResultListView> List(std::vector<int> listed = {0, 1, 2}) const {
    auto list = std::make_unique<ResultListView>();
    list->SetPlays(store, listed);
    return list;
  }

  WordList words;
  PlayStore store{words};
};

QStringList Column(const ResultListView& list, int column) {
  QStringList texts;
  for (int row = 0; row < list.ItemCount(); ++row) texts << list.ItemText(row, column);
  return texts;
}

bool Show(ResultListView& list) {
  list.resize(400, 150);
  list.show();
  return QTest::qWaitForWindowExposed(&list);
}

void ClickHeading(ResultListView& list, int column) {
  QHeaderView* header = list.horizontalHeader();
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                  header->viewport()->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

QPoint CellCentre(const ResultListView& list, int row, int column) {
  return list.visualRect(list.model()->index(row, column)).center();
}

QImage Section(ResultListView& list, int column) {
  QHeaderView* header = list.horizontalHeader();
  return header->viewport()->grab(QRect(header->sectionViewportPosition(column), 0, header->sectionSize(column),
                                        header->viewport()->height())).toImage();
}

}  // namespace

class ResultListTest : public QObject {
  Q_OBJECT

 private slots:
  void showsEachPlayInSixColumns() {
    Plays plays;
    auto list = plays.List({2, 0});
    const QAbstractItemModel& model = *list->model();
    QCOMPARE(model.columnCount(), 6);
    const QStringList headings{"Index", "Word", "Subword", "Score", "Equity", "At"};
    const QList<int> widths{0, 84, 60, 50, 45, 30};
    for (int column = 0; column < 6; ++column) {
      QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), headings[column]);
      QCOMPARE(list->ColumnWidth(column), widths[column]);
      const auto align = Qt::Alignment(model.index(0, column).data(Qt::TextAlignmentRole).toInt());
      QCOMPARE(align & Qt::AlignHorizontal_Mask, column == 0 || column == 3 || column == 4 ? Qt::AlignRight : Qt::AlignLeft);
    }
    // The slot of each play, its word with the blanks' letters, its cross words, its score, and
    // without leave values the score again as its equity.
    QCOMPARE(Column(*list, 0), (QStringList{"2", "0"}));
    QCOMPARE(Column(*list, 1), (QStringList{"zoo", "quiz (i)"}));
    QCOMPARE(Column(*list, 2), (QStringList{"", "qi"}));
    QCOMPARE(Column(*list, 3), (QStringList{"100", "22"}));
    QCOMPARE(Column(*list, 4), (QStringList{"100.0", "22.0"}));
    // Where it goes: row number then column letter across, the other way round down.
    QCOMPARE(Column(*list, 5), (QStringList{"1O", "H8"}));
    QCOMPARE(plays.List({1})->ItemText(0, 5), QString("A15"));
    QCOMPARE(list->ItemText(2, 1), QString());  // outside the list
    // The cross words are always in the Subword cell's tip, however wide the column; an empty
    // one has none.
    QCOMPARE(model.index(1, 2).data(Qt::ToolTipRole).toString(), QString("qi"));
    QVERIFY(model.index(0, 2).data(Qt::ToolTipRole).isNull());
  }

  void sortOrder_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("scores descending by value, not as text") << 3 << false << QStringList{"zoo", "quiz (i)", "ax"};
    QTest::newRow("scores ascending by value") << 3 << true << QStringList{"ax", "quiz (i)", "zoo"};
    QTest::newRow("words ascending") << 1 << true << QStringList{"ax", "quiz (i)", "zoo"};
    QTest::newRow("cross words ascending, none first") << 2 << true << QStringList{"zoo", "quiz (i)", "ax"};
    QTest::newRow("cross words descending, none last") << 2 << false << QStringList{"ax", "quiz (i)", "zoo"};
    QTest::newRow("store slots descending") << 0 << false << QStringList{"zoo", "ax", "quiz (i)"};
  }
  void sortOrder() {
    QFETCH(int, column);
    QFETCH(bool, ascending);
    QFETCH(QStringList, words);
    Plays plays;
    auto list = plays.List();
    list->sortByColumn(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    QCOMPARE(Column(*list, 1), words);
  }

  // Plays of equal value keep the order they had, either way, so the user can sort by word and
  // then by score to read each score's words in order.
  void equalValuesKeepTheirOrder() {
    WordList words;
    PlayStore store{words};
    for (const char* word : {"ta", "zo", "at", "xu", "ax"}) store.Add(MakePlay(word, "", word[1] == 'o' ? 5 : 2));
    ResultListView list;
    list.SetPlays(store, {0, 1, 2, 3, 4});
    list.sortByColumn(3, Qt::DescendingOrder);
    QCOMPARE(Column(list, 1), (QStringList{"zo", "ta", "at", "xu", "ax"}));
    list.sortByColumn(1, Qt::AscendingOrder);
    list.sortByColumn(3, Qt::AscendingOrder);
    QCOMPARE(Column(list, 1), (QStringList{"at", "ax", "ta", "xu", "zo"}));
    list.sortByColumn(3, Qt::DescendingOrder);
    QCOMPARE(Column(list, 1), (QStringList{"zo", "at", "ax", "ta", "xu"}));
  }

  // The Equity column: the score plus the value of what the play keeps of the rack, one decimal,
  // sorted by what it shows.
  void equity_data() {
    QTest::addColumn<QString>("values");
    QTest::addColumn<QStringList>("equities");      // of the plays in slots 0 to 2
    QTest::addColumn<QStringList>("byEquity");      // their words, equity descending

    // Rack "qsa": "qa" plays the q and a and keeps s; "as" keeps q; "sq" (no word, but a play all
    // the same) keeps the a.
    QTest::newRow("a kept s outweighs the points of a play keeping q")
        << "words 0000000000000000\ns 7.5\nq -8.2\na 0.5\nend 3\n" << QStringList{"27.5", "11.8", "20.5"}
        << QStringList{"qa", "sq", "as"};
    QTest::newRow("equities alike to one decimal keep the order they had")
        << "words 0000000000000000\ns 0.04\nq 0.01\na 0.02\nend 3\n" << QStringList{"20.0", "20.0", "20.0"}
        << QStringList{"qa", "as", "sq"};
    QTest::newRow("no values: the score") << "" << QStringList{"20.0", "20.0", "20.0"}
        << QStringList{"qa", "as", "sq"};
  }
  void equity() {
    QFETCH(QString, values);
    QFETCH(QStringList, equities);
    QFETCH(QStringList, byEquity);
    std::optional<LeaveValues> leaves;
    if (!values.isEmpty()) {
      leaves.emplace();
      QVERIFY(leaves->Parse(values.toStdString(), nullptr));
    }
    WordList words;
    PlayStore store{words};
    for (const std::string word : {"qa", "as", "sq"}) {
      Play play = MakePlay(word, "", 20);
      play.tilesUsed = 2;
      play.placed = {word[0], word[1]};
      store.Add(play);
    }
    ResultListView list;
    list.SetPlays(store, {0, 1, 2}, "qsa", leaves ? &*leaves : nullptr);
    QCOMPARE(Column(list, 4), equities);
    list.sortByColumn(4, Qt::DescendingOrder);
    QCOMPARE(Column(list, 1), byEquity);
  }

  // Clicking a heading tells which column the user sorted by, so that the next fill of the list
  // can rank its plays the same way.
  void headingClickTellsTheSortChosen() {
    Plays plays;
    auto list = plays.List();
    QVERIFY(Show(*list));
    QSignalSpy chosen(list.get(), &ResultListView::sortChosen);
    list->sortByColumn(3, Qt::DescendingOrder);  // the program's own sort is no choice
    ClickHeading(*list, 4);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 4);
  }

  void textComparisonIsCaseSensitive() {
    WordList words;
    PlayStore store{words};
    store.Add(MakePlay("ab", "Ab", 1));
    store.Add(MakePlay("ab", "ab", 1));
    ResultListView list;
    list.SetPlays(store, {0, 1});
    list.sortByColumn(2, Qt::AscendingOrder);
    const QStringList ascending = Column(list, 2);
    list.sortByColumn(2, Qt::DescendingOrder);
    QCOMPARE(Column(list, 2), (QStringList{ascending[1], ascending[0]}));
  }

  void headingClicks_data() {
    QTest::addColumn<int>("sortedColumn");  // by a sort before the clicks, -1 for none
    QTest::addColumn<bool>("sortedAscending");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QString>("topText");

    // Scores are sorted best first on a first click, text A first.
    QTest::newRow("first click on a score sorts best first") << -1 << true << QList<int>{3} << 3 << false << "100";
    QTest::newRow("second click on it sorts worst first") << -1 << true << QList<int>{3, 3} << 3 << true << "9";
    QTest::newRow("third click on it sorts best first again") << -1 << true << QList<int>{3, 3, 3} << 3 << false << "100";
    QTest::newRow("another heading after an ascending sort sorts ascending")
        << -1 << true << QList<int>{3, 1} << 1 << true << "ax";
    QTest::newRow("another heading after a descending sort sorts ascending")
        << -1 << true << QList<int>{3, 3, 1} << 1 << true << "ax";
    QTest::newRow("click after the program's descending sort sorts ascending")
        << 3 << false << QList<int>{3} << 3 << true << "9";
    QTest::newRow("click after an ascending sort sorts descending") << 1 << true << QList<int>{1} << 1 << false << "zoo";
  }
  void headingClicks() {
    QFETCH(int, sortedColumn);
    QFETCH(bool, sortedAscending);
    QFETCH(QList<int>, clicks);
    QFETCH(int, column);
    QFETCH(bool, ascending);
    QFETCH(QString, topText);

    Plays plays;
    auto list = plays.List();
    QVERIFY(Show(*list));
    if (sortedColumn >= 0) list->sortByColumn(sortedColumn, sortedAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    for (int clicked : clicks) ClickHeading(*list, clicked);

    QCOMPARE(list->SortColumn(), column);
    QCOMPARE(list->SortAscending(), ascending);
    QCOMPARE(list->ItemText(0, column), topText);
  }

  // The sort indicator is drawn on the sorted heading alone, differently for each order, and
  // leaves its heading's text whole at the width the list gives a heading.
  void theSortIndicatorMarksTheSortedHeadingOnly() {
    Plays plays;
    auto list = plays.List();
    QVERIFY(Show(*list));
    QCOMPARE(list->SortColumn(), -1);
    const QImage wordBefore = Section(*list, 1), subwordBefore = Section(*list, 2);

    list->sortByColumn(1, Qt::AscendingOrder);
    const QImage wordAscending = Section(*list, 1);
    QCOMPARE(Section(*list, 2), subwordBefore);
    list->sortByColumn(1, Qt::DescendingOrder);
    const QImage wordDescending = Section(*list, 1);
    QCOMPARE(Section(*list, 2), subwordBefore);
    QVERIFY(wordAscending != wordBefore);
    QVERIFY(wordDescending != wordBefore);
    QVERIFY(wordAscending != wordDescending);

    for (int column = 1; column < 5; ++column)
      QVERIFY(test::HeadingShowsWhole(*list->horizontalHeader(), column, list->HeadingWidth(column)));
  }

  void selectRowSelectsAndFocusesOneRow() {
    Plays plays;
    auto list = plays.List();
    QSignalSpy changed(list.get(), &ResultListView::itemChanged);
    QCOMPARE(list->FirstSelectedRow(), -1);
    QVERIFY(!list->SelectedSlot().has_value());

    list->SelectRow(1);
    QCOMPARE(list->FirstSelectedRow(), 1);
    QCOMPARE(list->currentIndex().row(), 1);
    QCOMPARE(changed.count(), 1);

    list->SelectRow(2);
    QCOMPARE(list->FirstSelectedRow(), 2);
    QCOMPARE(list->currentIndex().row(), 2);
    QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(changed.count(), 2);

    list->SelectRow(3);  // outside the list
    QCOMPARE(list->FirstSelectedRow(), 2);
    QCOMPARE(changed.count(), 2);
  }

  void userSelectionEmitsItemChanged() {
    Plays plays;
    auto list = plays.List();
    QVERIFY(Show(*list));
    QSignalSpy changed(list.get(), &ResultListView::itemChanged);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellCentre(*list, 0, 1));
    QCOMPARE(list->FirstSelectedRow(), 0);
    QCOMPARE(changed.count(), 1);

    QTest::keyClick(list.get(), Qt::Key_Down);
    QCOMPARE(list->FirstSelectedRow(), 1);
    QCOMPARE(changed.count(), 2);

    // Home and End go to the first and last play, with Ctrl or without.
    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      int row;
    } keys[] = {{Qt::Key_End, {}, 2}, {Qt::Key_Home, {}, 0}, {Qt::Key_End, Qt::ControlModifier, 2},
                {Qt::Key_Home, Qt::ControlModifier, 0}};
    for (const auto& k : keys) {
      QTest::keyClick(list.get(), k.key, k.modifiers);
      QCOMPARE(list->FirstSelectedRow(), k.row);
    }
  }

  // The selected row's store slot comes from the play it shows, wherever sorting has moved it.
  void sortKeepsTheSelectedPlayWithoutItemChanged() {
    Plays plays;
    auto list = plays.List();
    list->SelectRow(0);
    QSignalSpy changed(list.get(), &ResultListView::itemChanged);

    list->sortByColumn(3, Qt::DescendingOrder);  // 100, 22, 9: the selected play worth 22 moves to row 1
    QCOMPARE(list->FirstSelectedRow(), 1);
    QCOMPARE(list->ItemText(1, 1), "quiz (i)");
    QCOMPARE(list->currentIndex().row(), 1);
    QCOMPARE(list->SelectedSlot().value_or(-1), 0);
    QCOMPARE(changed.count(), 0);
  }

  void refillingDropsTheSelection() {
    Plays plays;
    auto list = plays.List();
    list->SelectRow(1);
    QSignalSpy changed(list.get(), &ResultListView::itemChanged);

    list->SetPlays(plays.store, {2});
    QCOMPARE(list->FirstSelectedRow(), -1);
    QCOMPARE(changed.count(), 1);
    list->Clear();  // nothing was selected: nothing changed
    QCOMPARE(list->ItemCount(), 0);
    QCOMPARE(changed.count(), 1);
  }

  void infoTip_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("tip");
    QTest::newRow("a cut-off text shows in a tip") << 30 << true;
    QTest::newRow("a text that fits shows no tip") << 200 << false;
  }
  void infoTip() {
    QFETCH(int, width);
    QFETCH(bool, tip);
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());

    Plays plays;
    auto list = plays.List();
    list->SetColumnWidth(1, width);
    QVERIFY(Show(*list));
    const QPoint at = CellCentre(*list, 0, 1);
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->viewport(), &help);

    QCOMPARE(QToolTip::isVisible(), tip);
    if (tip) QCOMPARE(QToolTip::text(), "quiz (i)");
  }

  void rightClickRequestsContextMenuAtScreenPosition() {
    Plays plays;
    auto list = plays.List();
    QVERIFY(Show(*list));
    QSignalSpy requested(list.get(), &ResultListView::contextMenuRequested);

    const QPoint at = CellCentre(*list, 1, 1);
    const QPoint global = list->viewport()->mapToGlobal(at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, global);
    QCoreApplication::sendEvent(list->viewport(), &menu);

    QCOMPARE(requested.count(), 1);
    QCOMPARE(requested.at(0).at(0).toPoint(), global);
  }
};

}  // namespace tw

QTEST_MAIN(tw::ResultListTest)
#include "result_list_test.moc"
