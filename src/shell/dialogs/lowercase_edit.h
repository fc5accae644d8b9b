#pragma once
// The word fields of the dictionary dialogs: letters become lower case as they are typed or
// pasted, and a field holds at most one word of the longest length the word list keeps.

#include <QLineEdit>
#include <QValidator>

#include "dictionary/dictionary.h"

namespace tw {

class LowercaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toLower();
    return Acceptable;
  }
};

inline QLineEdit* NewLowercaseEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setMaxLength(CDictionary::kLongest);
  edit->setValidator(new LowercaseValidator(edit));
  return edit;
}

}  // namespace tw
