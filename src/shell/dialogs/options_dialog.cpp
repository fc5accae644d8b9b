#include "shell/dialogs/options_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

#include "shell/buttons.h"
#include "shell/dialogs/dialog_units.h"
#include "shell/dialogs/word_list_change.h"
#include "shell/plain_text.h"

namespace tw {
namespace {

const FileFilter kSoundFiles{"Sound Files (*.wav)", "wav"};

// The note on a stored word list that could not be read takes two lines below the word list's
// edit, and everything under it moves down by as much.
constexpr int kNoteUnits = 20;
// The note on the letter case of the list in use takes two lines.
constexpr int kCaseNoteUnits = 18;
// The "Game look" group, between Click Speed and the buttons.
constexpr int kLookUnits = 36;
// The second line of the "Window" and "Auto play" groups, for ranking plays by equity; all
// below moves down by as much.
constexpr int kEquityUnits = 11;
const QColor kNoteRed(150, 0, 0);

}  // namespace

OptionsDialog::OptionsDialog(ShellServices& services, const ProgramSettings& values, QWidget* parent)
    : OptionsDialog(services, values, values.dictionarySource, parent) {}

OptionsDialog::OptionsDialog(ShellServices& services, const ProgramSettings& values, const QString& wordListInUse,
                             QWidget* parent, const QString& caseNote)
    : QDialog(parent), services_(services), values_(values), wordListInUse_(wordListInUse) {
  // An empty setting names the list beside the program, and so does a fallback from a stored
  // list that could not be read; only the latter is news.
  // Paths that differ only in letter case are taken for the same list, as a change of the
  // setting takes them.
  const bool fellBack = !values_.dictionarySource.isEmpty() &&
                        wordListInUse.compare(values_.dictionarySource, Qt::CaseInsensitive) != 0;
  setWindowTitle("Program Options");
  setModal(true);
  const bool noteOnCase = !caseNote.isEmpty();
  setFixedSize(DialogUnitsX(200),
               DialogUnitsY(170 + kEquityUnits + kLookUnits + (fellBack ? kNoteUnits : 0) + (noteOnCase ? kCaseNoteUnits : 0)));
  BuildControls(fellBack, noteOnCase);
  caseNote_->setText(caseNote);
  caseNote_->setVisible(noteOnCase);

  alwaysOnTop_->setChecked(values_.alwaysOnTop);
  alwaysPlayAgain_->setChecked(values_.alwaysPlayAgain);
  sortByEquity_->setChecked(values_.sortByEquity);
  playSound_->setChecked(values_.playSoundOnStartup);
  PlaySoundClicked();
  // An empty setting shows the list it stands for, and stays empty unless another is chosen.
  wordList_->setText(fellBack || values_.dictionarySource.isEmpty() ? wordListInUse : values_.dictionarySource);
  // The note on the letter case speaks of the list in use, not of one being typed.
  connect(wordList_, &QLineEdit::textChanged, this, [this, noteOnCase](const QString& typed) {
    caseNote_->setVisible(noteOnCase && typed == wordListInUse_);
  });
  if (fellBack) {
    fallbackShown_ = wordListInUse;
    const int width = wordListNote_->width();
    const QString stored = wordListNote_->fontMetrics().elidedText(values_.dictionarySource, Qt::ElideMiddle, width);
    wordListNote_->setText("The stored word list could not be read:\n" + stored);
    wordListNote_->setToolTip(PlainToolTip(values_.dictionarySource));
    wordListNote_->show();
  }
  delay_->setRange(0, kMaxClickDelay);
  // A stored delay the slider cannot show sits at the nearest end; clamping first also keeps the
  // subtraction from overflowing.
  delay_->setValue(kMaxClickDelay - std::clamp(values_.clickDelay, 0, kMaxClickDelay));
  ShowDelay(delay_->value());
  SetLookChoice({});
  alwaysOnTop_->setFocus();
}

void OptionsDialog::BuildControls(bool noteOnWordList, bool noteOnCase) {
  // Created in tab order. Every control is a child of the dialog, placed over its group box; the
  // group boxes stay below because each is created before the controls it frames.
  //
  // The texts reach on towards their neighbours, and "Window" takes some of the wide "Auto play"
  // box, so a font wider than the one the layout was drawn for does not cut them.
  const int top = kEquityUnits;
  PlaceInUnits(new QGroupBox("Window", this), 6, 5, 79, 26 + top);
  alwaysOnTop_ = PlaceInUnits(new QCheckBox("Always on top", this), 12, 16, 70, 10);
  PlaceInUnits(new QGroupBox("Auto play", this), 90, 5, 107, 26 + top);
  alwaysPlayAgain_ = PlaceInUnits(new QCheckBox("Always play again", this), 96, 16, 95, 10);
  sortByEquity_ = PlaceInUnits(new QCheckBox("Rank plays by equity", this), 96, 27, 95, 10);
  sortByEquity_->setToolTip("List the plays of a solve by score plus the value of the tiles each keeps, so that "
                            "auto play plays the best of them by equity");

  PlaceInUnits(new QGroupBox("Sound", this), 6, 33 + top, 191, 43);
  playSound_ = PlaceInUnits(new QCheckBox("Play sound on startup", this), 12, 45 + top, 110, 10);
  soundPath_ = PlaceInUnits(new QLineEdit(this), 12, 57 + top, 142, 13);
  play_ = PlaceInUnits(new BitmapButton(Bitmap::PlaySoundButton, this), 157, 57 + top, 15, 13);
  browseSound_ = PlaceInUnits(new BitmapButton(Bitmap::BrowseButton, this), 175, 57 + top, 15, 13);

  const int caseBelow = noteOnCase ? kCaseNoteUnits : 0;
  const int below = (noteOnWordList ? kNoteUnits : 0) + caseBelow + top;
  PlaceInUnits(new QGroupBox("Dictionary", this), 6, 79 + top, 191, 32 + below - top);
  wordList_ = PlaceInUnits(new QLineEdit(this), 12, 91 + top, 160, 13);
  browseWordList_ = PlaceInUnits(new BitmapButton(Bitmap::BrowseButton, this), 175, 91 + top, 15, 13);
  caseNote_ = PlaceInUnits(new QLabel(this), 12, 106 + top, 178, kCaseNoteUnits - 2);
  caseNote_->setWordWrap(true);
  wordListNote_ = PlaceInUnits(new QLabel(this), 12, 106 + caseBelow + top, 178, 18);
  for (QLabel* label : {caseNote_, wordListNote_}) label->setTextFormat(Qt::PlainText);
  QPalette red = wordListNote_->palette();
  red.setColor(QPalette::WindowText, kNoteRed);
  wordListNote_->setPalette(red);
  wordListNote_->hide();

  PlaceInUnits(new QGroupBox("Click Speed", this), 6, 113 + below, 191, 30);
  PlaceInUnits(new QLabel("Slow", this), 12, 127 + below, 18, 8);
  delay_ = PlaceInUnits(new QSlider(Qt::Horizontal, this), 30, 124 + below, 75, 15);
  delay_->setTickPosition(QSlider::NoTicks);
  // A page a fifth of the range, so a click beside the handle moves it a useful distance.
  delay_->setPageStep(kMaxClickDelay / 5);
  PlaceInUnits(new QLabel("Fast", this), 108, 127 + below, 17, 8);
  readout_ = PlaceInUnits(new QLabel(this), 125, 125 + below, 67, 12);
  // Centred both ways, its text lines up with "Slow" and "Fast" although the box stands higher.
  readout_->setAlignment(Qt::AlignCenter);

  PlaceInUnits(new QGroupBox("Game look", this), 6, 146 + below, 191, 32);
  lookInUse_ = PlaceInUnits(new QLabel(this), 12, 157 + below, 178, 8);
  lookInUse_->setTextFormat(Qt::PlainText);
  useLearned_ = PlaceInUnits(new QCheckBox("Use the learned look (from the next start)", this), 12,
                             166 + below, 178, 10);

  const int buttons = 150 + kLookUnits + below;
  ok_ = PlaceInUnits(new QPushButton("OK", this), 47, buttons, 50, 14);
  ok_->setDefault(true);
  cancel_ = PlaceInUnits(new QPushButton("Cancel", this), 103, buttons, 50, 14);

  connect(playSound_, &QCheckBox::clicked, this, &OptionsDialog::PlaySoundClicked);
  connect(play_, &QAbstractButton::clicked, this, [this] { services_.PlaySound(soundPath_->text()); });
  connect(browseSound_, &QAbstractButton::clicked, this, [this] { BrowseInto(*soundPath_, kSoundFiles); });
  connect(browseWordList_, &QAbstractButton::clicked, this, &OptionsDialog::BrowseForWordList);
  connect(delay_, &QSlider::valueChanged, this, &OptionsDialog::ShowDelay);
  connect(ok_, &QPushButton::clicked, this, &OptionsDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &OptionsDialog::reject);
}

void OptionsDialog::SetLookChoice(const LookChoice& look) {
  look_ = look;
  const QString text = look.inUse.isEmpty() ? QString("Game look: the shipped one") : look.inUse;
  lookInUse_->setText(lookInUse_->fontMetrics().elidedText(text, Qt::ElideMiddle, lookInUse_->width()));
  lookInUse_->setToolTip(PlainToolTip(text));
  useLearned_->setChecked(look.learnedPresent && look.useLearned);
  useLearned_->setEnabled(look.learnedPresent);
  useLearned_->setToolTip(look.learnedPresent ? QString() : "No look has been learned (tilewright-learn)");
}

void OptionsDialog::PlaySoundClicked() {
  // Re-checking the box brings back the path the dialog was filled with, not what was typed.
  const bool on = playSound_->isChecked();
  soundPath_->setEnabled(on);
  play_->setEnabled(on);
  browseSound_->setEnabled(on);
  soundPath_->setText(!on ? QString() : values_.waveSource.isEmpty() ? DefaultSoundFile() : values_.waveSource);
}

void OptionsDialog::BrowseInto(QLineEdit& edit, const FileFilter& filter) {
  const QString chosen = services_.ChooseFileToOpen(this, filter);
  if (!chosen.isEmpty()) edit.setText(chosen);
}

void OptionsDialog::BrowseForWordList() {
  const QString typed = wordList_->text();
  const QString chosen =
      services_.ChooseFileToOpen(this, kWordListFiles, WordListFolder(typed.isEmpty() ? wordListInUse_ : typed));
  if (chosen.isEmpty()) return;
  // Said now, while the user is choosing, rather than after OK.
  const QString problem = CheckWordListFile(chosen, services_);
  if (!problem.isEmpty()) {
    services_.ShowMessage(this, problem);
    return;
  }
  wordList_->setText(chosen);
}

void OptionsDialog::ShowDelay(int position) {
  // Single precision on purpose: 0.15f prints as 0.2 where the double 0.15 would print 0.1.
  const float seconds = static_cast<float>(kMaxClickDelay - position) / 1000.0f;
  readout_->setText(QString::asprintf("Delay %3.1f second", static_cast<double>(seconds)));
}

void OptionsDialog::accept() {
  values_.alwaysOnTop = alwaysOnTop_->isChecked();
  values_.alwaysPlayAgain = alwaysPlayAgain_->isChecked();
  values_.sortByEquity = sortByEquity_->isChecked();
  values_.playSoundOnStartup = playSound_->isChecked();
  // The sound edit is empty while the box is unchecked, so accepting then clears the path; the
  // default sound, shown for an empty setting, is stored as the empty setting it stands for.
  values_.waveSource = soundPath_->text() == DefaultSoundFile() ? QString() : soundPath_->text();
  // A stored list that could not be read (a drive not mounted at start-up, say) stays stored
  // unless the user chose another: OK for a new click speed must not forget it.
  const bool shownForEmpty = values_.dictionarySource.isEmpty() && wordList_->text() == wordListInUse_;
  if ((fallbackShown_.isEmpty() || wordList_->text() != fallbackShown_) && !shownForEmpty)
    values_.dictionarySource = wordList_->text();
  values_.clickDelay = kMaxClickDelay - delay_->value();
  if (look_.learnedPresent) look_.useLearned = useLearned_->isChecked();
  QDialog::accept();
}

}  // namespace tw
