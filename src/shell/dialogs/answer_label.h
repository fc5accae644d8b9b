#pragma once
// How the word dialogs answer: white on dark green when the word is (or now will be) listed as
// asked, white on dark red when the answer is no. Check Word and Edit Dictionary look alike.

#include <QColor>
#include <QLabel>
#include <QPalette>

namespace tw {

inline void PaintAnswer(QLabel& label, bool yes) {
  QPalette palette = label.palette();
  palette.setColor(QPalette::Window, yes ? QColor(0, 110, 0) : QColor(150, 0, 0));
  palette.setColor(QPalette::WindowText, Qt::white);
  label.setPalette(palette);
}

}  // namespace tw
