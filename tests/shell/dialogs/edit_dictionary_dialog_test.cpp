// The Edit Dictionary dialog driven as a user drives it, on a two-word list in a file of its own.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "dictionary/word_list.h"
#include "fake_services.h"
#include "pixels.h"
#include "shell/buttons.h"
#include "shell/dialogs/edit_dictionary_dialog.h"
#include "shell/settings.h"

namespace tw {
namespace {

// The two-word list that init writes before every test; tests compare the file against it to show
// that nothing was written.
const char kWordList[] = "cat\ndog\n";
// The one message expected from the services when a chosen file fails to load and the list in use
// stays.
const QString kCantRead = "Can't read dictionary";

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates first so that a shorter text fully replaces a longer one left earlier; true only when
// every byte was written.
bool WriteFile(const QString& path, const QByteArray& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

using test::CountPixels;

}  // namespace

// Each test starts from init's fresh list file, word list, services and settings store, and builds
// its dialog through Open; the dialog refers to those three objects, so cleanup must destroy it
// before the next init replaces them.
class EditDictionaryDialogTest : public QObject {
  Q_OBJECT

 private:
  // One temporary folder serves the whole class, so files written in one test remain for the next;
  // this is why init rewrites the list and deletes the settings file.
  QTemporaryDir dir_;
  QString listPath_;
  std::unique_ptr<WordList> dictionary_;
  std::unique_ptr<test::FakeServices> services_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<EditDictionaryDialog> dialog_;

  // Replaces any earlier dialog, so a test may open several in turn; activation is waited for
  // because focus checks such as the one in enterActsOnTheFocusedField need an active window, yet
  // a failure only warns.
  EditDictionaryDialog& Open() {
    dialog_ = std::make_unique<EditDictionaryDialog>(*dictionary_, *services_, *settings_);
    dialog_->show();
    dialog_->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog_.get())) qWarning("the dialog did not become active");
    return *dialog_;
  }

  // A step is "search", "add" or "remove" and the text to type, which may be empty.
  void Run(const QString& step) {
    // Splits at the first space only: "add abc 1" would type "abc 1", and a bare verb such as
    // "search" types an empty text, which the empty-fields row relies on.
    const QString verb = step.section(' ', 0, 0);
    const QString word = step.section(' ', 1);
    if (verb == "search") Act(dialog_->SearchField(), dialog_->SearchButton(), word);
    else if (verb == "add") Act(dialog_->AddField(), dialog_->AddButton(), word);
    else if (verb == "remove") Act(dialog_->RemoveField(), dialog_->RemoveButton(), word);
    else QFAIL(qPrintable("unknown step " + step));
  }

  // Sets the text directly rather than by keystrokes; typing itself is driven with
  // QTest::keyClicks in the typing test.
  static void Act(QLineEdit& field, QAbstractButton& button, const QString& word) {
    field.setText(word);
    button.click();
  }

  // Empty when no message shows.
  QString Message() const { return dialog_->MessageLabel().isHidden() ? QString() : dialog_->MessageLabel().text(); }

  // Keeps the vector's order, so a comparison also checks the order in which the list reports its
  // pending words.
  QStringList Pending(const std::vector<std::string>& list) const {
    QStringList texts;
    for (const std::string& word : list) texts << QString::fromStdString(word);
    return texts;
  }

  // "pending" when Save and Abort are enabled and the file cannot be changed, "none" for the
  // reverse; any other mix is a fault and is spelled out.
  QString ButtonState() const {
    const bool save = dialog_->SaveButton().isEnabled();
    const bool abort = dialog_->AbortButton().isEnabled();
    const bool change = dialog_->ChangeFileButton().isEnabled();
    // Save and Abort move together, and Change File is their opposite: a new file can be chosen
    // only while nothing is staged.
    if (save && abort && !change) return "pending";
    if (!save && !abort && change) return "none";
    return QString("save %1, abort %2, change file %3").arg(save).arg(abort).arg(change);
  }

