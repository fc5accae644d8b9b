#include "shell/dialogs/option_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

#include "shell/buttons.h"
#include "shell/dialogs/dialog_units.h"
#include "shell/services.h"

namespace tw {

COptionDlg::COptionDlg(ShellServices& services, const ProgramSettings& values, QWidget* parent)
    : QDialog(parent), services_(services), values_(values) {
  setWindowTitle("Program Options");
  setModal(true);
  setFixedSize(DialogUnitsX(200), DialogUnitsY(170));
  BuildControls();

  alwaysOnTop_->setChecked(values_.alwaysOnTop);
  alwaysPlayAgain_->setChecked(values_.alwaysPlayAgain);
  playSound_->setChecked(values_.playSoundOnStartup);
  PlaySoundClicked();
  wordList_->setText(values_.dictionarySource);
  delay_->setRange(0, kMaxClickDelay);
  // A stored delay the slider cannot show sits at the nearest end; clamping first also keeps the
  // subtraction from overflowing.
  delay_->setValue(kMaxClickDelay - std::clamp(values_.clickDelay, 0, kMaxClickDelay));
  ShowDelay(delay_->value());
  alwaysOnTop_->setFocus();
}

void COptionDlg::BuildControls() {
  // Created in tab order. Every control is a child of the dialog, placed over its group box; the
  // group boxes stay below because each is created before the controls it frames.
  //
  // The texts reach on towards their neighbours, and "Window" takes some of the wide "Auto play"
  // box, so a font wider than the one the layout was drawn for does not cut them.
  PlaceInUnits(new QGroupBox("Window", this), 6, 5, 79, 26);
  alwaysOnTop_ = PlaceInUnits(new QCheckBox("Always on top", this), 12, 16, 70, 10);
  PlaceInUnits(new QGroupBox("Auto play", this), 90, 5, 107, 26);
  alwaysPlayAgain_ = PlaceInUnits(new QCheckBox("Always play again", this), 96, 16, 95, 10);

  PlaceInUnits(new QGroupBox("Sound", this), 6, 33, 191, 43);
  playSound_ = PlaceInUnits(new QCheckBox("Play sound on startup", this), 12, 45, 110, 10);
  soundPath_ = PlaceInUnits(new QLineEdit(this), 12, 57, 142, 13);
  play_ = PlaceInUnits(new CZazeziButton(Bitmap::PlaySoundButton, this), 157, 57, 15, 13);
  browseSound_ = PlaceInUnits(new CZazeziButton(Bitmap::BrowseButton, this), 175, 57, 15, 13);

  PlaceInUnits(new QGroupBox("Dictionary", this), 6, 79, 191, 32);
  wordList_ = PlaceInUnits(new QLineEdit(this), 12, 91, 160, 13);
  browseWordList_ = PlaceInUnits(new CZazeziButton(Bitmap::BrowseButton, this), 175, 91, 15, 13);

  PlaceInUnits(new QGroupBox("Click Speed", this), 6, 113, 191, 30);
  PlaceInUnits(new QLabel("Slow", this), 12, 127, 18, 8);
  delay_ = PlaceInUnits(new QSlider(Qt::Horizontal, this), 30, 124, 75, 15);
  delay_->setTickPosition(QSlider::NoTicks);
  // A page a fifth of the range, so a click beside the handle moves it a useful distance.
  delay_->setPageStep(kMaxClickDelay / 5);
  PlaceInUnits(new QLabel("Fast", this), 108, 127, 17, 8);
  readout_ = PlaceInUnits(new QLabel(this), 125, 125, 67, 12);
  // Centred both ways, its text lines up with "Slow" and "Fast" although the box stands higher.
  readout_->setAlignment(Qt::AlignCenter);

  ok_ = PlaceInUnits(new QPushButton("OK", this), 47, 150, 50, 14);
  ok_->setDefault(true);
  cancel_ = PlaceInUnits(new QPushButton("Cancel", this), 103, 150, 50, 14);

  connect(playSound_, &QCheckBox::clicked, this, &COptionDlg::PlaySoundClicked);
  connect(play_, &QAbstractButton::clicked, this, [this] { services_.PlaySound(soundPath_->text()); });
  connect(browseSound_, &QAbstractButton::clicked, this,
          [this] { BrowseInto(*soundPath_, "Sound Files (*.wav)", "wav"); });
  connect(browseWordList_, &QAbstractButton::clicked, this,
          [this] { BrowseInto(*wordList_, "Dictionary Files (*.dic)", "dic"); });
  connect(delay_, &QSlider::valueChanged, this, &COptionDlg::ShowDelay);
  connect(ok_, &QPushButton::clicked, this, &COptionDlg::accept);
  connect(cancel_, &QPushButton::clicked, this, &COptionDlg::reject);
}

void COptionDlg::PlaySoundClicked() {
  // Re-checking the box brings back the path the dialog was filled with, not what was typed.
  const bool on = playSound_->isChecked();
  soundPath_->setEnabled(on);
  play_->setEnabled(on);
  browseSound_->setEnabled(on);
  soundPath_->setText(on ? values_.waveSource : QString());
}

void COptionDlg::BrowseInto(QLineEdit& edit, const QString& description, const QString& suffix) {
  const QString chosen = services_.ChooseFileToOpen(this, FileFilter{description, suffix});
  if (!chosen.isEmpty()) edit.setText(chosen);
}

void COptionDlg::ShowDelay(int position) {
  // Single precision on purpose: 0.15f prints as 0.2 where the double 0.15 would print 0.1.
  const float seconds = static_cast<float>(kMaxClickDelay - position) / 1000.0f;
  readout_->setText(QString::asprintf("Delay %3.1f second", static_cast<double>(seconds)));
}

void COptionDlg::accept() {
  values_.alwaysOnTop = alwaysOnTop_->isChecked();
  values_.alwaysPlayAgain = alwaysPlayAgain_->isChecked();
  values_.playSoundOnStartup = playSound_->isChecked();
  // The sound edit is empty while the box is unchecked, so accepting then clears the path.
  values_.waveSource = soundPath_->text();
  values_.dictionarySource = wordList_->text();
  values_.clickDelay = kMaxClickDelay - delay_->value();
  QDialog::accept();
}

}  // namespace tw
