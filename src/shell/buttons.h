#pragma once
// The main window's drawn controls: bitmap push buttons, the AUTO PLAY switch and the blue labels.
//
// A button bitmap is a strip of four images of equal height stacked vertically: normal, pressed,
// focused (or switched on), disabled. Bitmaps are resources named by their number.

#include <QAbstractButton>
#include <QPixmap>
#include <QWidget>

namespace tw {

// The colour of the main window's background, which the labels paint too.
inline const QColor kWindowBlue(188, 209, 235);

// The program's bitmaps, each kept under its resource number (resources/bitmaps/<number>.png).
enum class Bitmap : int {
  ProgramIcon = 128,
  EmptyBoard = 129,
  AutoPlaySwitch = 131,
  TileImages = 135,
  CheckCommand = 139,
  ScanCommand = 140,
  SolveCommand = 141,
  PlayCommand = 142,
  BrowseButton = 146,
  PlaySoundButton = 147,
  LookUpButton = 149,
  AddButton = 150,
  RemoveButton = 151,
  ClearBoardCommand = 152,
  OpenFileButton = 154,
};

QPixmap BitmapResource(Bitmap bitmap);
// Image n of a four-image strip.
QPixmap StripImage(const QPixmap& strip, int n);

// A push button drawn from a four-image strip.
class BitmapButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit BitmapButton(Bitmap strip, QWidget* parent = nullptr);
  // Which image of the strip the button shows in its current state.
  int ImageIndex() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap strip_;
};

// The AUTO PLAY switch: a two-state button drawn from strip 131. Each toggle, by the mouse or by
// Press(), posts MainWindowEvent::AutoPlayToggled to the window; the window keeps its own flag in step.
class AutoPlaySwitch : public QWidget {
  Q_OBJECT
 public:
  explicit AutoPlaySwitch(QWidget* parent = nullptr);

  bool IsOn() const { return on_; }
  int Image() const { return image_; }
  // The program's own press: down and straight up again, toggling without a position test.
  void Press();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Toggle();

  int image_ = 0;  // 0 off, 1 held down, 2 on
  bool pressed_ = false;
  bool on_ = false;
  QPixmap strip_;
};

// A label drawn in black on the window's blue, at the top left.
class FieldLabel : public QWidget {
  Q_OBJECT
 public:
  explicit FieldLabel(const QString& text, QWidget* parent = nullptr);
  QString Text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

}  // namespace tw
