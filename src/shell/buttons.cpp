/*
 * Draws the window's bitmap controls from resource strips. StripImage cuts one of the four stacked
 * images, and BitmapButton picks that image from its enabled, down and focus state. AutoPlaySwitch
 * tracks its own press and on state, and posts AutoPlayToggled to the window on each toggle.
 */
#include "shell/buttons.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include "shell/events.h"

namespace tw {

QPixmap StripImage(const QPixmap& strip, int n) {
  // Each image is a quarter of the strip's height; a height not divisible by four leaves the
  // remaining bottom pixels unused.
  const int height = strip.height() / 4;
  return strip.copy(0, n * height, strip.width(), height);
}

QPixmap BitmapResource(Bitmap bitmap) {
  return QPixmap(QStringLiteral(":/bitmaps/%1.png").arg(static_cast<int>(bitmap)));
}

BitmapButton::BitmapButton(Bitmap strip, QWidget* parent) : QAbstractButton(parent), strip_(BitmapResource(strip)) {
  setFocusPolicy(Qt::StrongFocus);
}

int BitmapButton::ImageIndex() const {
  // Disabled outranks pressed, and pressed outranks focused, so a focused button shows its pressed
  // image while it is held.
  if (!isEnabled()) return 3;
  if (isDown()) return 1;
  if (hasFocus()) return 2;
  return 0;
}

QSize BitmapButton::sizeHint() const { return QSize(strip_.width(), strip_.height() / 4); }

void BitmapButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, StripImage(strip_, ImageIndex()));
}

AutoPlaySwitch::AutoPlaySwitch(QWidget* parent) : QWidget(parent), strip_(BitmapResource(Bitmap::AutoPlaySwitch)) {}

void AutoPlaySwitch::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Qt grabs the mouse for the widget a button went down on, until it is released.
  pressed_ = true;
  image_ = 1;
  update();
}

void AutoPlaySwitch::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  // Released outside the switch: the press is given up and the image goes back to the unchanged on
  // or off state.
  if (!rect().contains(event->position().toPoint())) {
    image_ = on_ ? 2 : 0;
    update();
    return;
  }
  Toggle();
}

void AutoPlaySwitch::Press() {
  // Clears any mouse press in progress, so that its later release cannot toggle the switch a
  // second time.
  pressed_ = false;
  Toggle();
}

void AutoPlaySwitch::Toggle() {
  on_ = !on_;
  image_ = on_ ? 2 : 0;
  update();
  QCoreApplication::postEvent(window(), new QEvent(EventType(MainWindowEvent::AutoPlayToggled)));
}

void AutoPlaySwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, StripImage(strip_, image_));
}

FieldLabel::FieldLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {}

void FieldLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kWindowBlue);
  painter.setPen(Qt::black);
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text_);
}

}  // namespace tw
