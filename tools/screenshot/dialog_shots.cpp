#include "dialog_shots.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

#include "shell/buttons.h"
#include "shell/dialogs/check_word_dialog.h"
#include "shell/dialogs/edit_dictionary_dialog.h"
#include "shell/dialogs/options_dialog.h"
#include "shell/main_window.h"

namespace {

// Long enough for the dialog to lay itself out and paint.
constexpr int kPaintMs = 300;

// The step in that the picture shows.
void Prepare(QDialog& dialog, const QString& word) {
  if (auto* check = qobject_cast<tw::CheckWordDialog*>(&dialog)) {
    check->WordField().setText(word);
    check->CheckButton().click();
  } else if (auto* editor = qobject_cast<tw::EditDictionaryDialog*>(&dialog)) {
    editor->SearchField().setText(word);
    editor->SearchButton().click();
  } else if (auto* options = qobject_cast<tw::OptionsDialog*>(&dialog)) {
    // Switched on, the sound's path and buttons show as they are used.
    if (!options->PlaySoundBox().isChecked()) options->PlaySoundBox().click();
  }
}

}  // namespace

const QStringList& DialogNames() {
  static const QStringList names{"options", "edit-dictionary", "check-word", "about"};
  return names;
}

bool PictureDialog(tw::MainWindow& window, const QString& name, const QString& word,
                   const std::function<void(QDialog&)>& picture) {
  const qsizetype which = DialogNames().indexOf(name);
  if (which < 0) return false;
  // Runs once the command's dialog is up, inside its own event loop.
  QTimer::singleShot(0, &window, [word, picture] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    Prepare(*dialog, word);
    QTimer::singleShot(kPaintMs, dialog, [dialog, picture] {
      picture(*dialog);
      dialog->reject();
    });
  });
  switch (which) {
    case 0: window.ProgramOptions(); break;
    case 1: window.EditDictionary(); break;
    case 2: window.CheckWord(); break;
    default: window.ShowAbout(); break;
  }
  return true;
}
