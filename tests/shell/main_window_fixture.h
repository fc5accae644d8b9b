#pragma once
// What the main window's widget tests share: the window on an empty recorded desktop, with fake
// services and settings kept in a temporary folder, opened afresh for each case.

#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "fake_services.h"
#include "platform/recorded/recorded_desktop.h"
#include "shell/main_window.h"
#include "shell/support_pages.h"

namespace tw::test {

class MainWindowFixture : public QObject {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }

  QString WriteFile(const QString& name, const QByteArray& text) {
    QFile file(Path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) qFatal("cannot write %s", qPrintable(name));
    return Path(name);
  }

  // A window whose settings name the given word list.
  MainWindow& Open(const QString& wordList) {
    SettingsStore store(Path("settings.ini"));
    ProgramSettings settings;
    settings.dictionarySource = wordList;
    settings.alwaysOnTop = false;
    store.Write(settings);
    return OpenWithStoredSettings();
  }

  MainWindow& OpenWithStoredSettings() {
    window_.reset();
    // The program's data folder (its auto-play log, the refused words) lies in the test's folder.
    qputenv("XDG_DATA_HOME", Path("data").toUtf8());
    services_ = std::make_unique<FakeServices>();
    settings_ = std::make_unique<SettingsStore>(Path("settings.ini"));
    support_ = std::make_unique<SupportPages>(*services_);
    window_ = std::make_unique<MainWindow>(desktop_, *services_, *settings_, *support_);
    window_->show();
    window_->activateWindow();
    QCoreApplication::sendPostedEvents();
    if (!QTest::qWaitForWindowActive(window_.get())) qWarning("the window did not become active");
    return *window_;
  }

  QTemporaryDir dir_;
  RecordedDesktop desktop_;
  std::unique_ptr<FakeServices> services_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<SupportPages> support_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace tw::test
