#include "shell/board_view.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

#include "shell/buttons.h"
#include "shell/events.h"

namespace tw {
namespace {

constexpr int kTilePixels = 15;

}  // namespace

BoardView::BoardView(QWidget* parent)
    : QWidget(parent), board_(BitmapResource(Bitmap::EmptyBoard)), tiles_(BitmapResource(Bitmap::TileImages)) {
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize BoardView::sizeHint() const { return board_.size(); }

void BoardView::RepaintCellFrame(int row, int column) {
  update(column * kCellPixels, row * kCellPixels, kCellPixels + 1, kCellPixels + 1);
}

void BoardView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Whatever lies beyond the board picture takes the window's colour.
  painter.fillRect(rect(), kWindowBlue);
  painter.drawPixmap(0, 0, board_);

  const bool inverted = model_.Highlight().phase == 0;
  for (int row = 0; row < kBoardSize; ++row) {
    for (int column = 0; column < kBoardSize; ++column) {
      const int index = CellIndex(row, column);
      const int32_t code = model_.Cell(index);
      if (IsEmptyCell(code)) continue;
      const int32_t letter = LowerCell(code);
      if (letter < 'a' || letter > 'z') {
        // A tile the scan could not read: shown as a tile, marked with its code.
        const QRect interior(column * kCellPixels + 1, row * kCellPixels + 1, kTilePixels, kTilePixels);
        painter.fillRect(interior, QColor(222, 200, 150));
        painter.setPen(Qt::black);
        painter.drawText(interior, Qt::AlignCenter, QString(QChar(static_cast<char16_t>(code & 0xff))));
        continue;
      }
      // Letter tiles come from the top row; blanks from the bottom row, which shows no value.
      const int tileRow = IsLetterTile(code) ? 0 : 1;
      QImage tile = tiles_.copy((letter - 'a') * kTilePixels, tileRow * kTilePixels, kTilePixels, kTilePixels).toImage();
      if (inverted && model_.IsPreviewed(index)) tile.invertPixels();
      painter.drawImage(column * kCellPixels + 1, row * kCellPixels + 1, tile);
    }
  }

  // The cursor: three nested one-pixel frames, top and left black, bottom and right white.
  const SelectedCell selected = model_.Selected();
  const int left = (selected.column - 1) * kCellPixels;
  const int top = (selected.row - 1) * kCellPixels;
  for (int inset = 0; inset < 3; ++inset) {
    const int l = left + inset;
    const int t = top + inset;
    const int r = left + kCellPixels - inset;
    const int b = top + kCellPixels - inset;
    painter.setPen(Qt::black);
    painter.drawLine(l, t, r, t);
    painter.drawLine(l, t, l, b);
    painter.setPen(Qt::white);
    painter.drawLine(l, b, r, b);
    painter.drawLine(r, t, r, b);
  }
}

void BoardView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const SelectedCell selected = model_.Selected();
  const int row = selected.row - 1;
  const int column = selected.column - 1;
  // The key itself decides the letter, not the text it would type, so neither Caps Lock nor an
  // input method changes what is stored.
  if (key >= Qt::Key_A && key <= Qt::Key_Z && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    const char letter = static_cast<char>((model_.ShiftDown() ? 'A' : 'a') + (key - Qt::Key_A));
    model_.SetCell(row, column, letter);
    RepaintCellFrame(row, column);
  } else if (key == Qt::Key_Delete) {
    model_.SetCell(row, column, kEmptyCell);
    RepaintCellFrame(row, column);
  } else if (key == Qt::Key_Shift) {
    model_.SetShiftDown(true);
  } else {
    QWidget::keyPressEvent(event);
  }
}

void BoardView::keyReleaseEvent(QKeyEvent* event) {
  // The cursor moves once per release: a held arrow key does not repeat.
  if (event->isAutoRepeat()) return;
  SelectedCell cell = model_.Selected();
  switch (event->key()) {
    case Qt::Key_Shift: model_.SetShiftDown(false); return;
    case Qt::Key_Left: cell.column = std::max(1, cell.column - 1); break;
    case Qt::Key_Up: cell.row = std::max(1, cell.row - 1); break;
    case Qt::Key_Right: cell.column = std::min(kBoardSize, cell.column + 1); break;
    case Qt::Key_Down: cell.row = std::min(kBoardSize, cell.row + 1); break;
    default: QWidget::keyReleaseEvent(event); return;
  }
  Select(cell);
}

void BoardView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint p = event->position().toPoint();
    Select({std::clamp(p.x() / kCellPixels + 1, 1, kBoardSize), std::clamp(p.y() / kCellPixels + 1, 1, kBoardSize)});
  }
  setFocus(Qt::MouseFocusReason);
}

void BoardView::Select(SelectedCell cell) {
  const SelectedCell old = model_.Selected();
  if (cell == old) return;
  model_.SetSelected(cell);
  RepaintCellFrame(old.row - 1, old.column - 1);
  RepaintCellFrame(cell.row - 1, cell.column - 1);
  QCoreApplication::postEvent(window(), new QEvent(EventType(MainWindowEvent::BoardCellChanged)));
}

}  // namespace tw
