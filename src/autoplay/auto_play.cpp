#include "autoplay/auto_play.h"

namespace tw {

void AutoPlayStep::Tick(bool alwaysPlayAgain) {
  if (!screen_.IsGameForeground()) screen_.BringGameToFront();
  // A sequence is still running: its ticks only keep the game in front.
  if (busy_) return;

  Desktop& desktop = screen_.GameDesktop();
  const WindowId game = window_.CurrentGameWindow();
  if (game == 0 || !desktop.IsWindow(game) || !desktop.IsVisible(game) || desktop.IsMinimised(game)) {
    if (window_.AutoPlayOn()) window_.PressAutoPlay();
    return;
  }

  if (screen_.ScreenKind() == kBoardScreen) {
    const bool playersTurn = screen_.TurnTest() || screen_.DetectButton(GameButton::Close, false).has_value();
    if (playersTurn) {
      // Switching auto play off meanwhile clears the busy flag and skips what is left.
      busy_ = true;
      window_.Scan();
      window_.PumpEvents();
      if (busy_) {
        window_.Solve();
        window_.PumpEvents();
      }
      if (busy_) {
        window_.Play();
        window_.PumpEvents();
      }
      busy_ = false;
    } else if (screen_.HasGameArea()) {
      window_.ShowStatus(kOpponentsTurn);
    }
    return;
  }

  // The other screens, each read afresh: a press can change the screen under the next test.
  if (screen_.ScreenKind() == kTableChoiceScreen) screen_.DetectButton(GameButton::Kind1, true);
  if (screen_.ScreenKind() == kAdvertScreen) screen_.DetectButton(GameButton::Kind2, true);
  if (screen_.ScreenKind() == kLobbyScreen) screen_.DetectButton(GameButton::Kind3, true);
  if (screen_.ScreenKind() == kGameOverScreen) {
    // The button that starts the next game: left alone, and auto play ended, unless the user
    // wants to play again.
    const bool seen = screen_.DetectButton(GameButton::Kind5, false).has_value();
    if (!alwaysPlayAgain && seen) window_.PressAutoPlay();
    if (window_.AutoPlayOn()) screen_.DetectButton(GameButton::Kind5, alwaysPlayAgain);
  }
  if (screen_.ScreenKind() == kRewardScreen) screen_.DetectButton(GameButton::Kind6, true);
  if (screen_.ScreenKind() == kStillThereScreen) screen_.DetectButton(GameButton::Kind4, true);
}

}  // namespace tw
