#pragma once
// The text a tooltip or label shows, whether it was given as plain text or as rich text (a
// tooltip always comes as rich text when its text must not be read as HTML).

#include <QString>
#include <QTextDocument>

namespace tw::test {

inline QString ShownText(const QString& text) {
  QTextDocument shown;
  if (Qt::mightBeRichText(text)) shown.setHtml(text);
  else shown.setPlainText(text);
  return shown.toPlainText();
}

}  // namespace tw::test
