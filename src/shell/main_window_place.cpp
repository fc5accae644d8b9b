// Where the main window stands: the place and height the user gave it, kept between runs, and out
// of the way of the game it reads from the screen.

#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QStringList>

#include <algorithm>

#include "shell/main_window.h"
#include "shell/result_list.h"

namespace tw {
namespace {

// "x y height": the frame's top-left corner on the screen and the window's height.
constexpr char kWindowPlace[] = "WindowPlace";

}  // namespace

void MainWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (baseClientHeight_ == 0) return;  // the controls are not placed yet
  // Only the window's height changes: the result list takes what it gains, the status line stays
  // at the bottom.
  const int extra = std::max(0, height() - minimumHeight());
  client_->resize(client_->width(), baseClientHeight_ + extra);
  results_->setGeometry(baseResults_.adjusted(0, 0, 0, extra));
  status_->move(baseStatus_.topLeft() + QPoint(0, extra));
}

void MainWindow::KeepPlace() {
  const QPoint corner = frameGeometry().topLeft();
  settingsStore_.WriteProgramValue(kWindowPlace,
                                   QString("%1 %2 %3").arg(corner.x()).arg(corner.y()).arg(height()));
}

void MainWindow::RestorePlace() {
  const QStringList place = settingsStore_.ProgramValue(kWindowPlace).split(' ');
  if (place.size() != 3) return;
  bool x = false, y = false, h = false;
  const QPoint corner(place[0].toInt(&x), place[1].toInt(&y));
  const int high = place[2].toInt(&h);
  // A place on a screen that is no longer there is forgotten.
  if (!x || !y || !h || !QGuiApplication::screenAt(corner + QPoint(8, 8))) return;
  resize(width(), std::max(high, minimumHeight()));
  move(corner);
  placeRestored_ = true;
}

void MainWindow::StayBesideGame() {
  if (currentGame_ == 0 || !desktop_.IsWindow(currentGame_)) return;
  // The desktop counts the screen's own pixels, the window logical ones.
  const qreal ratio = devicePixelRatioF();
  const Rect pixels = desktop_.WindowRect(currentGame_);
  const auto logical = [ratio](int pixel) { return static_cast<int>(pixel / ratio); };
  const Rect game{logical(pixels.left), logical(pixels.top), logical(pixels.right), logical(pixels.bottom)};
  const QRect gameRect(QPoint(game.left, game.top), QPoint(game.right, game.bottom));
  const QRect frame = frameGeometry();
  // On the first start the window goes beside the game once it is found; after that only when it
  // covers the game, which it would otherwise read its own window in.
  const bool firstPlacing = !placeRestored_ && placedBeside_ != currentGame_;
  if (!firstPlacing && !frame.intersects(gameRect)) return;
  placedBeside_ = currentGame_;
  const Size screenPixels = desktop_.ScreenSize();
  const Size screen{logical(screenPixels.width), logical(screenPixels.height)};
  const int top = std::clamp(game.top, 0, std::max(0, screen.height - frame.height()));
  QPoint target;
  if (game.right + 1 + frame.width() <= screen.width) target = QPoint(game.right + 1, top);
  else if (game.left - frame.width() >= 0) target = QPoint(game.left - frame.width(), top);
  else return;  // no room beside it on this screen
  move(target);
}

}  // namespace tw
