// The main window's word list as the Program Options choose it: a stored list that could not be
// read, and a chosen file that is no word list.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "main_window_fixture.h"
#include "platform/recorded/recorded_desktop.h"
#include "shell/dialogs/options_dialog.h"
#include "shell/main_window.h"
#include "shell/support_pages.h"
#include "shown_text.h"

namespace tw {
namespace {

const QString kData = TW_TEST_DATA;
const QString kLetter = "Dear Sam,\nthe tiles came today.\nThanks\n";

}  // namespace

class MainWindowWordListTest : public test::MainWindowFixture {
  Q_OBJECT

 private:
  // Runs the Program Options command, doing `act` in the dialog once it is up.
  void ProgramOptions(const std::function<void(OptionsDialog&)>& act) {
    QTimer::singleShot(0, this, [act] {
      auto* dialog = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
      if (!dialog) {
        QApplication::activeModalWidget()->close();
        return;
      }
      act(*dialog);
    });
    window_->ProgramOptions();
  }

  QString InUse() const { return QString::fromStdString(window_->Dictionary().FileName()); }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    QFile::remove(Path("settings.ini"));
  }
  void cleanup() { window_.reset(); }

  void aStoredListThatCannotServeGivesTheDefaultAndTheOptionsSaySo_data() {
    QTest::addColumn<QByteArray>("content");  // empty: no such file
    QTest::newRow("a missing file") << QByteArray();
    QTest::newRow("a text document") << kLetter.toUtf8();
  }
  void aStoredListThatCannotServeGivesTheDefaultAndTheOptionsSaySo() {
    QFETCH(QByteArray, content);
    const QString stored = content.isEmpty() ? Path("missing.dic") : WriteFile("letter.txt", content);
    auto& window = Open(stored);
    const QString fallback = QString::fromStdString(WordList::DefaultPath());
    QCOMPARE(InUse(), fallback);
    QVERIFY(window.Dictionary().Lookup("quixotic"));
    QVERIFY(services_->messages.isEmpty());
    QCOMPARE(window.Settings().dictionarySource, stored);

    QString shown;
    QString note;
    ProgramOptions([&](OptionsDialog& options) {
      shown = options.WordListEdit().text();
      note = options.WordListNote().isHidden() ? QString() : test::ShownText(options.WordListNote().toolTip());
      options.OkButton().click();
    });
    QCOMPARE(shown, fallback);
    QCOMPARE(note, stored);
    // OK keeps the list in use, and the stored list stays stored for the next start, when it
    // may be readable again.
    QVERIFY(services_->messages.isEmpty());
    QCOMPARE(InUse(), fallback);
    QCOMPARE(window.Settings().dictionarySource, stored);
    QCOMPARE(SettingsStore(Path("settings.ini")).Read().dictionarySource, stored);
  }

  void aChosenFileThatIsNoWordListIsRefusedAndTheListStays() {
    const QString list = kData + "/wordlists/cats.txt";
    auto& window = Open(list);
    const int words = window.Dictionary().Total();
    const QString letter = WriteFile("letter.txt", kLetter.toUtf8());
    ProgramOptions([&](OptionsDialog& options) {
      options.WordListEdit().setText(letter);
      options.DelaySlider().setValue(1000);
      options.OkButton().click();
    });
    QCOMPARE(services_->messages.size(), 1);
    QVERIFY2(services_->messages.front().startsWith(letter + "\nis not a word list"),
             qPrintable(services_->messages.front()));
    QCOMPARE(InUse(), list);
    QCOMPARE(window.Dictionary().Total(), words);
    // The other settings are applied and stored; the word list's stays.
    QCOMPARE(window.Settings().dictionarySource, list);
    QCOMPARE(window.Settings().clickDelay, 2000);
    const ProgramSettings stored = SettingsStore(Path("settings.ini")).Read();
    QCOMPARE(stored.dictionarySource, list);
    QCOMPARE(stored.clickDelay, 2000);
  }
};

}  // namespace tw

QTEST_MAIN(tw::MainWindowWordListTest)
#include "main_window_word_list_test.moc"
