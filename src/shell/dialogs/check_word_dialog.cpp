#include "shell/dialogs/check_word_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dictionary/word_list.h"
#include "shell/buttons.h"
#include "shell/dialogs/answer_label.h"
#include "shell/dialogs/dialog_units.h"
#include "shell/dialogs/lowercase_edit.h"

namespace tw {
namespace {

// An answer shows white on dark green when the word is listed and on dark red when it is not, so
// the two tell apart at a glance; an empty answer takes the grey of the dialog face, which this
// dialog paints itself so that the empty answer disappears into it on every platform.
const QColor kFaceGrey(214, 211, 206);

constexpr char kFound[] = "FOUND";

}  // namespace

CheckWordDialog::CheckWordDialog(const WordList& dictionary, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      dictionary_(dictionary) {
  setWindowTitle("Check Word");
  setFixedSize(DialogUnitsX(161), DialogUnitsY(62));
  QPalette face = palette();
  face.setColor(QPalette::Window, kFaceGrey);
  setPalette(face);

  word_ = PlaceInUnits(NewLowercaseEdit(this), 7, 7, 100, 13);
  check_ = PlaceInUnits(new BitmapButton(Bitmap::LookUpButton, this), 110, 7, 44, 13);
  answer_ = PlaceInUnits(new QLabel(this), 7, 25, 147, 12);
  answer_->setTextFormat(Qt::PlainText);
  answer_->setAlignment(Qt::AlignCenter);
  answer_->setAutoFillBackground(true);
  ok_ = PlaceInUnits(new QPushButton("OK", this), 56, 42, 50, 14);
  ok_->setDefault(true);

  connect(check_, &QAbstractButton::clicked, this, [this] { Check(); });
  connect(ok_, &QAbstractButton::clicked, this, &QDialog::accept);
  connect(word_, &QLineEdit::textChanged, this, [this] { SetAnswer(QString()); });

  SetAnswer(QString());
  word_->setFocus();
}

void CheckWordDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QDialog::keyPressEvent(event);
    return;
  }
  // Enter closes the dialog only from OK, so a check never ends it by accident.
  const QWidget* focus = focusWidget();
  if (focus == ok_) accept();
  else if (focus == word_) Check();
}

void CheckWordDialog::Check() {
  const bool found = dictionary_.Lookup(word_->text().toLower().toStdString());
  SetAnswer(found ? kFound : "NOT FOUND");
}

void CheckWordDialog::SetAnswer(const QString& text) {
  answer_->setText(text);
  PaintAnswer(*answer_, text == kFound);
  if (text.isEmpty()) {
    QPalette palette = answer_->palette();
    palette.setColor(QPalette::Window, kFaceGrey);
    answer_->setPalette(palette);
  }
}

}  // namespace tw
