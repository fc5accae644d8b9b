// The Program Options dialog driven as a user drives it, with a recording desktop.

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

#include "fake_services.h"
#include "shell/buttons.h"
#include "shell/dialogs/options_dialog.h"
#include "shown_text.h"

namespace tw {
namespace {

// Also records the default suffix, and only for open dialogs, so a save dialog or a swapped
// suffix is caught.
class BrowsingServices : public test::FakeServices {
 public:
  // Records the suffix, then passes the call on unchanged to FakeServices, whose answer it
  // returns.
  QString ChooseFileToOpen(QWidget* parent, const FileFilter& filter, const QString& folder = {}) override {
    suffixes << filter.defaultSuffix;
    return FakeServices::ChooseFileToOpen(parent, filter, folder);
  }
  // One entry per open dialog, in call order; init clears it along with the rest of the services.
  QStringList suffixes;
};

// Every value away from its default, so a value that is not read back shows.
ProgramSettings Customised() {
  // Starts from the defaults and changes each field below.
  ProgramSettings values;
  values.alwaysOnTop = false;
  values.alwaysPlayAgain = false;
  values.playSoundOnStartup = true;
  // 1200 ms shows at slider position 1800, since the slider runs as 3000 minus the delay.
  values.clickDelay = 1200;
  values.waveSource = "/sounds/chime.wav";
  values.dictionarySource = "/lists/words.dic";
  return values;
}

}  // namespace

// Most dialogs here are built on the stack and never shown; services_ records what each dialog
// asked of the desktop.
class OptionsDialogTest : public QObject {
  Q_OBJECT

 private:
  BrowsingServices services_;
  QTemporaryDir dir_;

  // Writes into the test folder and returns the full path; a failed write ends the whole run
  // through qFatal rather than failing one test.
  QString WriteFile(const QString& name, const QByteArray& text) {
    QFile file(dir_.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) qFatal("cannot write %s", qPrintable(name));
    return file.fileName();
  }

 private slots:
  // A fresh BrowsingServices drops the previous test's answers and records; dir_ is kept, so files
  // written earlier remain.
  void init() { services_ = BrowsingServices(); }

  void theDefaultsShowAsStored() {
    // ProgramSettings{} holds the defaults, which the controls must show.
    OptionsDialog dialog(services_, ProgramSettings{});
    QCOMPARE(dialog.windowTitle(), QString("Program Options"));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(dialog.AlwaysOnTopBox().isChecked());
    QVERIFY(dialog.AlwaysPlayAgainBox().isChecked());
    QVERIFY(!dialog.PlaySoundBox().isChecked());
    QCOMPARE(dialog.SoundPathEdit().text(), QString());
    // With the sound unchecked, its path, Play and Browse are all disabled.
    QVERIFY(!dialog.SoundPathEdit().isEnabled());
    QVERIFY(!dialog.PlayButton().isEnabled());
    QVERIFY(!dialog.SoundBrowseButton().isEnabled());
    QCOMPARE(dialog.WordListEdit().text(), QString());
    QVERIFY(dialog.WordListBrowseButton().isEnabled());
    QCOMPARE(dialog.DelaySlider().minimum(), 0);
    QCOMPARE(dialog.DelaySlider().maximum(), 3000);
    // 2500 is the default delay of 500 ms on the reversed slider, 3000 − 500, read out as 0.5
    // second.
    QCOMPARE(dialog.DelaySlider().value(), 2500);
    QCOMPARE(dialog.DelaySlider().tickPosition(), QSlider::NoTicks);
    QCOMPARE(dialog.DelayReadout().text(), QString("Delay 0.5 second"));
    QVERIFY(dialog.OkButton().isDefault());
  }

  void everyTextFitsItsControlAtTheProgramsFont_data() {
    QTest::addColumn<QString>("wordListInUse");
    // The second row passes a list in use that differs from the stored one, which puts up the
    // word-list note and makes the layout taller.
    QTest::newRow("the stored word list in use") << "/lists/words.dic";
    QTest::newRow("the stored word list could not be read") << "/program/dictionary.dat";
  }
  void everyTextFitsItsControlAtTheProgramsFont() {
    QFETCH(QString, wordListInUse);
    // The program runs at 8 points (see App); a font wider than the layout was
    // drawn for once cut the check boxes' texts. The font stays while the texts are measured.
    const QFont before = QApplication::font();
    QFont font = before;
    font.setPointSize(8);
    QApplication::setFont(font);
    const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
    OptionsDialog dialog(services_, Customised(), wordListInUse);
    // Only check boxes and labels are measured; each must be at least as wide as its text needs
    // and lie inside the dialog.
    for (QWidget* text : dialog.findChildren<QWidget*>()) {
      if (!qobject_cast<QCheckBox*>(text) && !qobject_cast<QLabel*>(text)) continue;
      // The failing control's text is the failure message, which names it.
      QVERIFY2(text->width() >= text->sizeHint().width(), qPrintable(text->property("text").toString()));
      QVERIFY(dialog.rect().contains(text->geometry()));
    }
  }

