#pragma once
// The main window's status line: one line of text in a sunken panel. A text longer than the line
// is shown up to where it fits, ending in "…", and its tooltip holds the whole text; text()
// always gives the whole text.

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include "shell/plain_text.h"

namespace tw {

class StatusLabel : public QLabel {
 public:
  explicit StatusLabel(QWidget* parent = nullptr) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setTextFormat(Qt::PlainText);
    // The indent a framed label gives its text, fixed so that the text's room is known.
    setIndent(fontMetrics().horizontalAdvance(u'x') / 2);
  }

  // What the line shows of its text.
  QString ShownText() const { return fontMetrics().elidedText(text(), Qt::ElideRight, TextRect().width()); }
  bool Cut() const { return ShownText() != text(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, TextRect(), Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
                          ShownText(), foregroundRole());
  }

  bool event(QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return QLabel::event(event);
    const auto* help = static_cast<const QHelpEvent*>(event);
    if (Cut()) QToolTip::showText(help->globalPos(), PlainToolTip(text()), this, rect());
    else QToolTip::hideText();
    return true;
  }

 private:
  QRect TextRect() const {
    return contentsRect().adjusted(margin() + indent(), margin(), -margin() - indent(), -margin());
  }
};

}  // namespace tw
