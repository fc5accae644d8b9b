#pragma once
// The main window's dialogs as tilewright-shot pictures them: each opened by its own command and
// shown as a user sees it a step in (a word checked, the sound switched on), then closed.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

namespace tw {
class MainWindow;
}

// "options", "edit-dictionary", "check-word", "about".
const QStringList& DialogNames();

// Opens the named dialog from `window` with the window's own command, checks `word` where the
// dialog has a word to check, hands the dialog to `picture` once it has painted, and closes it
// again without changing anything. Returns when the dialog has closed; false for a name not in
// DialogNames().
bool PictureDialog(tw::MainWindow& window, const QString& name, const QString& word,
                   const std::function<void(QDialog&)>& picture);
