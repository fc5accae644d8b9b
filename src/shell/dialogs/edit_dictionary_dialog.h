#pragma once
// The Edit Dictionary dialog: search the word list, stage additions and removals, write them to
// the word list file or throw them away, and choose another word list file.
//
// Staged edits live in the WordList's pending lists until they are saved or discarded; the
// dialog is not left with edits pending without asking what becomes of them. Its "pending" state
// enables Save and Abort and locks the file choice, so a list with unsaved edits of its own is
// never swapped out from under them.

#include <QDialog>
#include <QString>

#include <string>

#include "dictionary/refused_words.h"
#include "dictionary/word_list.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tw {

class BitmapButton;
class SettingsStore;
class ShellServices;

class EditDictionaryDialog : public QDialog {
  Q_OBJECT
 public:
  // `refused` holds the words the game refused from this list; they are shown and can be allowed
  // again. Without it that part of the dialog is disabled.
  EditDictionaryDialog(WordList& dictionary, ShellServices& services, SettingsStore& settings,
                       QWidget* parent = nullptr, RefusedWords* refused = nullptr);

  // True once another word list was loaded and recorded as "DictionarySource"; the caller keeps
  // its own copy of that setting in step with NewFileName(), the path recorded last.
  bool FileChanged() const { return fileChanged_; }
  QString NewFileName() const { return newFileName_; }

  // The controls, for tests.
  QLineEdit& FileNameField() const { return *fileName_; }
  BitmapButton& ChangeFileButton() const { return *changeFile_; }
  QLineEdit& SearchField() const { return *searchField_; }
  BitmapButton& SearchButton() const { return *searchButton_; }
  QLineEdit& AddField() const { return *addField_; }
  BitmapButton& AddButton() const { return *addButton_; }
  QLineEdit& RemoveField() const { return *removeField_; }
  BitmapButton& RemoveButton() const { return *removeButton_; }
  QComboBox& RefusedBox() const { return *refusedBox_; }
  QPushButton& AllowButton() const { return *allow_; }
  QLabel& MessageLabel() const { return *message_; }
  // How the list in use takes letter case (CaseNote); empty when there is nothing to say.
  QLabel& CaseNoteLabel() const { return *caseNote_; }
  QPushButton& SaveButton() const { return *save_; }
  QPushButton& AbortButton() const { return *abort_; }
  QPushButton& DoneButton() const { return *done_; }

  // Done, the close box and Escape: with edits staged and not saved, the user is asked whether
  // to save them, discard them or go back to the dialog.
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void Search();
  void Add();
  void Remove();
  void Save();
  void Abort();
  void ChangeFile();
  void ShowRefused();
  void AllowRefused();

  // The field's word in lower case, or empty when the field is.
  static std::string WordIn(const QLineEdit& field);
  // Says so when the field holds more than a word can; the fields do not cut what is typed.
  bool RefusedAsTooLong(const QLineEdit& field);
  void ShowMessage(const char* format, const std::string& word);
  // An edit that staged the word or took back its opposite shows `accepted` and enables Save and
  // Abort; a refused one says why.
  void ShowOutcome(WordList::EditOutcome outcome, const char* accepted, const std::string& word);
  void HideMessage();
  void SetPending(bool on);
  void ShowFileName();

  WordList& dictionary_;
  ShellServices& services_;
  SettingsStore& settings_;
  RefusedWords* refused_;
  bool fileChanged_ = false;
  QString newFileName_;

  QLineEdit* fileName_ = nullptr;
  BitmapButton* changeFile_ = nullptr;
  QLineEdit* searchField_ = nullptr;
  BitmapButton* searchButton_ = nullptr;
  QLineEdit* addField_ = nullptr;
  BitmapButton* addButton_ = nullptr;
  QLineEdit* removeField_ = nullptr;
  BitmapButton* removeButton_ = nullptr;
  QLabel* message_ = nullptr;
  QLabel* caseNote_ = nullptr;
  QComboBox* refusedBox_ = nullptr;
  QPushButton* allow_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* abort_ = nullptr;
  QPushButton* done_ = nullptr;
};

}  // namespace tw
