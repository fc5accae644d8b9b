// Where the main window stands: the place and height the user gave it, kept between runs, and out
// of the way of the game it reads from the screen.

#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QStringList>

#include <algorithm>

#include "shell/main_window.h"
#include "shell/result_list.h"

namespace tw {
namespace {

// "x y height width": the frame's top-left corner on the screen and the window's size (without
// the width in what earlier versions kept).
constexpr char kWindowPlace[] = "WindowPlace";

}  // namespace

void MainWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (baseClientHeight_ == 0) return;  // the controls are not placed yet
  // The result list takes what the window gains; the status line stays at the bottom, as wide as
  // the window, and the controls above keep their places.
  const int extraHigh = std::max(0, height() - minimumHeight());
  const int extraWide = std::max(0, width() - minimumWidth());
  client_->resize(width(), baseClientHeight_ + extraHigh);
  menuBar_->resize(width(), menuBar_->height());
  results_->setGeometry(baseResults_.adjusted(0, 0, extraWide, extraHigh));
  status_->setGeometry(baseStatus_.translated(0, extraHigh).adjusted(0, 0, extraWide, 0));
  FitResultColumns();
}

void MainWindow::KeepPlace() {
  const QPoint corner = frameGeometry().topLeft();
  settingsStore_.WriteProgramValue(
      kWindowPlace, QString("%1 %2 %3 %4").arg(corner.x()).arg(corner.y()).arg(height()).arg(width()));
}

void MainWindow::RestorePlace() {
  const QStringList place = settingsStore_.ProgramValue(kWindowPlace).split(' ');
  if (place.size() != 3 && place.size() != 4) return;
  bool x = false, y = false, h = false, w = true;
  const QPoint corner(place[0].toInt(&x), place[1].toInt(&y));
  const int high = place[2].toInt(&h);
  const int wide = place.size() == 4 ? place[3].toInt(&w) : width();
  // A place on a screen that is no longer there is forgotten.
  if (!x || !y || !h || !w || !QGuiApplication::screenAt(corner + QPoint(8, 8))) return;
  resize(std::max(wide, minimumWidth()), std::max(high, minimumHeight()));
  move(corner);
  KeepOnScreen();
  placeRestored_ = true;
}

// Whatever the settings file says, the window fits the screen it is on and lies within it (its
// frame included once the window system has given it one), never smaller than its controls.
void MainWindow::KeepOnScreen() {
  const QScreen* screen = QGuiApplication::screenAt(frameGeometry().center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  const QSize frame = frameGeometry().size() - size();
  resize(std::clamp(width(), minimumWidth(), std::max(minimumWidth(), room.width() - frame.width())),
         std::clamp(height(), minimumHeight(), std::max(minimumHeight(), room.height() - frame.height())));
  const QRect now = frameGeometry();
  move(std::clamp(now.left(), room.left(), std::max(room.left(), room.right() + 1 - now.width())),
       std::clamp(now.top(), room.top(), std::max(room.top(), room.bottom() + 1 - now.height())));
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
