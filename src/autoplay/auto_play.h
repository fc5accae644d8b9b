#pragma once
// Auto play's step, once a second while it is on: keeps the game in front; on the board screen,
// on the player's turn, runs Scan, Solve and Play in a row; on the game's other screens presses
// the screen's button, the one that starts the next game only when "always play again" is set.

#include "autoplay/play_window.h"
#include "capture/game_screen.h"
#include "platform/mouse_input.h"

namespace tw {

inline constexpr char kOpponentsTurn[] = " Opponents turn";
inline constexpr char kNoGamesFoundStatus[] = " No games found";
// Why auto play stopped by itself.
inline constexpr char kGameWindowGone[] = " The game's window was closed, hidden or minimised: auto play stopped";
inline constexpr char kGameEnded[] = " The game ended and \"Always play again\" is off: auto play stopped";

class AutoPlayStep {
 public:
  AutoPlayStep(GameScreen& screen, PlayWindow& window, RandomSource random = DefaultRandomSource())
      : screen_(screen), window_(window), mouse_(screen.GameDesktop(), std::move(random)) {}

  // One tick of the auto-play timer.
  void Tick(bool alwaysPlayAgain);

  // A Scan, Solve and Play sequence is running. Switching auto play off clears it, which skips
  // the rest of the sequence.
  bool Busy() const { return busy_; }
  void ClearBusy() { busy_ = false; }

 private:
  // Presses the button of the screen shown, when there is one.
  void Press(GameButton button);

  GameScreen& screen_;
  PlayWindow& window_;
  SimulatedMouse mouse_;
  bool busy_ = false;
};

}  // namespace tw
