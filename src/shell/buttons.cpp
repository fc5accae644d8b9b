#include "shell/buttons.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include "shell/events.h"

namespace tw {

QPixmap StripImage(const QPixmap& strip, int n) {
  const int height = strip.height() / 4;
  return strip.copy(0, n * height, strip.width(), height);
}

QPixmap BitmapResource(Bitmap bitmap) {
  return QPixmap(QStringLiteral(":/bitmaps/%1.png").arg(static_cast<int>(bitmap)));
}

CZazeziButton::CZazeziButton(Bitmap strip, QWidget* parent) : QAbstractButton(parent), strip_(BitmapResource(strip)) {
  setFocusPolicy(Qt::StrongFocus);
}

int CZazeziButton::ImageIndex() const {
  if (!isEnabled()) return 3;
  if (isDown()) return 1;
  if (hasFocus()) return 2;
  return 0;
}

QSize CZazeziButton::sizeHint() const { return QSize(strip_.width(), strip_.height() / 4); }

void CZazeziButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, StripImage(strip_, ImageIndex()));
}

CBlinkButton::CBlinkButton(QWidget* parent) : QWidget(parent), strip_(BitmapResource(Bitmap::AutoPlaySwitch)) {}

void CBlinkButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Qt grabs the mouse for the widget a button went down on, until it is released.
  pressed_ = true;
  image_ = 1;
  update();
}

void CBlinkButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  if (!rect().contains(event->position().toPoint())) {
    image_ = on_ ? 2 : 0;
    update();
    return;
  }
  Toggle();
}

void CBlinkButton::Press() {
  pressed_ = false;
  Toggle();
}

void CBlinkButton::Toggle() {
  on_ = !on_;
  image_ = on_ ? 2 : 0;
  update();
  QCoreApplication::postEvent(window(), new QEvent(EventType(WM_AUTOPLAY_TOGGLED)));
}

void CBlinkButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, StripImage(strip_, image_));
}

CBlueStatic::CBlueStatic(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {}

void CBlueStatic::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kWindowBlue);
  painter.setPen(Qt::black);
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text_);
}

}  // namespace tw
