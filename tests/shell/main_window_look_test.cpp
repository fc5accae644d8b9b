// The look the main window reads the game with: the user's look folder when it holds a whole
// look, else the shipped one, with a message naming what is wrong with a folder it refuses; the
// About box names the look in use.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include "base/paths.h"
#include "main_window_fixture.h"
#include "shell/dialogs/about_dialog.h"
#include "shell/dialogs/options_dialog.h"
#include "shell/look_folder.h"
#include "shown_text.h"

namespace tw {

// Each case sets up or removes the user's look folder before it calls Open, and the window is
// built afresh on every Open, so the look it reports matches the folder as it stood at that
// moment.
class MainWindowLookTest : public test::MainWindowFixture {
  Q_OBJECT

  std::filesystem::path LookFolder() const { return PathFromUtf8(UserLookFolder().toStdString()); }

  // A whole look: the shipped templates and the built-in table as text.
  void WriteWholeLook() const {
    const std::filesystem::path folder = LookFolder();
    // Clearing the folder first removes files left by an earlier case, so the look holds exactly
    // the templates copied below; it also keeps copy_file from failing, since by default it throws
    // when the target already exists.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const LookTemplate& t : kLookTemplates) {
      const std::string name = std::to_string(t.id) + ".png";
      std::filesystem::copy_file(ProgramDirectory() / "templates" / name, folder / name);
    }
    std::ofstream table(folder / kLookGlyphTableFile);
    // Each built-in value goes on its own line, followed by a comma.
    for (int32_t value : BuiltInGlyphValues()) table << value << ",\n";
  }

  QString AboutLookLine() const {
    // Builds the About box from the description of the window's current look and returns the full
    // text kept in the tool tip of the label named "look"; if no such label exists, the result is
    // empty.
    AboutDialog about(*services_, nullptr, LookDescription(window_->GameLook()));
    const auto* line = about.findChild<QLabel*>("look");
    return line ? test::ShownText(line->toolTip()) : QString();
  }

 private slots:
  // Points XDG_DATA_HOME at the temporary folder before each case, so the look folder is written
  // there even in cases that write it before Open sets the variable again.
  void init() { qputenv("XDG_DATA_HOME", Path("data").toUtf8()); }

  void aLongLookNameLosesItsMiddleInTheAboutBox() {
    // The eighty x's make the name too wide for the label, so its shown text must be shortened in
    // the middle while the tool tip keeps the whole name.
    const QString look = "Game look: learned, from /home/someone/" + QString(80, 'x') + "/look";
    test::FakeServices services;
    AboutDialog about(services, nullptr, look);
    const auto* line = about.findChild<QLabel*>("look");
    QVERIFY(line);
    QCOMPARE(test::ShownText(line->toolTip()), look);
    // U+2026 is the ellipsis character; together with the next check, this shows that the start
    // and the end survive and only the middle is cut.
    QVERIFY2(line->text().startsWith("Game look: learned") && line->text().contains(QChar(0x2026)), qPrintable(line->text()));
    QVERIFY(line->text().endsWith("/look"));
    QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
  }

  void withoutALookFolderTheShippedLookIsUsed() {
    Open(QString());
    QVERIFY(window_->GameLook().IsShipped());
    QCOMPARE(AboutLookLine(), QString("Game look: the shipped one"));
  }

  void aWholeLookFolderIsUsed() {
    WriteWholeLook();
    Open(QString());
    QVERIFY(!services_->messages.join("\n").contains("look"));
    QVERIFY(!window_->GameLook().IsShipped());
    QCOMPARE(QString::fromStdString(window_->GameLook().Name()), UserLookFolder());
    QCOMPARE(AboutLookLine(), "Game look: learned, from " + UserLookFolder());
  }

  // The options show the look in use and let the user go back to the shipped look, and forward
  // again, from the next start.
  void theOptionsChooseBetweenTheLearnedAndTheShippedLook() {
    WriteWholeLook();
    Open(QString());
    // ProgramOptions runs the options dialog modally, so the zero-delay timer fires inside that
    // dialog's event loop. It reads the look-in-use label, sets the learned-look box and presses
    // OK. If some other modal widget is in front, it is closed so the call returns, and inUse
    // stays empty.
    const auto choose = [this](bool learned) {
      QString inUse;
      QTimer::singleShot(0, this, [&inUse, learned] {
        auto* options = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
        if (!options) {
          QApplication::activeModalWidget()->close();
          return;
        }
        inUse = test::ShownText(options->LookInUseLabel().toolTip());
        QVERIFY(options->LearnedLookBox().isEnabled());
        options->LearnedLookBox().setChecked(learned);
        options->OkButton().click();
      });
      window_->ProgramOptions();
      return inUse;
    };
    QCOMPARE(choose(false), "Game look: learned, from " + UserLookFolder());
    QVERIFY(!window_->GameLook().IsShipped());  // until the next start
    // Rebuilding the window from the settings just stored is the "next start" at which the choice
    // takes effect.
    OpenWithStoredSettings();
    QVERIFY(window_->GameLook().IsShipped());
    QCOMPARE(choose(true), QString("Game look: the shipped one"));
    OpenWithStoredSettings();
    QVERIFY(!window_->GameLook().IsShipped());
  }

  void anIncompleteLookFolderIsRefusedWithAMessage() {
    WriteWholeLook();
    // Removing a single template makes the folder incomplete, and the message is expected to name
    // exactly that file.
    std::filesystem::remove(LookFolder() / "171.png");
    Open(QString());
    QVERIFY(window_->GameLook().IsShipped());
    const QString said = services_->messages.join("\n");
    QVERIFY2(said.contains("the look in " + UserLookFolder() + " is incomplete: templates missing or unreadable: 171.png"),
             qPrintable(said));
    QVERIFY2(said.contains("The program goes on with its own look."), qPrintable(said));
  }

  // Whatever stands where the look folder goes is said, not passed over in silence.
  void aLookThatIsNoFolderIsRefusedWithAMessage() {
    const std::filesystem::path folder = LookFolder();
    // Each case pairs the wording expected after the folder name with a step that puts something
    // unusable in the folder's place: a plain file, or a symbolic link pointing at itself.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"is not a folder", [&] { std::ofstream(folder) << "a file\n"; }},
        {"cannot be read", [&] { std::filesystem::create_symlink(folder, folder); }},
    };
    for (const auto& [said, make] : cases) {
      // Each pass clears what the previous one left and recreates the parent, so the step has
      // somewhere to write.
      std::filesystem::remove_all(folder);
      std::filesystem::create_directories(folder.parent_path());
      make();
      Open(QString());
      QVERIFY(window_->GameLook().IsShipped());
      const QString messages = services_->messages.join("\n");
      QVERIFY2(messages.contains("the look in " + UserLookFolder() + " " + said), qPrintable(messages));
      QVERIFY2(messages.contains("The program goes on with its own look."), qPrintable(messages));
    }
    // Removes the file or link the last case left behind.
    std::filesystem::remove_all(folder);
  }
};

}  // namespace tw

QTEST_MAIN(tw::MainWindowLookTest)
#include "main_window_look_test.moc"
