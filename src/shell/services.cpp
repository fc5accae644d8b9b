#include "shell/services.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMessageBox>
#include <QSoundEffect>

namespace tw {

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

QtShellServices::QtShellServices() = default;
QtShellServices::~QtShellServices() { delete sound_; }

void QtShellServices::ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, kMessageCaption, text, QMessageBox::Ok);
}

namespace {
QString WithDefaultSuffix(const QString& name, const FileFilter& filter) {
  if (name.isEmpty() || filter.defaultSuffix.isEmpty() || !QFileInfo(name).suffix().isEmpty()) return name;
  return name + "." + filter.defaultSuffix;
}
}  // namespace

QString QtShellServices::ChooseFileToOpen(QWidget* parent, const FileFilter& filter) {
  QFileDialog dialog(parent, QString(), QString(), filter.description);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(filter.defaultSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

QString QtShellServices::ChooseFileToSave(QWidget* parent, const FileFilter& filter) {
  QFileDialog dialog(parent, QString(), QString(), filter.description);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // An existing file is replaced without asking.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setDefaultSuffix(filter.defaultSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return WithDefaultSuffix(dialog.selectedFiles().front(), filter);
}

void QtShellServices::OpenUrl(const QUrl& url) { QDesktopServices::openUrl(url); }

void QtShellServices::PlaySound(const QString& path) {
  if (!sound_) sound_ = new Sound;
  sound_->Play(path);
}

void QtShellServices::SetBusy(bool busy) {
  if (busy) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else QGuiApplication::restoreOverrideCursor();
}

}  // namespace tw
