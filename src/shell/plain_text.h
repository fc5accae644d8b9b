#pragma once
// Texts from outside the program (a web page's title, a file's path) shown exactly as they are.
// Qt takes any text that looks like HTML for rich text in a tooltip, a message box or a label,
// so that a page titled "<h1>Scrabble</h1>" would come out as a heading.

#include <QString>
#include <QTextDocument>

namespace tw {

// A tooltip that shows `text` as it is (tooltips have no plain-text format of their own).
inline QString PlainToolTip(const QString& text) {
  return text.isEmpty() ? text : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

}  // namespace tw
