#pragma once
// The Check Word dialog: says whether one word is in the word list. It reads the list as loaded
// or last saved; edits still pending in the dictionary editor do not count.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tw {

class BitmapButton;
class WordList;

class CheckWordDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CheckWordDialog(const WordList& dictionary, QWidget* parent = nullptr);

  // The controls, for tests.
  QLineEdit& WordField() const { return *word_; }
  BitmapButton& CheckButton() const { return *check_; }
  QLabel& AnswerLabel() const { return *answer_; }
  QPushButton& OkButton() const { return *ok_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Check();
  void SetAnswer(const QString& text);

  const WordList& dictionary_;
  QLineEdit* word_ = nullptr;
  BitmapButton* check_ = nullptr;
  QLabel* answer_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace tw
