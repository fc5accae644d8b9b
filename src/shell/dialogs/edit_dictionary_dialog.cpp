#include "shell/dialogs/edit_dictionary_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dictionary/word_list.h"
#include "shell/buttons.h"
#include "shell/dialogs/answer_label.h"
#include "shell/dialogs/dialog_units.h"
#include "shell/dialogs/lowercase_edit.h"
#include "shell/dialogs/word_list_change.h"
#include "shell/services.h"
#include "shell/settings.h"
#include "shell/plain_text.h"

namespace tw {
namespace {

constexpr int kWidthUnits = 200;
constexpr int kHeightUnits = 214;
// The line under the file name that says how the list takes letter case.
constexpr int kNoteUnits = 10;

constexpr char kFound[] = "THE WORD <%1> FOUND";
constexpr char kNotFound[] = "THE WORD <%1> NOT FOUND";
constexpr char kAdded[] = "THE WORD <%1> ADDED";
constexpr char kAlreadyExists[] = "THE WORD <%1> ALREADY EXIST";
constexpr char kDeleted[] = "THE WORD <%1> DELETED";
// Refusals of a text the list cannot hold. The overlong text is not repeated: it would not fit.
constexpr char kTooLong[] = "TOO LONG: 15 LETTERS AT MOST";
constexpr char kTooShort[] = "TOO SHORT: 2 LETTERS AT LEAST";
constexpr char kNotLetters[] = "<%1> IS NOT A WORD: A-Z ONLY";


}  // namespace

EditDictionaryDialog::EditDictionaryDialog(WordList& dictionary, ShellServices& services, SettingsStore& settings,
                                           QWidget* parent, RefusedWords* refused)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      dictionary_(dictionary),
      services_(services),
      settings_(settings),
      refused_(refused) {
  setWindowTitle("Edit Dictionary");
  setFixedSize(DialogUnitsX(kWidthUnits), DialogUnitsY(kHeightUnits));
  BuildControls();

  connect(searchButton_, &QAbstractButton::clicked, this, [this] { Search(); });
  connect(addButton_, &QAbstractButton::clicked, this, [this] { Add(); });
  connect(removeButton_, &QAbstractButton::clicked, this, [this] { Remove(); });
  connect(save_, &QAbstractButton::clicked, this, [this] { Save(); });
  connect(abort_, &QAbstractButton::clicked, this, [this] { Abort(); });
  connect(done_, &QAbstractButton::clicked, this, &QDialog::reject);
  connect(changeFile_, &QAbstractButton::clicked, this, [this] { ChangeFile(); });
  connect(allow_, &QAbstractButton::clicked, this, [this] { AllowRefused(); });
  for (QLineEdit* field : {searchField_, addField_, removeField_})
    connect(field, &QLineEdit::textChanged, this, [this] { HideMessage(); });

  ShowFileName();
  ShowRefused();
  HideMessage();
  // Edits left pending by an earlier opening stay in the lists, but only an edit staged in this
  // one enables Save and Abort.
  SetPending(false);
  searchField_->setFocus();
}

void EditDictionaryDialog::BuildControls() {
  // Each group box frames one field and its button and is made before them, so that they lie on
  // top of it; returns the row they sit on.
  const auto group = [this](const char* title, int y) {
    PlaceInUnits(new QGroupBox(title, this), 7, y, 186, 30);
    return y + 12;
  };
  const auto wordRow = [this](int y, Bitmap bitmap, QLineEdit*& field, BitmapButton*& button) {
    field = PlaceInUnits(NewLowercaseEdit(this, Overlong::Keep), 14, y, 122, 13);
    button = PlaceInUnits(new BitmapButton(bitmap, this), 142, y, 44, 13);
  };

  PlaceInUnits(new QLabel("Dictionary file in use:", this), 7, 7, 186, 8);
  fileName_ = PlaceInUnits(new QLineEdit(this), 7, 17, 166, 13);
  fileName_->setReadOnly(true);
  changeFile_ = PlaceInUnits(new BitmapButton(Bitmap::OpenFileButton, this), 178, 17, 15, 13);
  changeFile_->setToolTip("Choose another word list file");
  caseNote_ = PlaceInUnits(new QLabel(this), 7, 32, 186, 8);
  caseNote_->setTextFormat(Qt::PlainText);

  const int y = kNoteUnits;
  wordRow(group("Search", 35 + y), Bitmap::LookUpButton, searchField_, searchButton_);
  wordRow(group("Add new word", 68 + y), Bitmap::AddButton, addField_, addButton_);
  wordRow(group("Remove a word", 101 + y), Bitmap::RemoveButton, removeField_, removeButton_);

  PlaceInUnits(new QGroupBox("Refused by the game", this), 7, 134 + y, 186, 30);
  refusedBox_ = PlaceInUnits(new QComboBox(this), 14, 146 + y, 122, 13);
  refusedBox_->setToolTip("Words the game refused although the list holds them; they are not proposed");
  allow_ = PlaceInUnits(new QPushButton("Allow", this), 142, 146 + y, 44, 13);
  allow_->setToolTip("Propose this word again");

  message_ = PlaceInUnits(new QLabel(this), 7, 168 + y, 186, 12);
  message_->setTextFormat(Qt::PlainText);
  message_->setAlignment(Qt::AlignCenter);
  message_->setAutoFillBackground(true);

  save_ = PlaceInUnits(new QPushButton("Save", this), 7, 184 + y, 50, 14);
  abort_ = PlaceInUnits(new QPushButton("Abort", this), 61, 184 + y, 50, 14);
  done_ = PlaceInUnits(new QPushButton("Done", this), 143, 184 + y, 50, 14);
}

void EditDictionaryDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QDialog::keyPressEvent(event);
    return;
  }
  // Enter never ends this dialog: it runs the action of the field that has the focus. A focused
  // push button takes Enter itself before it gets here.
  const QWidget* focus = focusWidget();
  if (focus == searchField_) Search();
  else if (focus == addField_) Add();
  else if (focus == removeField_) Remove();
}

