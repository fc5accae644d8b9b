#pragma once
// A desktop that records what the windows ask of it and answers file dialogs from a script.

#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>

#include "shell/services.h"

namespace tw::test {

// What the user reads when the settings cannot be stored: the registry on Windows, a file elsewhere.
#ifdef _WIN32
inline constexpr char kSettingsNotSavedHere[] = "Options setting could not be saved in registry file";
#else
inline constexpr char kSettingsNotSavedHere[] = "Options setting could not be saved in settings file";
#endif

class FakeServices : public ShellServices {
 public:
  void ShowMessage(QWidget*, const QString& text) override { messages << text; }
  bool Confirm(QWidget*, const QString& question) override {
    questions << question;
    if (confirmAnswers.empty()) return false;
    const bool yes = confirmAnswers.front();
    confirmAnswers.pop_front();
    return yes;
  }
  int Ask(QWidget*, const QString& question, const QStringList& answers) override {
    questions << question;
    askedAnswers << answers;
    if (askAnswers.empty()) return static_cast<int>(answers.size()) - 1;  // closed: the last answer
    const int answer = askAnswers.front();
    askAnswers.pop_front();
    return answer;
  }
  QString ChooseFileToOpen(QWidget*, const FileFilter& filter, const QString& folder = {}) override {
    folders << folder;
    return Answer(filter);
  }
  QString ChooseFileToSave(QWidget*, const FileFilter& filter) override { return Answer(filter); }
  void OpenUrl(const QUrl& url) override { urls << url; }
  void PlaySound(const QString& path) override { sounds << path; }
  void SetBusy(bool busy) override {
    busyChanges << busy;
    if (busy && onBusy) onBusy();
  }

  QStringList messages;
  QStringList questions;
  std::deque<bool> confirmAnswers;  // none left: No
  std::deque<int> askAnswers;       // the index of the answer; none left: the last one
  QList<QStringList> askedAnswers;
  QStringList folders;              // where each file-open dialog opened
  QList<QUrl> urls;
  QStringList sounds;
  QList<bool> busyChanges;
  // Runs when the wait cursor is shown, so a test can act in the middle of a long command (a
  // scan shows it).
  std::function<void()> onBusy;
  std::deque<QString> fileAnswers;  // an empty answer is a cancelled dialog
  QStringList filters;
  QStringList nameFilters;  // what each file dialog offers, joined by ";;"

 private:
  QString Answer(const FileFilter& filter) {
    filters << filter.description;
    nameFilters << NameFilters(filter).join(";;");
    if (fileAnswers.empty()) return {};
    QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
  }
};

}  // namespace tw::test
