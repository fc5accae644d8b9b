#pragma once
// What the tests of this folder share: the main window on the real X11 desktop, right of the
// practice page's 848 x 600 app window (which opens in the screen's top-left corner), and the
// page in Chromium once a test starts it. The window's settings are a test's own.

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

#include "browser.h"
#include "fake_services.h"
#include "platform/open_desktop.h"
#include "shell/main_window.h"
#include "shell/support_library.h"

namespace tw::test {

class WindowBesidePage : public QObject {
 protected:
  // Stores `settings` (never topmost, which would cover the page) and shows the window. Empty
  // when it is up, else what went wrong.
  QString OpenWindow(ProgramSettings settings) {
    std::string error;
    desktop_ = OpenDesktop("x11", &error);
    if (!desktop_) return QString::fromStdString(error);
    settings.alwaysOnTop = false;
    settings_ = std::make_unique<SettingsStore>(dir_.filePath("settings.ini"));
    if (!settings_->Write(settings)) return "the settings could not be stored";
    support_ = std::make_unique<CSupportLibrary>(services_);
    window_ = std::make_unique<CTessarixScannerDlg>(*desktop_, services_, *settings_, *support_);
    window_->move(870, 0);
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get())) return "the main window was not shown";
    return {};
  }

  // Opens `url` in Chromium and waits for its window. Empty when it is up, else what went wrong.
  QString StartPage(const char* url) {
    std::string error;
    browser_ = Browser::Start(*desktop_, url, "Practice - ", &error);
    return browser_ ? QString() : QString::fromStdString(error);
  }

  QString PageTitle() const { return QString::fromStdString(desktop_->Title(browser_->window())); }

  // The page first, so the window never watches a browser that is going.
  void CloseAll() {
    browser_.reset();
    window_.reset();
  }

  QTemporaryDir dir_;
  std::unique_ptr<Desktop> desktop_;
  FakeServices services_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<CSupportLibrary> support_;
  std::unique_ptr<CTessarixScannerDlg> window_;
  std::unique_ptr<Browser> browser_;
};

}  // namespace tw::test