std::string EditDictionaryDialog::WordIn(const QLineEdit& field) {
  // Typed text is lowercased as it comes in; text set by the program is lowercased here.
  return field.text().toLower().toStdString();
}

bool EditDictionaryDialog::RefusedAsTooLong(const QLineEdit& field) {
  // Counted in characters, as the user sees them, not in the bytes of their encoding.
  if (field.text().size() <= WordList::kLongest) return false;
  ShowMessage(kTooLong, {});
  return true;
}

void EditDictionaryDialog::Search() {
  const std::string word = WordIn(*searchField_);
  if (word.empty() || RefusedAsTooLong(*searchField_)) return;
  ShowMessage(dictionary_.WillContain(word) ? kFound : kNotFound, word);
}

void EditDictionaryDialog::Add() {
  const std::string word = WordIn(*addField_);
  if (word.empty() || RefusedAsTooLong(*addField_)) return;
  ShowOutcome(dictionary_.StageAddition(word), kAdded, word);
}

void EditDictionaryDialog::Remove() {
  const std::string word = WordIn(*removeField_);
  if (word.empty() || RefusedAsTooLong(*removeField_)) return;
  ShowOutcome(dictionary_.StageRemoval(word), kDeleted, word);
}

void EditDictionaryDialog::ShowOutcome(WordList::EditOutcome outcome, const char* accepted, const std::string& word) {
  switch (outcome) {
    case WordList::EditOutcome::Staged:
    case WordList::EditOutcome::Unstaged:
      ShowMessage(accepted, word);
      SetPending(true);
      return;
    case WordList::EditOutcome::AlreadyListed:
      ShowMessage(kAlreadyExists, word);
      return;
    case WordList::EditOutcome::NotListed:
      ShowMessage(kNotFound, word);
      return;
    case WordList::EditOutcome::NotAWord:
      ShowMessage(QString::fromStdString(word).size() < WordList::kShortest ? kTooShort : kNotLetters, word);
      return;
  }
}

void EditDictionaryDialog::Save() {
  if (dictionary_.HasPendingEdits()) {
    // The file is written from the words alone: whatever else it holds is lost, so ask first.
    if (dictionary_.Skipped() > 0 &&
        !services_.Confirm(this, QString("The word list file %1\nhas %2. Saving writes the words alone, so %3 will be "
                                         "lost.\n\nSave all the same?")
                                     .arg(QString::fromStdString(dictionary_.FileName()),
                                          LinesThatAreNotWords(dictionary_.Skipped()),
                                          dictionary_.Skipped() == 1 ? "that line" : "those lines")))
      return;
    dictionary_.ApplyPendingEdits();
    // The edits stay applied to the list in use; a failed write leaves the file as it was (it is
    // replaced only when written whole) and must be said, or the edits are lost at the next start.
    std::string error;
    if (!dictionary_.Save(&error))
      services_.ShowMessage(this, "The word list could not be saved: " + QString::fromStdString(error));
  }
  SetPending(false);
  HideMessage();
}

