#pragma once
// What the shell asks of the desktop: message boxes, file dialogs, opening addresses, sound and
// the wait cursor. The windows receive one of these through their constructors, so tests can
// stand in for the desktop and see every request without blocking on a dialog.

#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace tw {

inline constexpr char kMessageCaption[] = "Tessarix Scanner";

struct FileFilter {
  QString description;    // e.g. "Tessarix Files (*.tsb)"
  QString defaultSuffix;  // appended when the user types a name without one
  // Offers "All files (*)" after the description, for files named any way (the word list beside
  // the program is "dictionary.dat"). While it is chosen no suffix is appended.
  bool offerAllFiles = false;
};

inline constexpr char kAllFiles[] = "All files (*)";

// What a file dialog offers for `filter`, the filter's own description first.
QStringList NameFilters(const FileFilter& filter);

class ShellServices {
 public:
  virtual ~ShellServices() = default;
  // An information message with an OK button, titled kMessageCaption.
  virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
  // A question with Yes and No buttons, titled kMessageCaption, No the default; true for Yes.
  virtual bool Confirm(QWidget* parent, const QString& question) = 0;
  // A question with one button for each answer, titled kMessageCaption; the first answer is the
  // default and the last is taken when the user closes the box. Returns the answer's index.
  virtual int Ask(QWidget* parent, const QString& question, const QStringList& answers) = 0;
  // Empty when the user cancels. The dialog opens in `folder` when it is given.
  virtual QString ChooseFileToOpen(QWidget* parent, const FileFilter& filter, const QString& folder = {}) = 0;
  // Files of the filter's own kind (its default suffix, in any case) are replaced without asking;
  // for an existing file of another kind the user is asked first, and No goes back to choosing.
  virtual QString ChooseFileToSave(QWidget* parent, const FileFilter& filter) = 0;
  virtual void OpenUrl(const QUrl& url) = 0;
  // Starts playing a wave file and returns at once; a failure passes silently.
  virtual void PlaySound(const QString& path) = 0;
  virtual void SetBusy(bool busy) = 0;
};

// The real desktop.
class QtShellServices : public ShellServices {
 public:
  QtShellServices();
  ~QtShellServices() override;
  void ShowMessage(QWidget* parent, const QString& text) override;
  bool Confirm(QWidget* parent, const QString& question) override;
  int Ask(QWidget* parent, const QString& question, const QStringList& answers) override;
  QString ChooseFileToOpen(QWidget* parent, const FileFilter& filter, const QString& folder = {}) override;
  QString ChooseFileToSave(QWidget* parent, const FileFilter& filter) override;
  void OpenUrl(const QUrl& url) override;
  void PlaySound(const QString& path) override;
  void SetBusy(bool busy) override;

 private:
  class Sound;
  Sound* sound_ = nullptr;
};

}  // namespace tw