  void storedValuesFillTheControls() {
    OptionsDialog dialog(services_, Customised());
    QVERIFY(!dialog.AlwaysOnTopBox().isChecked());
    QVERIFY(!dialog.AlwaysPlayAgainBox().isChecked());
    QVERIFY(dialog.PlaySoundBox().isChecked());
    QCOMPARE(dialog.SoundPathEdit().text(), QString("/sounds/chime.wav"));
    QVERIFY(dialog.SoundPathEdit().isEnabled());
    QVERIFY(dialog.PlayButton().isEnabled());
    QVERIFY(dialog.SoundBrowseButton().isEnabled());
    QCOMPARE(dialog.WordListEdit().text(), QString("/lists/words.dic"));
    QCOMPARE(dialog.DelaySlider().value(), 1800);
    QCOMPARE(dialog.DelayReadout().text(), QString("Delay 1.2 second"));
  }

  void okReadsEveryControlBack() {
    OptionsDialog dialog(services_, ProgramSettings{});
    // Each click flips a box from its default; checking Play sound also enables the path edit that
    // is typed into next.
    dialog.AlwaysOnTopBox().click();
    dialog.AlwaysPlayAgainBox().click();
    dialog.PlaySoundBox().click();
    dialog.SoundPathEdit().setText("/sounds/bell.wav");
    dialog.WordListEdit().setText("/lists/Mine.DIC");
    // Position 1750 stands for 3000 − 1750 = 1250 ms.
    dialog.DelaySlider().setValue(1750);
    QCOMPARE(dialog.Values(), ProgramSettings{});  // nothing is taken before OK

    // Enter presses OK, the default button.
    dialog.show();
    // Shown first so that Return, sent to the edit, reaches the dialog's default button.
    QTest::keyClick(&dialog.WordListEdit(), Qt::Key_Return);
    // The dialog ends as accepted, as if OK had been clicked.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    ProgramSettings expected;
    expected.alwaysOnTop = false;
    expected.alwaysPlayAgain = false;
    expected.playSoundOnStartup = true;
    expected.waveSource = "/sounds/bell.wav";
    // Case is kept: the list path is returned as typed, capitals and all.
    expected.dictionarySource = "/lists/Mine.DIC";
    expected.clickDelay = 1250;
    QCOMPARE(dialog.Values(), expected);
  }

  void theSliderEndsAreTheSlowestAndFastestDelays_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("readout");
    QTest::addColumn<int>("delay");
    // Home moves to the slider minimum 0, the longest delay of 3000 ms; End moves to 3000, no
    // delay.
    QTest::newRow("left end is slow") << int(Qt::Key_Home) << 0 << "Delay 3.0 second" << 3000;
    QTest::newRow("right end is fast") << int(Qt::Key_End) << 3000 << "Delay 0.0 second" << 0;
  }
  void theSliderEndsAreTheSlowestAndFastestDelays() {
    QFETCH(int, key);
    QFETCH(int, position);
    QFETCH(QString, readout);
    QFETCH(int, delay);
    OptionsDialog dialog(services_, ProgramSettings{});
    QTest::keyClick(&dialog.DelaySlider(), Qt::Key(key));
    QCOMPARE(dialog.DelaySlider().value(), position);
    QCOMPARE(dialog.DelayReadout().text(), readout);
    // OK is what copies the slider's delay into Values.
    dialog.OkButton().click();
    QCOMPARE(dialog.Values().clickDelay, delay);
  }

