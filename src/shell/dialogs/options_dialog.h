#pragma once
// Program Options: the six settings in one modal dialog. The caller fills it, runs it and, when it
// ends with OK, takes Values() back and applies and saves them; the dialog itself touches neither
// the settings store nor the main window. Besides editing, it plays the chosen sound and browses
// for the sound file and the word list through the shell's services; a word list file is read as
// it is chosen, and one that is no word list is refused at once.

#include <QDialog>

#include "shell/services.h"
#include "shell/settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace tw {

class BitmapButton;

// The look the game is read with: the one in use, and whether the user's learned look may be
// chosen instead of the shipped one. A choice takes effect at the next start.
struct LookChoice {
  QString inUse;  // as the About box names it
  bool learnedPresent = false;
  bool useLearned = true;
};

class OptionsDialog : public QDialog {
  Q_OBJECT
 public:
  // The slider runs over the delays it can set; its position is kMaxClickDelay minus the delay,
  // so the left end is slow and the right end fast.
  static constexpr int kMaxClickDelay = 3000;

  OptionsDialog(ShellServices& services, const ProgramSettings& values, QWidget* parent = nullptr);
  // `wordListInUse` is the file of the list the program uses. When the stored list could not be
  // read the program uses the one beside it: the dialog then shows that one, and says that the
  // stored one could not be read.
  // `caseNote` says how the list in use takes its letter case (CaseNote), empty for nothing.
  OptionsDialog(ShellServices& services, const ProgramSettings& values, const QString& wordListInUse,
                QWidget* parent = nullptr, const QString& caseNote = {});

  // The values the dialog was filled with until OK reads the controls back; Cancel reads nothing.
  ProgramSettings Values() const { return values_; }

  // Shows the look in use and the choice of look; UseLearnedLook() is read back by OK.
  void SetLookChoice(const LookChoice& look);
  bool UseLearnedLook() const { return look_.useLearned; }

  // The controls, for tests.
  QCheckBox& AlwaysOnTopBox() const { return *alwaysOnTop_; }
  QCheckBox& AlwaysPlayAgainBox() const { return *alwaysPlayAgain_; }
  QCheckBox& SortByEquityBox() const { return *sortByEquity_; }
  QCheckBox& PlaySoundBox() const { return *playSound_; }
  QLineEdit& SoundPathEdit() const { return *soundPath_; }
  BitmapButton& PlayButton() const { return *play_; }
  BitmapButton& SoundBrowseButton() const { return *browseSound_; }
  QLineEdit& WordListEdit() const { return *wordList_; }
  // Hidden unless the stored word list could not be read.
  QLabel& WordListNote() const { return *wordListNote_; }
  // Hidden unless the list in use is read from capitals or has entries in capitals.
  QLabel& CaseNoteLabel() const { return *caseNote_; }
  BitmapButton& WordListBrowseButton() const { return *browseWordList_; }
  QSlider& DelaySlider() const { return *delay_; }
  QLabel& DelayReadout() const { return *readout_; }
  QLabel& LookInUseLabel() const { return *lookInUse_; }
  QCheckBox& LearnedLookBox() const { return *useLearned_; }
  QPushButton& OkButton() const { return *ok_; }
  QPushButton& CancelButton() const { return *cancel_; }

  void accept() override;

 private:
  void BuildControls(bool noteOnWordList, bool caseNote);
  void PlaySoundClicked();
  void BrowseInto(QLineEdit& edit, const FileFilter& filter);
  void BrowseForWordList();
  void ShowDelay(int position);

  ShellServices& services_;
  ProgramSettings values_;
  QString wordListInUse_;
  LookChoice look_;
  // The list in use, shown in place of a stored one that could not be read; empty otherwise.
  QString fallbackShown_;

  QCheckBox* alwaysOnTop_ = nullptr;
  QCheckBox* alwaysPlayAgain_ = nullptr;
  QCheckBox* sortByEquity_ = nullptr;
  QCheckBox* playSound_ = nullptr;
  QLineEdit* soundPath_ = nullptr;
  BitmapButton* play_ = nullptr;
  BitmapButton* browseSound_ = nullptr;
  QLineEdit* wordList_ = nullptr;
  BitmapButton* browseWordList_ = nullptr;
  QLabel* wordListNote_ = nullptr;
  QLabel* caseNote_ = nullptr;
  QSlider* delay_ = nullptr;
  QLabel* readout_ = nullptr;
  QLabel* lookInUse_ = nullptr;
  QCheckBox* useLearned_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace tw
