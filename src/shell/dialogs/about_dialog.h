#pragma once
// The About box: the product line, two drawn links (the help pages and the support contact page)
// with the hand cursor over them, the copyright warning and the trademark notice, and which look
// of the game the program reads.

#include <QDialog>
#include <QRect>

namespace tw {

class ShellServices;

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  // `look` names the game look in use, shown under the copyright line.
  explicit AboutDialog(ShellServices& services, QWidget* parent = nullptr, const QString& look = {});

  // The two link areas, in the dialog's coordinates.
  QRect WebsiteArea() const { return website_; }
  QRect ContactArea() const { return contact_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  ShellServices& services_;
  QRect website_;
  QRect contact_;
};

}  // namespace tw
