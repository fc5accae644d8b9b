#include "autoplay/move_entry.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "autoplay/button_press.h"
#include "autoplay/game_watch.h"
#include "base/ascii.h"
#include "recognition/game_layout.h"

namespace tw {

namespace {

// Passes that place nothing (no tile of the play found on the rack, or a play without a new
// tile) before Play gives up: the game's rack does not hold what the scan saw.
constexpr int kMaxEmptyPasses = 3;

}  // namespace

Point CellPoint(Point scanAnchor, int row, int column) {
  return {scanAnchor.x + 30 * column - column / 4, scanAnchor.y + 30 * row - row / 4};
}

Rect DropRect(Point scanAnchor, int row, int column) {
  const Point p = CellPoint(scanAnchor, row, column);
  return {p.x - 641, p.y - 556, p.x - 635, p.y - 550};
}

MoveEntry::MoveEntry(GameScreen& screen, PlayWindow& window, RandomSource random)
    : screen_(screen), desktop_(screen.GameDesktop()), window_(window), mouse_(desktop_, std::move(random)) {}

bool MoveEntry::UserInterrupted(Point startCursor) {
  const Point now = desktop_.CursorPos();
  const bool taken =
      std::abs(now.x - startCursor.x) > 25 || std::abs(now.y - startCursor.y) > 25 || screen_.Window().Id() == 0;
  // One press only: the flag changes when the button's event is handled, and a second press
  // before that would switch auto play straight back on.
  if (taken && window_.AutoPlayOn() && !pressedAutoPlay_) {
    // Said, not only done: a tile may be left on the game's board.
    StopAutoPlay(screen_.Window().Id() == 0 ? kGameWindowLost : kMouseMoved);
  }
  return taken;
}

void MoveEntry::TypeLetters(WindowId window, std::string_view text) {
  for (const char c : text) {
    if (!IsAsciiLetter(c)) continue;
    Wait(50);
    if (desktop_.Foreground() != window) continue;
    // Virtual-key codes of the letters are those of the capitals.
    const auto key = static_cast<uint16_t>(AsciiUpper(c));
    desktop_.SendKey({key, false});
    desktop_.SendKey({key, true});
  }
}

void MoveEntry::Wait(uint32_t milliseconds) {
  const auto scaled = static_cast<uint32_t>(std::lround(milliseconds * settings_.waitScale));
  const uint32_t start = desktop_.TickCount();
  while (desktop_.TickCount() - start < scaled) {
    window_.PumpEvents();
    if (CheckStop()) return;
    desktop_.Sleep(1);
  }
}

bool MoveEntry::CheckStop() {
  if (!stop_ && UserInterrupted(startCursor_)) stop_ = true;
  return stop_;
}

bool MoveEntry::AutoPlayChanged() const { return window_.AutoPlayOn() != startAutoPlay_; }

void MoveEntry::StopAutoPlay(const std::string& text) {
  stopText_ = text + (startAutoPlay_ && text != kPlaysExhausted ? kAutoPlayStopped : "");
  if (window_.AutoPlayOn() && !pressedAutoPlay_) {
    pressedAutoPlay_ = true;
    window_.AutoPlayStopped(stopText_);
    window_.PressAutoPlay();
  }
}

bool MoveEntry::MouseTaken() {
  if (!mouse_.UserTookMouse()) return false;
  StopAutoPlay(kMouseTaken);
  stop_ = true;
  return true;
}

bool MoveEntry::Press(GameButton button) {
  const bool pressed = PressButton(screen_, mouse_, button).has_value();
  return !MouseTaken() && pressed;
}

bool MoveEntry::PlacementPass(const tw::Play& play) {
  bool placed = false;
  int row = play.row;
  int column = play.column;
  for (int i = 0; i < kBoardSize && row < kBoardSize && column < kBoardSize && !stop_ && play.pattern[i] != '\0'; ++i) {
    const int cellRow = row, cellColumn = column;
    (play.direction == Across ? column : row) += 1;
    // A tile already on the board.
    if (play.pattern[i] != ' ') continue;

    const char letter = play.word[i];
    std::optional<Point> tile;
    GameReaders& readers = screen_.Readers();
    if (screen_.FindGameArea()) tile = IsAsciiUpper(letter) ? readers.FindRackBlank() : readers.FindRackLetter(letter);
    if (!tile) {
      Wait(settings_.clickDelay);
      continue;
    }
    stop_ = stop_ || UserInterrupted(startCursor_) || AutoPlayChanged();
    if (!stop_ && !screen_.IsGameForeground()) {
      // Another window came in front since the play began: ask once more, as the system allows.
      screen_.Window().BringToFront();
      Wait(200);
      if (!stop_ && !screen_.IsGameForeground()) {
        StopAutoPlay(kGameNotInFront);
        stop_ = true;
      }
    }
    if (!stop_) {
      const Rect pick{tile->x - 3, tile->y - 3, tile->x + 3, tile->y + 3};
      const Rect drop = screen_.Area().Scale().ToWindow(DropRect(scanAnchor_, cellRow, cellColumn));
      const Rect window = desktop_.WindowRect(screen_.Window().Id());
      const Rect inside{0, 0, window.Width(), window.Height()};
      if (inside.Contains({pick.left, pick.top}) && inside.Contains({drop.right, drop.bottom}) &&
          !mouse_.PlaceTile(screen_.Window().Id(), pick, drop) && !MouseTaken() && mouse_.InputRefused()) {
        StopAutoPlay(kInputRefused);
        stop_ = true;
      }
    }
    if (IsAsciiUpper(letter) && !stop_) {
      // The game asks for the blank's letter once it lands.
      Wait(100);
      Wait(100);
      TypeLetters(screen_.Window().Id(), std::string(1, letter));
      Wait(1000);
    }
    placed = true;
    Wait(settings_.clickDelay);
  }
  return placed;
}

std::optional<BoardCell> MoveEntry::MisplacedTile(const tw::Play& play) {
  int row = play.row;
  int column = play.column;
  for (int i = 0; i < play.length && row < kBoardSize && column < kBoardSize; ++i) {
    const BoardCell cell{row, column};
    (play.direction == Across ? column : row) += 1;
    if (play.pattern[i] != ' ') continue;
    // A letter tile reads in lower case, a blank in capitals.
    const Rect region = BoardCellRegion(scanAnchor_, cell.row, cell.column);
    if (screen_.Readers().ReadBoardCell(region) != play.word[i]) return cell;
  }
  return std::nullopt;
}

void MoveEntry::Play(Point scanAnchor, const PlaySettings& settings) {
  settings_ = settings;
  scanAnchor_ = scanAnchor;
  startAutoPlay_ = window_.AutoPlayOn();
  startCursor_ = desktop_.CursorPos();
  stop_ = false;
  pressedAutoPlay_ = false;
  stopText_.clear();

  const WindowId game = window_.CurrentGameWindow();
  if (game == 0 || !desktop_.IsWindow(game)) {
    window_.ShowStatus(kGameClosed);
    Finish(false);
    return;
  }
  if (!screen_.IsGameForeground()) {
    Wait(150);
    screen_.Window().BringToFront();
    Wait(200);
  }
  if (window_.SelectedPlay() == nullptr) {
    // Passing the turn would answer a rack the list has no play for without a word to anyone:
    // auto play stops instead, saying why, in the status line and its log.
    if (startAutoPlay_) StopAutoPlay(kNoPlayFound);
    Finish(false);
    return;
  }
  window_.ShowStatus(kPlaying);

  int emptyPasses = 0;
  bool checkedAgain = false;
  for (;;) {
    bool placed = false;
    do {
      if (AutoPlayChanged()) return Finish(true);
      stop_ = stop_ || UserInterrupted(startCursor_) || AutoPlayChanged();
      const tw::Play* play = window_.SelectedPlay();
      if (play == nullptr) break;
      placed = PlacementPass(*play);
      stop_ = stop_ || UserInterrupted(startCursor_) || AutoPlayChanged();
      if (!placed && !stop_ && ++emptyPasses >= kMaxEmptyPasses) {
        StopAutoPlay(kNothingPlaced);
        stop_ = true;
      }
    } while (!placed && !stop_);
    if (stop_) return Finish(true);

    Wait(333);
    if (stop_) return Finish(true);
    if (!screen_.FindGameArea()) {
      Wait(2000);
      return Finish(true);
    }
    // Every new tile must show its letter on its cell before the word is sent: a tile that
    // missed, or a rack the scan misread, would otherwise send another word than the one chosen.
    if (const tw::Play* play = window_.SelectedPlay()) {
      if (const std::optional<BoardCell> cell = MisplacedTile(*play)) {
        Press(GameButton::Recall);
        if (stop_) return Finish(true);
        Wait(500);
        if (!checkedAgain && !stop_) {
          checkedAgain = true;
          emptyPasses = 0;
          continue;
        }
        StopAutoPlay(" The tile for row " + std::to_string(cell->row + 1) + ", column " +
                     std::to_string(cell->column + 1) + " did not land on its cell");
        stop_ = true;
        return Finish(true);
      }
    }

    const tw::Play* sent = window_.SelectedPlay();
    if (Press(GameButton::Play)) {
      if (sent) window_.PlayMade(*sent);
      Wait(2000);
      return Finish(true);
    }
    if (stop_ || !Press(GameButton::Recall)) return Finish(true);
    // The game refused the word and its tiles went back to the rack.
    if (sent) window_.PlayRefused(*sent);
    Wait(500);
    if (!window_.AutoPlayOn()) return Finish(true);
    if (!window_.SelectNextPlay()) {
      // The turn is left to the player, as it is when the list gives no play: never passed unasked.
      StopAutoPlay(kPlaysExhausted);
      return Finish(true);
    }
    window_.PumpEvents();
    Wait(200);
    checkedAgain = false;
    emptyPasses = 0;
  }
}

void MoveEntry::Finish(bool raise) {
  if (raise && !settings_.alwaysOnTop) window_.RaiseAboveGame();
  if (window_.SelectedPlay() != nullptr) window_.FinishSelectedPlay();
  // A text that says why the play gave up stays. Auto play's switch-off, pressed above, shows
  // the idle text when its event is handled: let that happen first.
  if (pressedAutoPlay_) window_.PumpEvents();
  window_.ShowStatus(stopText_.empty() ? std::string(kMonitoringGame) : stopText_);
}

}  // namespace tw
