#pragma once
// The word fields of the dictionary dialogs: letters become lower case as they are typed or
// pasted. A field that cuts its text holds at most one word of the longest length the word list
// keeps; one that does not leaves the dialog to say what is too long.

#include <QLineEdit>
#include <QValidator>

#include "dictionary/word_list.h"

namespace tw {

class LowercaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toLower();
    return Acceptable;
  }
};

enum class Overlong { Cut, Keep };

inline QLineEdit* NewLowercaseEdit(QWidget* parent, Overlong overlong = Overlong::Cut) {
  auto* edit = new QLineEdit(parent);
  if (overlong == Overlong::Cut) edit->setMaxLength(WordList::kLongest);
  edit->setValidator(new LowercaseValidator(edit));
  return edit;
}

}  // namespace tw
