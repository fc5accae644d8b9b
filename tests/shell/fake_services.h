#pragma once
// A desktop that records what the windows ask of it and answers file dialogs from a script.

#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>

#include "shell/services.h"

namespace tw::test {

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
  QString ChooseFileToOpen(QWidget*, const FileFilter& filter) override { return Answer(filter); }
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
