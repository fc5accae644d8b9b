#pragma once
// What the tests of this folder share: the main window on the real X11 desktop, right of the
// practice page's 848 x 600 app window (which opens in the screen's top-left corner), and the
// page in Chromium once a test starts it. The window's settings are a test's own.

#include <QFile>
#include <QObject>
#include <QPoint>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <string>

#include "browser.h"
#include "fake_services.h"
#include "platform/open_desktop.h"
#include "shell/buttons.h"
#include "shell/main_window.h"
#include "shell/support_pages.h"

namespace tw::test {

class WindowBesidePage : public QObject {
 protected:
  // Stores `settings` (never topmost, which would cover the page) and shows the window. Empty
  // when it is up, else what went wrong.
  QString OpenWindow(ProgramSettings settings, QPoint at = {870, 0}) {
    std::string error;
    desktop_ = OpenDesktop("x11", &error);
    if (!desktop_) return QString::fromStdString(error);
    settings.alwaysOnTop = false;
    settings_ = std::make_unique<SettingsStore>(dir_.filePath("settings.ini"));
    if (!settings_->Write(settings)) return "the settings could not be stored";
    support_ = std::make_unique<SupportPages>(services_);
    // The program's data folder (the auto-play log, the words the page refused) is the test's.
    qputenv("XDG_DATA_HOME", dir_.filePath("data").toUtf8());
    window_ = std::make_unique<MainWindow>(*desktop_, services_, *settings_, *support_);
    window_->move(at);
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get())) return "the main window was not shown";
    return {};
  }

  // Opens `url` in Chromium and waits for its window. Empty when it is up, else what went wrong.
  QString StartPage(const char* url, double scale = 1.0) {
    std::string error;
    browser_ = Browser::Start(*desktop_, url, "Practice - ", &error, 848, 600, std::chrono::seconds(60), scale);
    return browser_ ? QString() : QString::fromStdString(error);
  }

  QString PageTitle() const { return QString::fromStdString(desktop_->Title(browser_->window())); }

  // Shows the window with the short scripted game's own words as its word list and "Always play
  // again" set, so that every play it chooses is one the page accepts. Empty when it is up.
  QString OpenWindowForShortGame(QPoint at = {870, 0}) {
    const QString words = ShortGameWords();
    if (words.count('\n') <= 10) return "the short script's word list was not found";
    QFile list(dir_.filePath("short.txt"));
    if (!list.open(QIODevice::WriteOnly) || list.write(words.toUtf8()) <= 0) return "cannot write the word list";
    list.close();
    ProgramSettings settings;
    settings.dictionarySource = list.fileName();
    settings.alwaysPlayAgain = true;
    return OpenWindow(settings, at);
  }

  // Switches auto play on as --auto-play does, opens the page at `url` (the short game) and
  // checks that the window plays it through its end and the first move of the next: two plays in
  // the first game and one in the next, with nothing refused, recalled or let go off its cell,
  // and no message. Then switches auto play off again. `waitScale` scales the Play command's
  // waits, as --wait-scale does; `pageScale` is the display scale the page is drawn at.
  void AutoPlayShortGame(const char* url, double waitScale = 1.0, double pageScale = 1.0) {
    window_->SetPlayWaitScale(waitScale);
    window_->AutoPlayWhenGameFound();
    const QString problem = StartPage(url, pageScale);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Each turn takes a few seconds of the game's own pace (the turn test's 4 seconds, the
    // opponent's thought, the waits of a play); the limit only keeps a broken build from hanging.
    constexpr int kGameTime = 240000;
    QTRY_VERIFY_WITH_TIMEOUT(window_->AutoPlayOn(), kGameTime);
    // The tally goes on counting whatever the assistant does next; its first plays are what
    // counts, so the test stops at the first title that has all three.
    QTRY_VERIFY2_WITH_TIMEOUT(PageTitle().contains("tally: played 3,"), qPrintable(PageTitle()), kGameTime);
    QVERIFY2(PageTitle().contains("tally: played 3, passed 0, refused 0, recalled 0, misplaced 0, games 1 "),
             qPrintable(PageTitle()));
    QVERIFY(window_->AutoPlayOn());
    QVERIFY(services_.messages.isEmpty());
    // Off again: the turn in hand ends, and the window can go.
    window_->AutoPlayButton().Press();
    QTRY_VERIFY(!window_->AutoPlayOn());
  }

  // The page first, so the window never watches a browser that is going.
  void CloseAll() {
    browser_.reset();
    window_.reset();
  }

  QTemporaryDir dir_;
  std::unique_ptr<Desktop> desktop_;
  FakeServices services_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<SupportPages> support_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<Browser> browser_;

 private:
  // The words of the short script's word list: its "words:" field, one or more quoted strings
  // joined with "+", one a line.
  static QString ShortGameWords() {
    QFile file(TW_SOURCE_DIR "/practice/scripts/short.js");
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(file.readAll());
    const QRegularExpressionMatch field =
        QRegularExpression("words:\\s*((?:\"[^\"]*\"\\s*\\+?\\s*)+),").match(text);
    QString words;
    for (const QRegularExpressionMatch& part : QRegularExpression("\"([^\"]*)\"").globalMatch(field.captured(1)))
      words += part.captured(1) + " ";
    return words.simplified().replace(' ', '\n');
  }
};

}  // namespace tw::test
