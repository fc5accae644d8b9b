#include "autoplay/auto_play.h"

#include "autoplay/button_press.h"

namespace tw {

void AutoPlayStep::Tick(bool alwaysPlayAgain) {
  if (!screen_.IsGameForeground()) screen_.Window().BringToFront();
  // A sequence is still running: its ticks only keep the game in front.
  if (busy_) return;

  Desktop& desktop = screen_.GameDesktop();
  const WindowId game = window_.CurrentGameWindow();
  if (game == 0 || !desktop.IsWindow(game) || !desktop.IsVisible(game) || desktop.IsMinimised(game)) {
    if (window_.AutoPlayOn()) {
      window_.AutoPlayStopped(kGameWindowGone);
      window_.PressAutoPlay();
    }
    return;
  }

  if (screen_.Area().ScreenKind() == kBoardScreen) {
    GameControls& controls = screen_.Controls();
    const bool playersTurn = controls.TurnTest() || controls.FindButton(GameButton::Close).has_value();
    if (playersTurn) {
      // Switching auto play off meanwhile clears the busy flag and skips what is left.
      busy_ = true;
      const bool read = window_.Scan();
      window_.PumpEvents();
      if (!read) busy_ = false;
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
  if (screen_.Area().ScreenKind() == kTableChoiceScreen) Press(GameButton::Classic);
  if (screen_.Area().ScreenKind() == kAdvertScreen) Press(GameButton::Continue);
  if (screen_.Area().ScreenKind() == kLobbyScreen) Press(GameButton::Next);
  if (screen_.Area().ScreenKind() == kGameOverScreen) {
    // The button that starts the next game: left alone, and auto play ended, unless the user
    // wants to play again.
    const bool seen = screen_.Controls().FindButton(GameButton::Rematch).has_value();
    if (!alwaysPlayAgain && seen) {
      window_.AutoPlayStopped(kGameEnded);
      window_.PressAutoPlay();
    }
    if (alwaysPlayAgain && window_.AutoPlayOn()) Press(GameButton::Rematch);
  }
  if (screen_.Area().ScreenKind() == kRewardScreen) Press(GameButton::Collect);
  if (screen_.Area().ScreenKind() == kStillThereScreen) Press(GameButton::StillHere);
}

void AutoPlayStep::Press(GameButton button) { PressButton(screen_, mouse_, button); }

}  // namespace tw