 private slots:
  void init() {
    // Every path below lies in this folder, so the test stops if it could not be made.
    QVERIFY(dir_.isValid());
    listPath_ = dir_.filePath("list.dic");
    QVERIFY(WriteFile(listPath_, kWordList));
    // Deleted so that each test's settings start with nothing stored, which
    // aFileThatIsNoWordListIsRefusedAndTheListStays and the cancelled file-change row check.
    QFile::remove(dir_.filePath("settings.ini"));
    dictionary_ = std::make_unique<WordList>();
    // Loaded from the file just written, so the list's file name is listPath_, which the dialog
    // shows and Save writes back to.
    QVERIFY(dictionary_->LoadFrom(listPath_.toStdString()));
    services_ = std::make_unique<test::FakeServices>();
    settings_ = std::make_unique<SettingsStore>(dir_.filePath("settings.ini"));
  }
  // Destroys the dialog while the objects it refers to still exist; the next init then replaces
  // them.
  void cleanup() { dialog_.reset(); }

  void opensOnTheListInUseWithNothingPending() {
    auto& dialog = Open();
    QCOMPARE(dialog.windowTitle(), QString("Edit Dictionary"));
    QCOMPARE(dialog.FileNameField().text(), listPath_);
    QVERIFY(dialog.FileNameField().isReadOnly());
    QVERIFY(dialog.MessageLabel().isHidden());
    QCOMPARE(ButtonState(), QString("none"));
    // The bitmap buttons are exactly one image of their strips.
    QCOMPARE(dialog.SearchButton().size(), QSize(66, 21));
    QCOMPARE(dialog.ChangeFileButton().size(), QSize(23, 21));
  }

