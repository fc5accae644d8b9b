/*
 * Builds the About box at fixed dialog-unit positions, with its static text on QLabels and its two
 * links painted directly in blue rather than as widgets. The link rectangles are set once in the
 * constructor. paintEvent draws into them, mouseMoveEvent shows the hand cursor over them, and
 * mousePressEvent opens a help page through the shell services when a left click lands in one.
 */
#include "shell/dialogs/about_dialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "shell/buttons.h"
#include "shell/dialogs/dialog_units.h"
#include "shell/services.h"
#include "shell/support_pages.h"
#include "shell/plain_text.h"

namespace tw {
namespace {


constexpr char kWebsiteText[] = "Tilewright help pages";
constexpr char kContactText[] = "Contact support";
constexpr char kWarning[] =
    "Warning: this program is protected by copyright law. Copying or distributing it, or any part of "
    "it, without permission is not allowed.";
constexpr char kTrademarks[] =
    "Scrabble is a trademark of its owners; Pogo is a trademark of its owner. Tilewright is an "
    "independent assistant and is not made, endorsed or supported by either.";

// Text is shown as plain text, never as markup; word wrap is on only for a rectangle taller than
// 20 pixels, so shorter labels stay on one line.
QLabel* Label(QWidget* parent, const QString& text, const QRect& rect, Qt::Alignment alignment) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(rect);
  label->setAlignment(alignment);
  label->setWordWrap(rect.height() > 20);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

AboutDialog::AboutDialog(ShellServices& services, QWidget* parent, const QString& look)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      services_(services),
      website_(DialogUnits(141, 61, 89, 11)),
      contact_(DialogUnits(7, 61, 110, 11)) {
  setWindowTitle("About Tilewright");
  setFixedSize(DialogUnits(0, 0, 238, 140).size());
  // Mouse tracking delivers move events while no button is held, which the hand cursor over the
  // links needs.
  setMouseTracking(true);

  auto* icon = new QLabel(this);
  icon->setGeometry(DialogUnits(11, 17, 21, 20));
  icon->setPixmap(BitmapResource(Bitmap::ProgramIcon).scaled(icon->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  Label(this, "Tilewright 2.4 - Pogo version", DialogUnits(40, 10, 119, 8), Qt::AlignLeft | Qt::AlignVCenter);
  Label(this, "Copyright \u00a9 2026 the Tilewright developers", DialogUnits(40, 24, 190, 8),
        Qt::AlignLeft | Qt::AlignVCenter);
  if (!look.isEmpty()) {
    QLabel* line = Label(this, look, DialogUnits(40, 36, 190, 8), Qt::AlignLeft | Qt::AlignVCenter);
    line->setObjectName("look");
    // A long folder name loses its middle; the tooltip gives it whole.
    line->setText(line->fontMetrics().elidedText(look, Qt::ElideMiddle, line->width()));
    line->setToolTip(PlainToolTip(look));
  }
  auto* ok = new QPushButton("OK", this);
  ok->setGeometry(DialogUnits(180, 7, 50, 14));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  Label(this, "Contact", DialogUnits(9, 51, 88, 8), Qt::AlignCenter);
  Label(this, "Website", DialogUnits(137, 51, 88, 8), Qt::AlignCenter);
  Label(this, kWarning, DialogUnits(7, 74, 223, 24), Qt::AlignCenter);
  Label(this, kTrademarks, DialogUnits(7, 99, 223, 37), Qt::AlignCenter);
}

void AboutDialog::paintEvent(QPaintEvent* event) {
  // The base dialog paints first, so the links are drawn over its background.
  QDialog::paintEvent(event);
  QPainter painter(this);
  painter.setPen(QColor(0, 0, 255));
  painter.drawText(website_, Qt::AlignCenter | Qt::TextSingleLine, kWebsiteText);
  painter.drawText(contact_, Qt::AlignCenter | Qt::TextSingleLine, kContactText);
}

void AboutDialog::mousePressEvent(QMouseEvent* event) {
  const QPoint where = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    if (website_.contains(where)) services_.OpenUrl(HelpPageUrl("instructions.html"));
    else if (contact_.contains(where)) services_.OpenUrl(HelpPageUrl("report-a-bug.html", "about"));
  }
  // Forwarded in every case, so the dialog's own press handling still runs.
  QDialog::mousePressEvent(event);
}

void AboutDialog::mouseMoveEvent(QMouseEvent* event) {
  const QPoint where = event->position().toPoint();
  if (website_.contains(where) || contact_.contains(where)) setCursor(Qt::PointingHandCursor);
  else unsetCursor();
  QDialog::mouseMoveEvent(event);
}

}  // namespace tw
