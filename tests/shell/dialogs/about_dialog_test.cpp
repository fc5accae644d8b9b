// The About box's two drawn links: where they are, what a click opens, where the hand shows.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include "fake_services.h"
#include "shell/dialogs/about_dialog.h"

namespace tw {

// Each case builds its own dialog on FakeServices, whose urls list keeps every link the dialog
// asked to open.
class AboutDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Where to click, and the help page that click must open; an empty page means nothing may open.
  void clicksOpenTheLinkUnderTheMouse_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("page");
    QTest::newRow("website") << "website" << "instructions.html";
    QTest::newRow("contact") << "contact" << "report-a-bug.html";
    QTest::newRow("between the links") << "between" << QString();
    QTest::newRow("below the links") << "below" << QString();
  }
  void clicksOpenTheLinkUnderTheMouse() {
    QFETCH(QString, where);
    QFETCH(QString, page);
    test::FakeServices services;
    AboutDialog about(services);
    about.show();
    const QRect website = about.WebsiteArea();
    const QRect contact = about.ContactArea();
    // Contact lies wholly to the left of the website link, so the points between and below them
    // are outside both areas.
    QVERIFY(contact.right() < website.left());  // contact on the left, website on the right
    QPoint point;
    if (where == "website") point = website.center();
    else if (where == "contact") point = contact.center();
    else if (where == "between") point = QPoint((contact.right() + website.left()) / 2, website.center().y());
    else point = QPoint(website.center().x(), website.bottom() + 3);
    QTest::mouseClick(&about, Qt::LeftButton, {}, point);
    if (page.isEmpty()) {
      QVERIFY(services.urls.isEmpty());
    } else {
      QCOMPARE(services.urls.size(), 1);
      QVERIFY(services.urls.front().isLocalFile());
      // The link must resolve to an installed local file whose path ends in /help/ and the row's
      // page.
      QVERIFY(services.urls.front().toLocalFile().endsWith("/help/" + page));
      QVERIFY(QFile::exists(services.urls.front().toLocalFile()));
    }
  }

  // The help pages the website link opens lead to a page for each part of the main job, and
  // every page they link to is installed beside it.
  void theHelpPagesCoverTheMainJob() {
    test::FakeServices services;
    AboutDialog about(services);
    about.show();
    QTest::mouseClick(&about, Qt::LeftButton, {}, about.WebsiteArea().center());
    QCOMPARE(services.urls.size(), 1);
    const QString start = services.urls.front().toLocalFile();
    const QDir help = QFileInfo(start).dir();
    QFile first(start);
    QVERIFY(first.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(first.readAll());
    QStringList linked;
    // Only relative links made of lower-case letters and hyphens ending in .html are collected;
    // other links are ignored.
    const QRegularExpression link("href=\"([a-z-]+\\.html)\"");
    for (auto match = link.globalMatch(text); match.hasNext();) linked << match.next().captured(1);
    for (const char* page : {"scan-and-play.html", "auto-play.html", "options.html", "game-look.html"})
      QVERIFY2(linked.contains(page), page);
    // Every collected page must open beside the start page and have an h1 heading.
    for (const QString& page : linked) {
      QFile file(help.filePath(page));
      QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(page));
      QVERIFY2(file.readAll().contains("<h1>"), qPrintable(page));
    }
    // What each page must tell.
    const auto says = [&help](const QString& page, const char* words) {
      QFile file(help.filePath(page));
      return file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readAll()).contains(words);
    };
    QVERIFY(says("scan-and-play.html", "<h2>Scan</h2>"));
    QVERIFY(says("scan-and-play.html", "<h2>Play</h2>"));
    QVERIFY(says("auto-play.html", "auto-play log"));
    QVERIFY(says("options.html", "<h2>Program Options</h2>"));
    QVERIFY(says("game-look.html", "tilewright-learn"));
  }

  void theHandShowsOnlyOverTheLinks() {
    test::FakeServices services;
    AboutDialog about(services);
    about.show();
    const auto cursorAt = [&about](QPoint point) {
      QTest::mouseMove(&about, point);
      // Besides QTest::mouseMove, a move event with no button held is sent straight to the dialog,
      // so its handler surely sees the point before the cursor shape is read.
      QMouseEvent move(QEvent::MouseMove, point, about.mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&about, &move);
      return about.cursor().shape();
    };
    QCOMPARE(cursorAt(about.WebsiteArea().center()), Qt::PointingHandCursor);
    // Two pixels left of the website link, on the same line, the cursor is back to the arrow.
    QCOMPARE(cursorAt(QPoint(about.WebsiteArea().left() - 2, about.WebsiteArea().center().y())), Qt::ArrowCursor);
    QCOMPARE(cursorAt(about.ContactArea().topLeft()), Qt::PointingHandCursor);
    QCOMPARE(cursorAt(QPoint(5, 5)), Qt::ArrowCursor);
  }

  void theLinksAreDrawnInBlue() {
    test::FakeServices services;
    AboutDialog about(services);
    // grab paints the dialog even though it was never shown.
    const QImage picture = about.grab().toImage();
    int blue = 0;
    for (const QRect& area : {about.WebsiteArea(), about.ContactArea()}) {
      for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
          if (picture.pixelColor(x, y).blue() > 200 && picture.pixelColor(x, y).red() < 80) ++blue;
    }
    QVERIFY2(blue > 40, qPrintable(QString::number(blue)));
  }
};

}  // namespace tw

QTEST_MAIN(tw::AboutDialogTest)
#include "about_dialog_test.moc"
