// The desktop's own file dialogs, driven as a user drives them: the question before Save As
// replaces a file of another kind, and the word list's "All files" entry.

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <deque>
#include <functional>

#include "shell/services.h"

namespace tw {
namespace {

const FileFilter kPositions{"Tessarix Files (*.tsb)", "tsb"};
const FileFilter kWordLists{"Dictionary Files (*.dic)", "dic", true};

// Answers the modal dialogs as they come up, one step each. A step that finds another kind of
// dialog than it expects, and a dialog beyond the steps, close it and count as unexpected, so a
// question that should not come fails the test instead of hanging it.
class DialogDriver : public QObject {
 public:
  // False when the dialog is not the kind the step answers.
  using Step = std::function<bool(QWidget&)>;

  explicit DialogDriver(std::deque<Step> steps) : steps_(std::move(steps)) {
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
    poll_.start(10);
  }

  int Unexpected() const { return unexpected_; }
  int Left() const { return static_cast<int>(steps_.size()); }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (answering_ || !modal || !modal->isVisible()) return;
    // Answered from the event loop rather than from the timer: an answer may run a dialog of its
    // own (accept() can warn), and this timer does not fire again while its handler runs.
    answering_ = true;
    QMetaObject::invokeMethod(this, [this, modal = QPointer<QWidget>(modal)] { Answer(modal); }, Qt::QueuedConnection);
  }

  void Answer(QWidget* modal) {
    answering_ = false;
    if (!modal) return;
    Step step = steps_.empty() ? Step() : std::move(steps_.front());
    if (!steps_.empty()) steps_.pop_front();
    if (step && step(*modal)) return;
    ++unexpected_;
    qWarning("unexpected %s: %s", modal->metaObject()->className(), qPrintable(modal->property("text").toString()));
    modal->close();
  }

  std::deque<Step> steps_;
  QTimer poll_;
  bool answering_ = false;
  int unexpected_ = 0;
};

DialogDriver::Step Choose(const QString& path, const QString& nameFilter = QString()) {
  return [path, nameFilter](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    if (!dialog) return false;
    if (!nameFilter.isEmpty()) dialog->selectNameFilter(nameFilter);
    dialog->selectFile(path);
    // selectFile leaves the name field alone while it has the focus, as it may when the dialog
    // opens again after a No; the name is typed there, as a user would.
    if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(QFileInfo(path).fileName());
    static_cast<QDialog*>(dialog)->accept();  // public in QDialog, protected in QFileDialog
    return true;
  };
}

DialogDriver::Step Cancel() {
  return [](QWidget& modal) {
    if (!qobject_cast<QFileDialog*>(&modal)) return false;
    modal.close();
    return true;
  };
}

DialogDriver::Step Answer(QMessageBox::StandardButton button, QStringList* questions) {
  return [button, questions](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    if (!box) return false;
    *questions << box->windowTitle() + ": " + box->text();
    box->button(button)->click();
    return true;
  };
}

}  // namespace

class ServicesTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QtShellServices services_;

  QString Existing(const QString& name) {
    QFile file(dir_.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write("keep me\n") != 8) qFatal("cannot write %s", qPrintable(name));
    return file.fileName();
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // The dialogs as Qt draws them, the same on every desktop.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  }

  void saveAsAsksBeforeReplacingAFileOfAnotherKind() {
    const QString notes = Existing("notes.txt");
    const QString position = Existing("game.tsb");
    const QString shouting = Existing("LOUD.TSB");
    const QString fresh = dir_.filePath("fresh.tsb");
    QStringList questions;
    const auto run = [&](std::deque<DialogDriver::Step> steps) {
      DialogDriver driver(std::move(steps));
      const QString chosen = services_.ChooseFileToSave(nullptr, kPositions);
      if (driver.Left() != 0 || driver.Unexpected() != 0)
        qWarning("%d steps left, %d dialogs unexpected", driver.Left(), driver.Unexpected());
      return driver.Left() == 0 && driver.Unexpected() == 0 ? chosen : QString("<driver out of step>");
    };

    // Position files are replaced without a question, whatever the case of their suffix.
    QCOMPARE(run({Choose(position)}), position);
    QCOMPARE(run({Choose(shouting)}), shouting);
    QCOMPARE(run({Choose(dir_.filePath("game"))}), position);  // the suffix is added
    QCOMPARE(run({Choose(fresh)}), fresh);
    QVERIFY(questions.isEmpty());

    QCOMPARE(run({Choose(notes), Answer(QMessageBox::Yes, &questions)}), notes);
    QCOMPARE(questions, QStringList{"Tessarix Scanner: notes.txt already exists.\nDo you want to replace it?"});
    // No goes back to the dialog for another name.
    QCOMPARE(run({Choose(notes), Answer(QMessageBox::No, &questions), Choose(fresh)}), fresh);
    QCOMPARE(run({Choose(notes), Answer(QMessageBox::No, &questions), Cancel()}), QString());
    QCOMPARE(questions.size(), 3);
    QCOMPARE(run({Cancel()}), QString());
  }

  // Where no program opens a page or a file (no browser, no text viewer for the auto-play log),
  // the user is told so, with the file's name.
  void aFileNoProgramOpensIsNamedInAMessage() {
    const QString log = Existing("auto-play.log");
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    qputenv("PATH", dir_.path().toUtf8());  // no xdg-open, no browser
    qunsetenv("BROWSER");
    QStringList said;
    {
      DialogDriver driver({Answer(QMessageBox::Ok, &said)});
      services_.OpenUrl(QUrl::fromLocalFile(log));
      QCOMPARE(driver.Unexpected(), 0);
    }
    qputenv("PATH", path);
    if (!browser.isNull()) qputenv("BROWSER", browser);
    QCOMPARE(said, QStringList{"Tessarix Scanner: No program on this system could open\n" + log});
  }

  void theWordListDialogOffersAllFiles() {
    const QString plain = Existing("words");
    QStringList offered;
    const DialogDriver::Step choose = Choose(plain, kAllFiles);
    DialogDriver driver({[&offered, choose](QWidget& modal) {
      if (auto* dialog = qobject_cast<QFileDialog*>(&modal)) offered = dialog->nameFilters();
      return choose(modal);
    }});
    // A file without a suffix, chosen under "All files", is that very file, not "words.dic".
    QCOMPARE(services_.ChooseFileToOpen(nullptr, kWordLists), plain);
    QCOMPARE(offered, QStringList({"Dictionary Files (*.dic)", "All files (*)"}));
    QCOMPARE(driver.Unexpected(), 0);
  }
};

}  // namespace tw

QTEST_MAIN(tw::ServicesTest)
#include "services_test.moc"
