#include "shell/services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <mmsystem.h>
// mmsystem.h makes a macro of PlaySound (PlaySoundW), which would rename our own method.
#undef PlaySound
#else
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#endif

namespace tw {

#ifdef _WIN32
// The system's own wave player, which plays on its own thread and returns at once. SND_NODEFAULT:
// a file that cannot be played stays silent instead of ringing the system's default sound.
class QtShellServices::Sound {
 public:
  void Play(const QString& path) {
    PlaySoundW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), nullptr,
               SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
  }
};
#else
// One sound effect kept for the program's life: QSoundEffect plays asynchronously and must
// outlive the playback it started.
class QtShellServices::Sound {
 public:
  void Play(const QString& path) {
    // Without an audio output there is nothing to play to; never wait for one.
    if (QMediaDevices::audioOutputs().isEmpty()) return;
    effect_.setSource(QUrl::fromLocalFile(path));
    effect_.play();
  }

 private:
  QSoundEffect effect_;
};
#endif

QtShellServices::QtShellServices() = default;
QtShellServices::~QtShellServices() { delete sound_; }

// The texts name files and windows as they are; a name that looks like HTML stays plain text.
void QtShellServices::ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Information, kMessageCaption, text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool QtShellServices::Confirm(QWidget* parent, const QString& question) {
  QMessageBox box(QMessageBox::Question, kMessageCaption, question, QMessageBox::Yes | QMessageBox::No, parent);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

int QtShellServices::Ask(QWidget* parent, const QString& question, const QStringList& answers) {
  QMessageBox box(QMessageBox::Question, kMessageCaption, question, QMessageBox::NoButton, parent);
  box.setTextFormat(Qt::PlainText);
  QList<QAbstractButton*> buttons;
  for (const QString& answer : answers) buttons << box.addButton(answer, QMessageBox::AcceptRole);
  if (buttons.isEmpty()) return -1;
  box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
  box.setEscapeButton(buttons.back());
  box.exec();
  const int index = static_cast<int>(buttons.indexOf(box.clickedButton()));
  return index < 0 ? static_cast<int>(buttons.size()) - 1 : index;
}

QStringList NameFilters(const FileFilter& filter) {
  QStringList filters{filter.description};
  if (filter.offerAllFiles) filters << kAllFiles;
  return filters;
}

namespace {

QString WithSuffix(const QString& name, const QString& suffix) {
  if (name.isEmpty() || suffix.isEmpty() || !QFileInfo(name).suffix().isEmpty()) return name;
  return name + "." + suffix;
}

// A file of the kind the dialog saves is replaced without asking, as it always has been; any
// other existing file may be something the user did not mean to lose.
bool AskBeforeReplacing(const QString& file, const FileFilter& filter) {
  const QFileInfo info(file);
  return info.exists() && info.suffix().compare(filter.defaultSuffix, Qt::CaseInsensitive) != 0;
}

// The platform's file dialog with the filter's entries. The default suffix goes only with the
// filter's own entry: under "All files" a name without a suffix means that very file.
class FileDialog : public QFileDialog {
 public:
  FileDialog(QWidget* parent, const FileFilter& filter) : QFileDialog(parent), filter_(filter) {
    setNameFilters(NameFilters(filter));
    setDefaultSuffix(filter.defaultSuffix);
  }

  void accept() override {
    setDefaultSuffix(selectedNameFilter() == filter_.description ? filter_.defaultSuffix : QString());
    QFileDialog::accept();
  }

 private:
  FileFilter filter_;
};

}  // namespace

QString QtShellServices::ChooseFileToOpen(QWidget* parent, const FileFilter& filter, const QString& folder) {
  FileDialog dialog(parent, filter);
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

QString QtShellServices::ChooseFileToSave(QWidget* parent, const FileFilter& filter) {
  FileDialog dialog(parent, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The dialog's own question would come for every file; the question below skips the files of
  // the dialog's own kind.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString file = WithSuffix(dialog.selectedFiles().front(), dialog.defaultSuffix());
    if (!AskBeforeReplacing(file, filter)) return file;
    if (Confirm(parent, QString("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(file).fileName())))
      return file;
  }
}

void QtShellServices::OpenUrl(const QUrl& url) {
  if (QDesktopServices::openUrl(url)) return;
  // A system with no program for the kind of page or file (no browser, no text viewer) would
  // otherwise leave the click without an answer.
  const QString what = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
  ShowMessage(QApplication::activeWindow(), "No program on this system could open\n" + what);
}

void QtShellServices::PlaySound(const QString& path) {
  if (!sound_) sound_ = new Sound;
  sound_->Play(path);
}

void QtShellServices::SetBusy(bool busy) {
  if (busy) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else QGuiApplication::restoreOverrideCursor();
}

}  // namespace tw
