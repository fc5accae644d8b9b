// The Check Word dialog on a tiny word list: its answers, its lower-case field, Enter by focus
// and the colours of the answer.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "pixels.h"

#include <memory>

#include "dictionary/word_list.h"
#include "shell/buttons.h"
#include "shell/dialogs/check_word_dialog.h"

namespace tw {
namespace {

// The answer label's band when the word is found, the band when it is not, and the dialog face the
// label shows while it has no answer.
const QColor kFoundGreen(0, 110, 0);
const QColor kNotFoundRed(150, 0, 0);
const QColor kFaceGrey(214, 211, 206);

using test::CountPixels;

}  // namespace

class CheckWordDialogTest : public QObject {
  Q_OBJECT

 private:
  // Loaded once in initTestCase and shared by every case.
  WordList dictionary_;
  // Built afresh by Open and destroyed by cleanup, so no field text or answer carries over from
  // one case or row to the next.
  std::unique_ptr<CheckWordDialog> dialog_;

  // Waits for activation so typed keys and focus changes reach the dialog; if activation fails it
  // only warns, and the checks that follow decide the case.
  CheckWordDialog& Open() {
    dialog_ = std::make_unique<CheckWordDialog>(dictionary_);
    dialog_->show();
    dialog_->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog_.get())) qWarning("the dialog did not become active");
    return *dialog_;
  }

  // The answer label as drawn, for checking its colours.
  QImage Answer() const { return dialog_->AnswerLabel().grab().toImage(); }

 private slots:
  void initTestCase() {
    dictionary_.LoadText("cat\ndog\n");
    // Staged in the dictionary editor and never saved.
    QVERIFY(dictionary_.StageAddition("emu") == WordList::EditOutcome::Staged);
  }
  void cleanup() { dialog_.reset(); }

  void answersFromTheSavedList_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("answer");
    QTest::newRow("a listed word") << "cat" << "FOUND";
    QTest::newRow("a listed word in capitals") << "CAT" << "FOUND";
    QTest::newRow("an unlisted word") << "cow" << "NOT FOUND";
    QTest::newRow("an empty field") << "" << "NOT FOUND";
    QTest::newRow("a word staged but not saved") << "emu" << "NOT FOUND";
  }
  void answersFromTheSavedList() {
    QFETCH(QString, word);
    QFETCH(QString, answer);
    auto& dialog = Open();
    QCOMPARE(dialog.windowTitle(), QString("Check Word"));
    dialog.WordField().setText(word);
    dialog.CheckButton().click();
    QCOMPARE(dialog.AnswerLabel().text(), answer);
    // Check answers without closing the dialog.
    QVERIFY(dialog.isVisible());
  }

  void typingLowercasesAndClearsTheAnswer() {
    auto& dialog = Open();
    // Before any check, every pixel of the label is the dialog's face grey.
    QCOMPARE(CountPixels(Answer(), kFaceGrey), Answer().width() * Answer().height());

    QTest::keyClicks(&dialog.WordField(), "CaT");
    QCOMPARE(dialog.WordField().text(), QString("cat"));
    dialog.CheckButton().click();
    QCOMPARE(dialog.AnswerLabel().text(), QString("FOUND"));
    QCOMPARE(Answer().pixelColor(1, 1), kFoundGreen);
    // FOUND is written in white on the green band.
    QVERIFY(CountPixels(Answer(), Qt::white) > 0);

    // One more letter withdraws the answer, and the label goes back to the dialog's grey.
    QTest::keyClick(&dialog.WordField(), Qt::Key_S);
    QCOMPARE(dialog.AnswerLabel().text(), QString());
    QCOMPARE(CountPixels(Answer(), kFaceGrey), Answer().width() * Answer().height());

    QTest::keyClicks(&dialog.WordField(), "ABCDEFGHIJKLM");
    // The field holds at most 15 characters: "cats" plus the 11 letters a to k, all lowered.
    QCOMPARE(dialog.WordField().text(), QString("catsabcdefghijk"));
  }

  void theTwoAnswersShowInTheirOwnColours_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QColor>("band");
    QTest::newRow("FOUND on green") << "dog" << kFoundGreen;
    QTest::newRow("NOT FOUND on red") << "cow" << kNotFoundRed;
  }
  void theTwoAnswersShowInTheirOwnColours() {
    QFETCH(QString, word);
    QFETCH(QColor, band);
    auto& dialog = Open();
    dialog.WordField().setText(word);
    dialog.CheckButton().click();
    const QImage answer = Answer();
    // The band fills the label but for the white letters.
    QVERIFY(CountPixels(answer, band) + CountPixels(answer, Qt::white) > answer.width() * answer.height() * 3 / 4);
    QVERIFY(CountPixels(answer, Qt::white) > 0);
  }

  void enterActsOnTheFocusedControl_data() {
    // Index into targets below: 0 is the word field, 1 the OK button and 2 the Check button.
    QTest::addColumn<int>("focus");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("word field checks") << 0 << "FOUND" << false;
    QTest::newRow("OK closes") << 1 << "" << true;
    QTest::newRow("check button does nothing") << 2 << "" << false;
  }
  void enterActsOnTheFocusedControl() {
    QFETCH(int, focus);
    QFETCH(QString, answer);
    QFETCH(bool, closes);
    auto& dialog = Open();
    dialog.WordField().setText("dog");
    QWidget* targets[] = {&dialog.WordField(), &dialog.OkButton(), &dialog.CheckButton()};
    targets[focus]->setFocus();
    // Confirms focus really moved before Return is sent; otherwise the row would test the wrong
    // control.
    QVERIFY(targets[focus]->hasFocus());
    QTest::keyClick(targets[focus], Qt::Key_Return);
    QCOMPARE(dialog.AnswerLabel().text(), answer);
    QCOMPARE(dialog.isVisible(), !closes);
    // Closing through OK must accept the dialog, not reject it.
    if (closes) QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }
};

}  // namespace tw

QTEST_MAIN(tw::CheckWordDialogTest)
#include "check_word_dialog_test.moc"