  void theFileNameIsFollowedByHowTheListTakesCase_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("note");
    // An all-lowercase list gets no note; a list of capitals is read as lowercase, while a single
    // capitalised entry among lowercase ones is counted as unplayable.
    QTest::newRow("lower case") << QByteArray("cat\ndog\n") << QString();
    QTest::newRow("capitals") << QByteArray("CAT\nDOG\n")
                              << QString("Written in capital letters: its words are read as lower case.");
    QTest::newRow("one in capitals") << QByteArray("cat\nDog\n")
                                     << QString("1 entry holds capital letters and will never be played.");
  }
  void theFileNameIsFollowedByHowTheListTakesCase() {
    QFETCH(QByteArray, list);
    QFETCH(QString, note);
    // init already loaded the two-word list, so the new text is written and loaded again before
    // the dialog opens.
    QVERIFY(WriteFile(listPath_, list));
    QVERIFY(dictionary_->LoadFrom(listPath_.toStdString()));
    QCOMPARE(Open().CaseNoteLabel().text(), note);
  }

  void stagingFollowsThePendingLists_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<QStringList>("additions");
    QTest::addColumn<QStringList>("removals");
    // Each row runs its steps in order and checks only the state after the last one: the last
    // message, the buttons, and both pending lists.
    QTest::newRow("adding a listed word changes nothing")
        << QStringList{"add cat"} << "THE WORD <cat> ALREADY EXIST" << false << QStringList{} << QStringList{};
    QTest::newRow("a staged addition is found by search")
        << QStringList{"add emu", "search emu"} << "THE WORD <emu> FOUND" << true << QStringList{"emu"}
        << QStringList{};
    QTest::newRow("adding a staged word again") << QStringList{"add emu", "add emu"} << "THE WORD <emu> ALREADY EXIST"
                                                << true << QStringList{"emu"} << QStringList{};
    QTest::newRow("removing an unlisted word changes nothing")
        << QStringList{"remove emu"} << "THE WORD <emu> NOT FOUND" << false << QStringList{} << QStringList{};
    QTest::newRow("a staged removal hides the word from search")
        << QStringList{"remove dog", "search dog"} << "THE WORD <dog> NOT FOUND" << true << QStringList{}
        << QStringList{"dog"};
    QTest::newRow("removing a word twice stages it once")
        << QStringList{"remove dog", "remove dog"} << "THE WORD <dog> NOT FOUND" << true << QStringList{}
        << QStringList{"dog"};
    // The removal is withdrawn rather than an addition staged, so both pending lists end empty,
    // yet Save and Abort stay enabled.
    QTest::newRow("adding a removed word takes the removal back")
        << QStringList{"remove dog", "add dog", "search dog"} << "THE WORD <dog> FOUND" << true << QStringList{}
        << QStringList{};
    // As above, the answer is DELETED and both pending lists end empty, but the buttons stay in
    // the pending state.
    QTest::newRow("removing an added word takes the addition back")
        << QStringList{"add emu", "remove emu"} << "THE WORD <emu> DELETED" << true << QStringList{} << QStringList{};
    // Capitals given through setText are lowered before staging and searching: EMU is staged as
    // emu, and CAT is answered as cat.
    QTest::newRow("capitals set by the program are lowercased")
        << QStringList{"add EMU", "search CAT"} << "THE WORD <cat> FOUND" << true << QStringList{"emu"}
        << QStringList{};
    // Each field is left empty and its button pressed; no message shows and nothing is staged.
    QTest::newRow("empty fields do nothing")
        << QStringList{"search", "add", "remove"} << QString() << false << QStringList{} << QStringList{};
    // What the list cannot hold is refused, and said in the dialog's own words.
    QTest::newRow("an addition with digits") << QStringList{"add abc123"} << "<abc123> IS NOT A WORD: A-Z ONLY"
                                             << false << QStringList{} << QStringList{};
    QTest::newRow("an addition with an accent") << QStringList{"add café"} << "<café> IS NOT A WORD: A-Z ONLY"
                                                << false << QStringList{} << QStringList{};
    // One letter is below the two-letter minimum; the next row has 16 letters, one above the
    // 15-letter maximum.
    QTest::newRow("a one-letter addition")
        << QStringList{"add x"} << "TOO SHORT: 2 LETTERS AT LEAST" << false << QStringList{}
        << QStringList{};
    QTest::newRow("an addition of 16 letters")
        << QStringList{"add abcdefghijklmnop"} << "TOO LONG: 15 LETTERS AT MOST" << false << QStringList{}
        << QStringList{};
    // The refused e-mu leaves the earlier emu staged and the buttons pending.
    QTest::newRow("a refusal leaves staged edits pending")
        << QStringList{"add emu", "add e-mu"} << "<e-mu> IS NOT A WORD: A-Z ONLY" << true << QStringList{"emu"}
        << QStringList{};
    // Searching or removing 16 letters is not cut to 15 and answered for another word.
    QTest::newRow("a search of 16 letters")
        << QStringList{"search abcdefghijklmnop"} << "TOO LONG: 15 LETTERS AT MOST" << false
        << QStringList{} << QStringList{};
    // 16 letters, so the answer is TOO LONG rather than NOT FOUND.
    QTest::newRow("a removal of 16 letters")
        << QStringList{"remove catsabcdefghijkl"} << "TOO LONG: 15 LETTERS AT MOST" << false
        << QStringList{} << QStringList{};
  }
  void stagingFollowsThePendingLists() {
    QFETCH(QStringList, steps);
    QFETCH(QString, message);
    QFETCH(bool, pending);
    QFETCH(QStringList, additions);
    QFETCH(QStringList, removals);
    Open();
    // Every step goes through Act, so the message read afterwards is the one left by the last
    // step.
    for (const QString& step : steps) Run(step);
    QCOMPARE(Message(), message);
    QCOMPARE(ButtonState(), QString(pending ? "pending" : "none"));
    QCOMPARE(Pending(dictionary_->PendingAdditions()), additions);
    QCOMPARE(Pending(dictionary_->PendingRemovals()), removals);
    // Nothing reaches the list itself before Save.
    QCOMPARE(dictionary_->Total(), 2);
    QCOMPARE(ReadFile(listPath_), QByteArray(kWordList));
  }

  void typingLowercasesAndHidesTheMessage_data() {
    QTest::addColumn<int>("field");
    // The index picks from the fields array built in the test, in this order.
    QTest::newRow("search field") << 0;
    QTest::newRow("add field") << 1;
    QTest::newRow("remove field") << 2;
  }
  void typingLowercasesAndHidesTheMessage() {
    QFETCH(int, field);
    auto& dialog = Open();
    QLineEdit* fields[] = {&dialog.SearchField(), &dialog.AddField(), &dialog.RemoveField()};
    // The search puts a message up, so the typing below can be seen to hide it.
    Run("search cat");
    QVERIFY(!dialog.MessageLabel().isHidden());
    // The search field already holds "cat" and the others are empty, so typed text is checked as
    // appended to whatever was there.
    const QString before = fields[field]->text();
    // Typed capitals arrive lowercased: "Emu" becomes "emu".
    QTest::keyClicks(fields[field], "Emu");
    QCOMPARE(fields[field]->text(), before + "emu");
    QVERIFY(dialog.MessageLabel().isHidden());
    // Nothing typed is cut off: an overlong text is refused with a message instead.
    QTest::keyClicks(fields[field], "ABCDEFGHIJKLMNOP");
    // All 16 more letters are kept, so the field ends far past 15 letters.
    QCOMPARE(fields[field]->text(), before + "emuabcdefghijklmnop");
  }

  void everyMessageFitsItsLabel() {
    // At the program's own 8-point font (see App), with the longest words.
    const QFont before = QApplication::font();
    QFont font = before;
    font.setPointSize(8);
    QApplication::setFont(font);
    // The guard restores the font even when a QVERIFY2 below returns early.
    const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
    auto& dialog = Open();
    const QLabel& label = dialog.MessageLabel();
    // One step for each kind of answer with the widest words: 13 letters plus a digit refused as
    // no word, too short, too long, then a 15-letter word added, already there, found and deleted.
    for (const char* step : {"add abcdefghijklm1", "add x", "add abcdefghijklmnop", "add abcdefghijklmno",
                                "add abcdefghijklmno", "search abcdefghijklmno", "remove abcdefghijklmno"}) {
      Run(step);
      // The drawn width of the text in the label's own font is compared with the room inside its
      // frame and margins.
      const int width = label.fontMetrics().horizontalAdvance(label.text());
      QVERIFY2(width <= label.contentsRect().width(),
               qPrintable(QString("%1: %2 pixels in %3").arg(label.text()).arg(width).arg(label.contentsRect().width())));
    }
  }

  void enterActsOnTheFocusedField_data() {
    QTest::addColumn<int>("focus");
    QTest::addColumn<QString>("message");
    // All three texts are set before focusing, so only the focused widget decides the answer;
    // focus 1, for example, stages emu and answers ADDED.
    QTest::newRow("search field searches") << 0 << "THE WORD <cat> FOUND";
    QTest::newRow("add field adds") << 1 << "THE WORD <emu> ADDED";
    QTest::newRow("remove field removes") << 2 << "THE WORD <dog> DELETED";
    // Return in the read-only name field or on a button answers nothing, and in every row the
    // dialog stays open.
    QTest::newRow("file name field does nothing") << 3 << QString();
    QTest::newRow("search button does nothing") << 4 << QString();
  }
  void enterActsOnTheFocusedField() {
    QFETCH(int, focus);
    QFETCH(QString, message);
    auto& dialog = Open();
    dialog.SearchField().setText("cat");
    dialog.AddField().setText("emu");
    dialog.RemoveField().setText("dog");
    QWidget* targets[] = {&dialog.SearchField(), &dialog.AddField(), &dialog.RemoveField(), &dialog.FileNameField(),
                          &dialog.SearchButton()};
    targets[focus]->setFocus();
    // Focus is held only in an active window, which Open waited for.
    QVERIFY(targets[focus]->hasFocus());
    QTest::keyClick(targets[focus], Qt::Key_Return);
    QCOMPARE(Message(), message);
    QVERIFY(dialog.isVisible());
  }

  // The answers look as Check Word's do: white on dark green for yes, on dark red for no.
  void answersAreGreenForYesAndRedForNo_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QColor>("colour");
    // Both colours are exact RGB values, compared pixel for pixel below.
    const QColor green(0, 110, 0);
    const QColor red(150, 0, 0);
    QTest::newRow("found") << QStringList{"search cat"} << green;
    QTest::newRow("not found") << QStringList{"search emu"} << red;
    QTest::newRow("added") << QStringList{"add emu"} << green;
    QTest::newRow("already there") << QStringList{"add cat"} << red;
    QTest::newRow("deleted") << QStringList{"remove dog"} << green;
    QTest::newRow("nothing to delete") << QStringList{"remove emu"} << red;
    QTest::newRow("no word") << QStringList{"add x"} << red;
    // The colour follows the latest answer: a red no is replaced by a green yes.
    QTest::newRow("found after no") << QStringList{"search emu", "search cat"} << green;
  }
  void answersAreGreenForYesAndRedForNo() {
    QFETCH(QStringList, steps);
    QFETCH(QColor, colour);
    auto& dialog = Open();
    for (const QString& step : steps) Run(step);
    // The rendered label is sampled at (1,1), inside its background, and must also hold white
    // pixels, which only the text can give.
    const QImage picture = dialog.MessageLabel().grab().toImage();
    QCOMPARE(picture.pixelColor(1, 1), colour);
    QVERIFY(CountPixels(picture, Qt::white) > 0);
  }

  void saveWritesTheEditedList_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("file");
    // The written file comes out in alphabetical order: emu follows cat, and dog's removal leaves
    // two lines.
    QTest::newRow("an addition and a removal") << QStringList{"add emu", "remove dog"} << QByteArray("cat\nemu\n");
    QTest::newRow("a removal taken back leaves the words")
        << QStringList{"remove dog", "add dog"} << QByteArray(kWordList);
    // The refused x is never staged, so only ant is added, placed first in alphabetical order.
    QTest::newRow("a word the list cannot hold is not written")
        << QStringList{"add x", "add ant"} << QByteArray("ant\ncat\ndog\n");
  }
  void saveWritesTheEditedList() {
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, file);
    auto& dialog = Open();
    for (const QString& step : steps) Run(step);
    dialog.SaveButton().click();
    QCOMPARE(ReadFile(listPath_), file);
    // One word per line, so the newline count is the number of words the list holds after Save: 2
    // for "cat\nemu\n".
    QCOMPARE(dictionary_->Total(), static_cast<int>(file.count('\n')));
    // Save applies the staged edits and empties both pending lists.
    QVERIFY(dictionary_->PendingAdditions().empty() && dictionary_->PendingRemovals().empty());
    QCOMPARE(ButtonState(), QString("none"));
    QVERIFY(dialog.MessageLabel().isHidden());
  }

  void aSaveThatCannotWriteSaysSoAndKeepsTheFile() {
    auto& dialog = Open();
    Run("add emu");
    // The list's file now lies in a folder that is gone, so nothing can be written there.
    dictionary_->SetFileName(dir_.filePath("gone/list.dic").toStdString());
    dialog.SaveButton().click();
    // The failure is reported once through the services, with the reason after the fixed opening.
    QCOMPARE(services_->messages.size(), 1);
    QVERIFY2(services_->messages.front().startsWith("The word list could not be saved: "),
             qPrintable(services_->messages.front()));
    QVERIFY(dictionary_->Lookup("emu"));  // applied to the list in use all the same
    // The original file keeps its two words, since Save went to the other path.
    QCOMPARE(ReadFile(listPath_), QByteArray(kWordList));
  }

  void aSaveAsksBeforeDroppingLinesThatAreNotWords() {
    // Two of the four lines are not words: one starts with '#', the other holds spaces and a
    // colon.
    QVERIFY(WriteFile(listPath_, "cat\n# my own words\ndog\nto do: more\n"));
    QVERIFY(dictionary_->LoadFrom(listPath_.toStdString()));
    auto& dialog = Open();
    Run("add emu");
    // The fake answers the confirmation from this list; false stands for No.
    services_->confirmAnswers = {false};
    dialog.SaveButton().click();
    QCOMPARE(services_->questions.size(), 1);
    QVERIFY2(services_->questions.front().contains("has 2 lines that are not words"), qPrintable(services_->questions.front()));
    // No keeps the file and the staged edit.
    QCOMPARE(ReadFile(listPath_), QByteArray("cat\n# my own words\ndog\nto do: more\n"));
    QCOMPARE(ButtonState(), QString("pending"));
    QCOMPARE(Pending(dictionary_->PendingAdditions()), QStringList{"emu"});

    // Yes rewrites the file with words only, in alphabetical order, emu included.
    services_->confirmAnswers = {true};
    dialog.SaveButton().click();
    QCOMPARE(ReadFile(listPath_), QByteArray("cat\ndog\nemu\n"));
    QCOMPARE(ButtonState(), QString("none"));
    // The file holds words alone now: the next save asks nothing.
    Run("remove emu");
    dialog.SaveButton().click();
    // Two questions in all, one for each earlier save; this save added none.
    QCOMPARE(services_->questions.size(), 2);
    QCOMPARE(ReadFile(listPath_), QByteArray(kWordList));
  }

  void abortDiscardsTheStagedEdits() {
    auto& dialog = Open();
    Run("add emu");
    Run("remove dog");
    // Abort empties both staged lists and hides the last answer.
    dialog.AbortButton().click();
    QCOMPARE(ButtonState(), QString("none"));
    QVERIFY(dialog.MessageLabel().isHidden());
    // Searches after Abort answer from the loaded list alone: emu is gone and dog is back.
    Run("search emu");
    QCOMPARE(Message(), QString("THE WORD <emu> NOT FOUND"));
    Run("search dog");
    QCOMPARE(Message(), QString("THE WORD <dog> FOUND"));
    QCOMPARE(ReadFile(listPath_), QByteArray(kWordList));
  }

  // Leaving with edits staged and not saved asks: save them, discard them, or go back.
  void leavingWithStagedEditsAsksWhatBecomesOfThem() {
    Open();
    Run("add emu");
    Run("remove dog");
    // Each answer is an index into the buttons recorded in askedAnswers: 0 is Save, 1 Discard, 2
    // Go back.
    services_->askAnswers = {2};  // go back
    dialog_->DoneButton().click();
    QVERIFY(dialog_->isVisible());
    QCOMPARE(services_->askedAnswers, (QList<QStringList>{{"Save", "Discard", "Go back"}}));
    // The question counts each kind of edit, here 1 word added and 1 word removed.
    QCOMPARE(services_->questions.front(),
             QString("The word list has changes that are not saved: 1 word added and 1 word removed.\n\n"
                     "Save them to the word list file?"));
    QCOMPARE(ButtonState(), QString("pending"));

    services_->askAnswers = {1};  // discard, through the close box this time
    // Closing the window asks the same question as Done.
    dialog_->close();
    QVERIFY(!dialog_->isVisible());
    // Discard drops the staged edits and writes nothing.
    QVERIFY(!dictionary_->HasPendingEdits());
    QCOMPARE(ReadFile(listPath_), QByteArray(kWordList));

    // A new dialog on the same list, whose staged lists are now empty.
    Open();
    Run("add emu");
    services_->askAnswers = {0};  // save
    dialog_->DoneButton().click();
    QVERIFY(!dialog_->isVisible());
    // Saving on leaving writes the file just as the Save button does.
    QCOMPARE(ReadFile(listPath_), QByteArray("cat\ndog\nemu\n"));

    Open();
    Run("search emu");
    dialog_->DoneButton().click();  // nothing staged: nothing asked
    QVERIFY(!dialog_->isVisible());
    // Three questions in all, for go back, discard and save; the last Done asked none.
    QCOMPARE(services_->questions.size(), 3);
  }

  void changingTheFileLoadsAndRecordsIt_data() {
    QTest::addColumn<QString>("chosen");  // empty: the file dialog is cancelled
    QTest::addColumn<QString>("inUse");
    QTest::addColumn<QString>("listedWord");
    // Names are relative to the test folder and joined to it below; a path that is already
    // absolute is kept as it is.
    QTest::newRow("a readable file") << "other.dic" << "other.dic" << "emu";
    // A file that does not exist loads the list beside the program instead, with no message, and
    // that list's path becomes the one in use and recorded.
    QTest::newRow("a missing file gives the list beside the program")
        << "missing.dic" << QString::fromStdString(WordList::DefaultPath()) << "quixotic";
    // Cancelling keeps list.dic in use and records nothing.
    QTest::newRow("cancelled") << QString() << "list.dic" << "cat";
  }
  void changingTheFileLoadsAndRecordsIt() {
    QFETCH(QString, chosen);
    QFETCH(QString, inUse);
    QFETCH(QString, listedWord);
    // other.dic holds emu and gnu, so finding emu shows the chosen file was loaded.
    QVERIFY(WriteFile(dir_.filePath("other.dic"), "emu\ngnu\n"));
    if (!chosen.isEmpty()) chosen = dir_.filePath(chosen);
    if (QDir::isRelativePath(inUse)) inUse = dir_.filePath(inUse);
    // The fake gives this as the file dialog's answer; an empty string stands for Cancel.
    services_->fileAnswers.push_back(chosen);
    auto& dialog = Open();
    dialog.ChangeFileButton().click();

    // The list beside the program is "dictionary.dat": it must be choosable too.
    QCOMPARE(services_->nameFilters, QStringList{"Dictionary Files (*.dic *.dat);;All files (*)"});
    QCOMPARE(services_->folders, QStringList{dir_.path()});  // where the list in use lies
    QVERIFY(services_->messages.isEmpty());
    QCOMPARE(QString::fromStdString(dictionary_->FileName()), inUse);
    QCOMPARE(dialog.FileNameField().text(), inUse);
    QVERIFY(dictionary_->Lookup(listedWord.toStdString()));
    const bool changed = !chosen.isEmpty();
    // FileChanged and NewFileName report a change whenever a file was chosen, including the
    // missing one that fell back.
    QCOMPARE(dialog.FileChanged(), changed);
    QCOMPARE(dialog.NewFileName(), changed ? inUse : QString());
    // The setting is written only on a change; init deleted the settings file, so after a cancel
    // nothing is stored.
    QCOMPARE(settings_->Read().dictionarySource, changed ? inUse : QString());
  }

  void aFailedLoadIsReportedAndNotRecorded() {
    if (QFile::exists(QString::fromStdString(WordList::DefaultPath()))) {
      // Any file that fails to load falls back to the list beside the program, which is here.
      // So this case runs again in a copy of this program that has no list beside it.
      QTemporaryDir bare;
      const QString copy = bare.filePath("bare_copy");
      // The copy runs the same tests from a fresh folder, where no list lies beside it.
      QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
      QProcess child;
      child.setProcessChannelMode(QProcess::MergedChannels);
      // Only this test function runs in the child, named on its command line.
      child.start(copy, {"aFailedLoadIsReportedAndNotRecorded"});
      // Waits up to 120000 ms, two minutes, for the child to end.
      QVERIFY(child.waitForFinished(120000));
      const QByteArray output = child.readAll();
      // The merged output becomes the failure text, so the child's own failed checks show here.
      QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
      // A skipped test also exits with 0, so the PASS line is what shows the case really ran.
      QVERIFY2(output.contains("PASS   : tw::EditDictionaryDialogTest::aFailedLoadIsReportedAndNotRecorded()"),
               output.constData());
      // The copy's folder and the copy in it are removed when bare goes out of scope.
      return;
    }
    // A setting is stored first so it can be seen to stay unchanged after the failed load.
    QVERIFY(settings_->WriteDictionarySource(listPath_));
    services_->fileAnswers.push_back(dir_.filePath("missing.dic"));
    auto& dialog = Open();
    dialog.ChangeFileButton().click();
    // Exactly one message, kCantRead, and no other.
    QCOMPARE(services_->messages, QStringList{kCantRead});
    // The list in use stays, and so do its name and its setting.
    QCOMPARE(dictionary_->Total(), 2);
    QVERIFY(dictionary_->Lookup("cat"));
    QCOMPARE(dialog.FileNameField().text(), listPath_);
    QCOMPARE(settings_->Read().dictionarySource, listPath_);
    QVERIFY(!dialog.FileChanged());
  }

  void aFileThatIsNoWordListIsRefusedAndTheListStays_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("saying");
    // The length 17 is given because the bytes hold NULs; without it the array would end at the
    // first one.
    QTest::newRow("a program") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\n\x03\0>\0", 17)
                               << "holds no words of 2 to 15 letters A to Z, so it is not a word list";
    // An empty file is refused as holding no words.
    QTest::newRow("an empty file") << QByteArray() << "holds no words";
    // Two of the three lines hold spaces or punctuation; only "Thanks" is a word, counted in the
    // message as 1 word.
    QTest::newRow("a text document") << QByteArray("Dear Sam,\nthe tiles came today.\nThanks\n")
                                     << "is not a word list: it has 2 lines that are not words of 2 to 15 letters "
                                        "A to Z and only 1 word.";
  }
  void aFileThatIsNoWordListIsRefusedAndTheListStays() {
    QFETCH(QByteArray, content);
    QFETCH(QString, saying);
    const QString chosen = dir_.filePath("chosen");
    QVERIFY(WriteFile(chosen, content));
    services_->fileAnswers.push_back(chosen);
    auto& dialog = Open();
    dialog.ChangeFileButton().click();
    QCOMPARE(services_->messages.size(), 1);
    const QString message = services_->messages.front();
    // The message names the chosen file on its first line, gives the reason, and ends by saying
    // the list in use stays.
    QVERIFY2(message.startsWith(chosen + "\n") && message.contains(saying) &&
                 message.endsWith("The word list in use stays as it was."),
             qPrintable(message));
    QCOMPARE(QString::fromStdString(dictionary_->FileName()), listPath_);
    QCOMPARE(dictionary_->Total(), 2);
    QCOMPARE(dialog.FileNameField().text(), listPath_);
    QVERIFY(!dialog.FileChanged());
    // Nothing is recorded for a refused file, so no setting is stored, as init left it.
    QCOMPARE(settings_->Read().dictionarySource, QString());
    // An edit saved now goes to the list in use; the chosen file is left alone.
    Run("add emu");
    dialog.SaveButton().click();
    QCOMPARE(ReadFile(listPath_), QByteArray("cat\ndog\nemu\n"));
    // The chosen file is compared byte for byte: it is never rewritten.
    QCOMPARE(ReadFile(chosen), content);
  }

  void aSettingsStoreThatCannotBeWrittenIsReported() {
    // A file stands where the store's folder should be.
    QVERIFY(WriteFile(dir_.filePath("blocked"), "not a folder"));
    // The store's path runs through the file "blocked", so writing the settings fails.
    settings_ = std::make_unique<SettingsStore>(dir_.filePath("blocked/settings.ini"));
    QVERIFY(WriteFile(dir_.filePath("other.dic"), "emu\ngnu\n"));
    services_->fileAnswers.push_back(dir_.filePath("other.dic"));
    auto& dialog = Open();
    dialog.ChangeFileButton().click();
    // Only the settings failure is reported; loading other.dic gave no message.
    QCOMPARE(services_->messages, QStringList{test::kSettingsNotSavedHere});
    // The new list stays in use all the same.
    QVERIFY(dictionary_->Lookup("emu"));
    QCOMPARE(dialog.FileNameField().text(), dir_.filePath("other.dic"));
    // FileChanged stays false because the choice could not be recorded, though the list in use did
    // change.
    QVERIFY(!dialog.FileChanged());
  }
};

}  // namespace tw

QTEST_MAIN(tw::EditDictionaryDialogTest)
#include "edit_dictionary_dialog_test.moc"
