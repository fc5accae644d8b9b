#pragma once
// The board view: shows the live board from the board and tile bitmaps, with the selected-cell
// cursor and the blinking preview, and lets the user edit it. Letters are typed on the selected
// cell (Shift for a blank), Delete empties it; the arrow keys move the selection when released;
// a click selects the cell under the mouse. Each move of the selection posts
// MainWindowEvent::BoardCellChanged to the window.

#include <QPixmap>
#include <QWidget>

#include "shell/board_view_model.h"

namespace tw {

class BoardView : public QWidget {
  Q_OBJECT
 public:
  explicit BoardView(QWidget* parent = nullptr);

  BoardViewModel& Model() { return model_; }
  const BoardViewModel& Model() const { return model_; }

  // Repaints a rectangle of board pixels, as the model's preview and withdraw report it.
  void Repaint(const QRect& rect) { update(rect); }
  // Repaints one cell with its grid lines, where the cursor is drawn.
  void RepaintCellFrame(int row, int column);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Select(SelectedCell cell);

  BoardViewModel model_;
  QPixmap board_;
  QPixmap tiles_;
};

}  // namespace tw