void EditDictionaryDialog::Abort() {
  dictionary_.DiscardPendingEdits();
  SetPending(false);
  HideMessage();
}

void EditDictionaryDialog::ChangeFile() {
  const QString path =
      services_.ChooseFileToOpen(this, kWordListFiles, WordListFolder(QString::fromStdString(dictionary_.FileName())));
  if (path.isEmpty()) return;
  // Let the window repaint where the file dialog was before the load keeps the program busy.
  QCoreApplication::processEvents();
  // Read beside the list in use, which stays when the chosen file cannot serve.
  WordList chosen;
  chosen.SetBusyHandler([this](bool busy) { services_.SetBusy(busy); });
  const QString problem = ReadChosenWordList(chosen, path);
  if (!problem.isEmpty()) {
    services_.ShowMessage(this, problem);
  } else {
    dictionary_.SwapList(chosen);
    // The refused words belong to the list that was in use; the new list's show at the next
    // opening.
    refused_ = nullptr;
    ShowRefused();
    // After a fallback the list in use is the default one, and that is the path recorded.
    const QString loaded = QString::fromStdString(dictionary_.FileName());
    if (settings_.WriteDictionarySource(loaded)) {
      fileChanged_ = true;
      newFileName_ = loaded;
    } else {
      services_.ShowMessage(this, kSettingsNotSaved);
    }
  }
  ShowFileName();
}

void EditDictionaryDialog::ShowRefused() {
  refusedBox_->clear();
  if (refused_)
    for (const std::string& word : refused_->Words()) refusedBox_->addItem(QString::fromStdString(word));
  const bool any = refusedBox_->count() > 0;
  refusedBox_->setEnabled(any);
  allow_->setEnabled(any);
}

void EditDictionaryDialog::AllowRefused() {
  if (!refused_ || refusedBox_->currentIndex() < 0) return;
  std::string error;
  if (!refused_->Remove(refusedBox_->currentText().toStdString(), &error))
    services_.ShowMessage(this, "The refused words could not be saved: " + QString::fromStdString(error));
  ShowRefused();
}

void EditDictionaryDialog::ShowMessage(const char* format, const std::string& word) {
  const QString text(format);
  message_->setText(text.contains("%1") ? text.arg(QString::fromStdString(word)) : text);
  PaintAnswer(*message_, format == kFound || format == kAdded || format == kDeleted);
  message_->show();
}

void EditDictionaryDialog::reject() {
  // Staged edits live only in memory: leaving with them would lose them at the latest when the
  // program ends, and the solver never sees them. Ask what becomes of them.
  if (dictionary_.HasPendingEdits()) {
    const auto count = [](const std::vector<std::string>& words, const char* one, const char* many) {
      return words.size() == 1 ? QString(one) : QString(many).arg(words.size());
    };
    const int answer = services_.Ask(
        this,
        QString("The word list has changes that are not saved: %1 and %2.\n\nSave them to the word list file?")
            .arg(count(dictionary_.PendingAdditions(), "1 word added", "%1 words added"),
                 count(dictionary_.PendingRemovals(), "1 word removed", "%1 words removed")),
        {"Save", "Discard", "Go back"});
    if (answer == 0) {
      Save();
      // A save the user did not confirm keeps the dialog open with the edits.
      if (dictionary_.HasPendingEdits()) return;
    } else if (answer == 1) {
      Abort();
    } else {
      return;
    }
  }
  QDialog::reject();
}

void EditDictionaryDialog::HideMessage() { message_->hide(); }

void EditDictionaryDialog::SetPending(bool on) {
  changeFile_->setEnabled(!on);
  save_->setEnabled(on);
  abort_->setEnabled(on);
}

void EditDictionaryDialog::ShowFileName() {
  const QString name = QString::fromStdString(dictionary_.FileName());
  fileName_->setText(name);
  // Show the start of a long path, as the field always has; the whole path is in the tip.
  fileName_->setCursorPosition(0);
  fileName_->setToolTip(PlainToolTip(name));
  caseNote_->setText(CaseNote(dictionary_));
}

}  // namespace tw