  void theReadoutFollowsTheSlider_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("readout");
    // Position 1000 is 2000 ms; every readout has one decimal and the word "second" in the
    // singular.
    QTest::newRow("whole seconds") << 1000 << "Delay 2.0 second";
    // 2999 is a delay of 1 ms, 0.001 s, which shows as 0.0.
    QTest::newRow("one millisecond rounds to zero") << 2999 << "Delay 0.0 second";
    // 2950 is 50 ms, half a tenth of a second, which shows as 0.1.
    QTest::newRow("half a tenth rounds up") << 2950 << "Delay 0.1 second";
    // The seconds are single precision: 0.15f lies just above 0.15 and 0.45f just below 0.45.
    QTest::newRow("0.15 s in single precision") << 2850 << "Delay 0.2 second";
    // 2550 is 450 ms, which lies just below 0.45 in single precision and rounds down to 0.4, while
    // 2850, 150 ms, rounds up to 0.2.
    QTest::newRow("0.45 s in single precision") << 2550 << "Delay 0.4 second";
  }
  void theReadoutFollowsTheSlider() {
    QFETCH(int, position);
    QFETCH(QString, readout);
    OptionsDialog dialog(services_, ProgramSettings{});
    dialog.DelaySlider().setValue(position);
    QCOMPARE(dialog.DelayReadout().text(), readout);
  }

  void aDelayOutOfRangeShowsAndReturnsAtTheNearestEnd_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("delay");
    // Delays below 0 show at position 3000 and come back as 0; those above 3000 show at 0 and come
    // back as 3000.
    QTest::newRow("negative") << -1 << 3000 << 0;
    // The limits of int check that the ends hold across the whole range of the type.
    QTest::newRow("smallest int") << std::numeric_limits<int>::min() << 3000 << 0;
    QTest::newRow("just above the slowest") << 3001 << 0 << 3000;
    QTest::newRow("largest int") << std::numeric_limits<int>::max() << 0 << 3000;
  }
  void aDelayOutOfRangeShowsAndReturnsAtTheNearestEnd() {
    QFETCH(int, stored);
    QFETCH(int, position);
    QFETCH(int, delay);
    ProgramSettings values;
    values.clickDelay = stored;
    OptionsDialog dialog(services_, values);
    // The value shown and the value OK returns are both the clamped one, not the stored one.
    QCOMPARE(dialog.DelaySlider().value(), position);
    dialog.OkButton().click();
    QCOMPARE(dialog.Values().clickDelay, delay);
  }

  void uncheckingTheSoundEmptiesItsPathAndRecheckingRestoresTheStoredOne() {
    OptionsDialog dialog(services_, Customised());
    // The typed path is dropped by unchecking and not brought back: rechecking restores the stored
    // path instead.
    dialog.SoundPathEdit().setText("/sounds/typed.wav");
    dialog.PlaySoundBox().click();
    QCOMPARE(dialog.SoundPathEdit().text(), QString());
    QVERIFY(!dialog.SoundPathEdit().isEnabled());
    QVERIFY(!dialog.PlayButton().isEnabled());
    QVERIFY(!dialog.SoundBrowseButton().isEnabled());

    dialog.PlaySoundBox().click();
    QCOMPARE(dialog.SoundPathEdit().text(), QString("/sounds/chime.wav"));
    QVERIFY(dialog.SoundPathEdit().isEnabled());
    QVERIFY(dialog.PlayButton().isEnabled());
    QVERIFY(dialog.SoundBrowseButton().isEnabled());
  }

  void okWithTheSoundUncheckedEmptiesTheStoredPath() {
    OptionsDialog dialog(services_, Customised());
    dialog.PlaySoundBox().click();
    dialog.OkButton().click();
    QVERIFY(!dialog.Values().playSoundOnStartup);
    // The stored path is emptied too, not kept for a later recheck.
    QCOMPARE(dialog.Values().waveSource, QString());
  }

  void playPlaysWhatTheEditShows() {
    OptionsDialog dialog(services_, Customised());
    // Play hands the edit's current text to the services each time, whether or not the file
    // exists; the second call uses a path with a space.
    dialog.PlayButton().click();
    dialog.SoundPathEdit().setText("/sounds/not there.wav");
    dialog.PlayButton().click();
    QCOMPARE(services_.sounds, QStringList({"/sounds/chime.wav", "/sounds/not there.wav"}));
  }

  void theLookChoiceIsShownAndReadBackByOk() {
    OptionsDialog none(services_, Customised());
    // With the box disabled, OK leaves UseLearnedLook as it was stored.
    none.SetLookChoice({"Game look: the shipped one", false, true});
    QVERIFY(!none.LearnedLookBox().isEnabled());
    QVERIFY(!none.LearnedLookBox().isChecked());
    none.OkButton().click();
    QVERIFY(none.UseLearnedLook());  // nothing to choose: the stored choice stays

    OptionsDialog learned(services_, Customised());
    learned.SetLookChoice({"Game look: learned, from /looks/mine", true, true});
    // The tooltip is compared as it is shown, through test::ShownText.
    QCOMPARE(test::ShownText(learned.LookInUseLabel().toolTip()), QString("Game look: learned, from /looks/mine"));
    QVERIFY(learned.LearnedLookBox().isChecked());
    learned.LearnedLookBox().setChecked(false);
    // Cancel throws the unchecking away; only OK below takes it.
    learned.CancelButton().click();
    QVERIFY(learned.UseLearnedLook());
    learned.LearnedLookBox().setChecked(false);
    learned.OkButton().click();
    QVERIFY(!learned.UseLearnedLook());
  }

  void browsingPutsTheChosenFileInItsEdit_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("forTheWordList");
    // The sound dialog filters on .wav and defaults to that suffix.
    QTest::newRow("sound") << "Sound Files (*.wav)" << "wav" << false;
    // The list beside the program is "dictionary.dat": the word list dialog offers both, and all
    // files too.
    QTest::newRow("word list") << "Dictionary Files (*.dic *.dat);;All files (*)" << "dic" << true;
  }
  void browsingPutsTheChosenFileInItsEdit() {
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    QFETCH(bool, forTheWordList);
    // The word list is read as it is chosen, so the chosen file must be one.
    const QString chosen = forTheWordList ? WriteFile("words.dat", "cat\ndog\n") : "/chosen/file";
    OptionsDialog dialog(services_, Customised());
    // The cast gives both branches of the conditional the same reference type.
    QAbstractButton& browse = forTheWordList ? static_cast<QAbstractButton&>(dialog.WordListBrowseButton())
                                             : dialog.SoundBrowseButton();
    QLineEdit& edit = forTheWordList ? dialog.WordListEdit() : dialog.SoundPathEdit();
    QLineEdit& other = forTheWordList ? dialog.SoundPathEdit() : dialog.WordListEdit();
    const QString otherText = other.text();

    // The second answer, empty, stands for a cancelled dialog, which leaves the edit as it was.
    services_.fileAnswers = {chosen, ""};
    browse.click();
    QCOMPARE(edit.text(), chosen);
    browse.click();  // cancelled
    QCOMPARE(edit.text(), chosen);

    // Both browses asked with the same filter and the same default suffix.
    QCOMPARE(services_.nameFilters, QStringList({filter, filter}));
    QVERIFY(services_.messages.isEmpty());
    QCOMPARE(services_.suffixes, QStringList({suffix, suffix}));
    // The word list dialog opens where the list named in the edit lies.
    if (forTheWordList) QCOMPARE(services_.folders, QStringList({"/lists", dir_.path()}));
    // Browsing for one file leaves the other edit untouched and plays no sound.
    QCOMPARE(other.text(), otherText);
    QVERIFY(services_.sounds.isEmpty());
  }

  void aWordListThatIsNoneIsRefusedAsItIsChosen_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("saying");
    QTest::newRow("a text document") << QByteArray("Dear Sam,\nthe tiles came today.\nThanks\n")
                                     << "is not a word list: it has 2 lines that are not words";
    // "1234" and the empty line are not words, so the file holds none.
    QTest::newRow("no words at all") << QByteArray("1234\n\n") << "holds no words";
    // Empty content stands for a path with no file behind it, which cannot be read at all.
    QTest::newRow("not readable") << QByteArray() << "Can't read dictionary";
  }
  void aWordListThatIsNoneIsRefusedAsItIsChosen() {
    QFETCH(QByteArray, content);
    QFETCH(QString, saying);
    const QString chosen = content.isEmpty() ? dir_.filePath("missing.dic") : WriteFile("chosen.txt", content);
    OptionsDialog dialog(services_, Customised());
    services_.fileAnswers = {chosen};
    dialog.WordListBrowseButton().click();
    QCOMPARE(services_.messages.size(), 1);
    QVERIFY2(services_.messages.front().contains(saying), qPrintable(services_.messages.front()));
    // A refused file leaves the edit on the stored list's path.
    QCOMPARE(dialog.WordListEdit().text(), QString("/lists/words.dic"));
  }

  void aStoredWordListThatCouldNotBeReadIsNamedBesideTheOneInUse() {
    // The third argument is the list actually in use, which differs from the stored one when the
    // stored list could not be read.
    const QString inUse = "/program/dictionary.dat";
    OptionsDialog usual(services_, Customised(), "/lists/words.dic");
    // When the two agree there is no note.
    QVERIFY(usual.WordListNote().isHidden());

    OptionsDialog dialog(services_, Customised(), inUse);
    QCOMPARE(dialog.WordListEdit().text(), inUse);
    QVERIFY(!dialog.WordListNote().isHidden());
    QCOMPARE(dialog.WordListNote().text(), QString("The stored word list could not be read:\n/lists/words.dic"));
    // The note takes room of its own: nothing lies over it and the dialog grows to hold it.
    QVERIFY(dialog.height() > usual.height());
    // Only visible direct children are checked; group boxes are skipped because each spans the
    // controls inside it.
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
      if (control == &dialog.WordListNote() || control->isHidden() || control->parentWidget() != &dialog ||
          qobject_cast<QGroupBox*>(control))
        continue;
      QVERIFY2(!control->geometry().intersects(dialog.WordListNote().geometry()),
               qPrintable(control->metaObject()->className()));
    }
    // The dialog grew enough that Cancel, on its bottom row, still fits.
    QVERIFY(dialog.rect().contains(dialog.CancelButton().geometry()));
    // OK with the list in use left in its edit keeps the stored list's name, for a start when
    // it can be read again; another list typed in is taken.
    dialog.OkButton().click();
    QCOMPARE(dialog.Values().dictionarySource, QString("/lists/words.dic"));
    OptionsDialog changed(services_, Customised(), inUse);
    changed.WordListEdit().setText("/lists/other.dic");
    changed.OkButton().click();
    QCOMPARE(changed.Values().dictionarySource, QString("/lists/other.dic"));

    // An empty setting names the list beside the program: nothing to say. Its edit shows that
    // list, and OK keeps the setting empty, so that the list goes wherever the program goes.
    OptionsDialog defaults(services_, ProgramSettings{}, inUse);
    // With nothing stored, nothing could fail to load.
    QVERIFY(defaults.WordListNote().isHidden());
    QCOMPARE(defaults.WordListEdit().text(), inUse);
    defaults.OkButton().click();
    QCOMPARE(defaults.Values().dictionarySource, QString());
  }

  // An empty sound setting plays the sound beside the program, and the edit shows that file.
  void anEmptySoundSettingShowsTheDefaultSound() {
    OptionsDialog dialog(services_, ProgramSettings{});
    dialog.PlaySoundBox().click();
    QCOMPARE(dialog.SoundPathEdit().text(), DefaultSoundFile());
    // The default sound is a fixed file name beside the program.
    QVERIFY(DefaultSoundFile().endsWith("/Quorvane.wav"));
    dialog.OkButton().click();
    QVERIFY(dialog.Values().playSoundOnStartup);
    // Playing stays on, but the path is stored empty, so the default follows the program wherever
    // it goes.
    QCOMPARE(dialog.Values().waveSource, QString());
  }

  // The note on the letter case speaks of the list in use: not of another one typed in, and in
  // full, on two lines.
  void theCaseNoteShowsWholeForTheListInUseOnly() {
    // Three entries, so the note uses the plural.
    const QString note = "3 entries hold capital letters and will never be played.";
    const QFont before = QApplication::font();  // the program's 8 points, as in the fit test above
    QFont font = before;
    font.setPointSize(8);
    QApplication::setFont(font);
    const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
    // The fifth argument is the case note for the list in use, which is passed as the third.
    OptionsDialog dialog(services_, Customised(), "/lists/words.dic", nullptr, note);
    QLabel& label = dialog.CaseNoteLabel();
    QCOMPARE(label.text(), note);
    QVERIFY(label.isVisibleTo(&dialog));
    // The wrapped note needs no more height than the label has, so both of its lines show.
    QVERIFY(label.heightForWidth(label.width()) <= label.height());
    dialog.WordListEdit().setText("/lists/other.dic");
    // Typing another path hides the note; typing the list in use again brings it back.
    QVERIFY(!label.isVisibleTo(&dialog));
    dialog.WordListEdit().setText("/lists/words.dic");
    QVERIFY(label.isVisibleTo(&dialog));
  }

  void cancelAfterChangesKeepsTheFilledValues() {
    OptionsDialog dialog(services_, Customised());
    dialog.AlwaysOnTopBox().click();
    dialog.AlwaysPlayAgainBox().click();
    // Two answers in turn: a sound path for the first browse, then a real one-word list for the
    // second, which is read as it is chosen.
    services_.fileAnswers = {"/chosen/bell.wav", WriteFile("list.dic", "cat\n")};
    dialog.SoundBrowseButton().click();
    dialog.WordListBrowseButton().click();
    QCOMPARE(dialog.WordListEdit().text(), dir_.filePath("list.dic"));
    dialog.PlaySoundBox().click();
    dialog.DelaySlider().setValue(0);
    dialog.CancelButton().click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Cancel returns the values the dialog was given, with none of the clicks, browses or the
    // slider move.
    QCOMPARE(dialog.Values(), Customised());
  }
};

}  // namespace tw

QTEST_MAIN(tw::OptionsDialogTest)
#include "options_dialog_test.moc"
