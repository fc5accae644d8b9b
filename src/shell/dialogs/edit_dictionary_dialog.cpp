#include "shell/dialogs/edit_dictionary_dialog.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dictionary/word_list.h"
#include "shell/buttons.h"
#include "shell/dialogs/dialog_units.h"
#include "shell/dialogs/lowercase_edit.h"
#include "shell/dialogs/word_list_change.h"
#include "shell/services.h"
#include "shell/settings.h"

namespace tw {
namespace {

constexpr int kWidthUnits = 200;
constexpr int kHeightUnits = 171;

constexpr char kFound[] = "THE WORD <%1> FOUND";
constexpr char kNotFound[] = "THE WORD <%1> NOT FOUND";
constexpr char kAdded[] = "THE WORD <%1> ADDED";
constexpr char kAlreadyExists[] = "THE WORD <%1> ALREADY EXIST";
constexpr char kDeleted[] = "THE WORD <%1> DELETED";
// Refusals of a text the list cannot hold. The overlong text is not repeated: it would not fit.
constexpr char kTooLong[] = "TOO LONG: 15 LETTERS AT MOST";
constexpr char kTooShort[] = "TOO SHORT: 2 LETTERS AT LEAST";
constexpr char kNotLetters[] = "<%1> IS NOT A WORD: A-Z ONLY";

const QColor kMessageRed(150, 0, 0);

}  // namespace

EditDictionaryDialog::EditDictionaryDialog(WordList& dictionary, ShellServices& services, SettingsStore& settings,
                                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      dictionary_(dictionary),
      services_(services),
      settings_(settings) {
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
  for (QLineEdit* field : {searchField_, addField_, removeField_})
    connect(field, &QLineEdit::textChanged, this, [this] { HideMessage(); });

  ShowFileName();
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

  wordRow(group("Search", 35), Bitmap::LookUpButton, searchField_, searchButton_);
  wordRow(group("Add new word", 68), Bitmap::AddButton, addField_, addButton_);
  wordRow(group("Remove a word", 101), Bitmap::RemoveButton, removeField_, removeButton_);

  message_ = PlaceInUnits(new QLabel(this), 7, 135, 186, 12);
  message_->setAlignment(Qt::AlignCenter);
  message_->setAutoFillBackground(true);
  QPalette red = message_->palette();
  red.setColor(QPalette::Window, kMessageRed);
  red.setColor(QPalette::WindowText, Qt::white);
  message_->setPalette(red);

  save_ = PlaceInUnits(new QPushButton("Save", this), 7, 151, 50, 14);
  abort_ = PlaceInUnits(new QPushButton("Abort", this), 61, 151, 50, 14);
  done_ = PlaceInUnits(new QPushButton("Done", this), 143, 151, 50, 14);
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
  const QString path = services_.ChooseFileToOpen(this, kWordListFiles);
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
    // After a fallback the list in use is the default one, and that is the path recorded.
    const QString loaded = QString::fromStdString(dictionary_.FileName());
    if (settings_.WriteDictionarySource(loaded)) {
      fileChanged_ = true;
      newFileName_ = loaded;
    } else {
      services_.ShowMessage(this, "Options setting could not be saved in registry file");
    }
  }
  ShowFileName();
}

void EditDictionaryDialog::ShowMessage(const char* format, const std::string& word) {
  const QString text(format);
  message_->setText(text.contains("%1") ? text.arg(QString::fromStdString(word)) : text);
  message_->show();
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
  fileName_->setToolTip(name);
}

}  // namespace tw
