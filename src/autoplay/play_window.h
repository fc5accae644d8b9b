#pragma once
// What move entry and auto play need of the main window: the auto-play switch, the status line,
// the event pump, the current game window, the result list's selection and the window's own
// commands. The main window implements it; tests implement it over a recorded desktop.

#include <string>

#include "platform/desktop.h"
#include "solver/play_store.h"

namespace tw {

class PlayWindow {
 public:
  virtual ~PlayWindow() = default;

  // The auto-play flag as it stands now; it changes only when the window handles the event that
  // the AUTO PLAY button posts.
  virtual bool AutoPlayOn() const = 0;
  // The program's own press of the AUTO PLAY button: it toggles and posts its event.
  virtual void PressAutoPlay() = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  // Dispatches the events waiting in the user interface's queue.
  virtual void PumpEvents() = 0;
  virtual WindowId CurrentGameWindow() const = 0;

  // The play previewed on the board view, or nullptr for none.
  virtual const tw::Play* SelectedPlay() const = 0;
  // Selects, focuses and shows the result list's row after the first selected one, as a click
  // would (which previews that play). False, changing nothing, when there is no such row.
  virtual bool SelectNextPlay() = 0;
  // The end of a play: its cells are redrawn steadily, no play stays selected, and the letters
  // stay on the board view.
  virtual void FinishSelectedPlay() = 0;
  // Raises the main window above the game without keeping it on top.
  virtual void RaiseAboveGame() = 0;

  // What the auto-play log keeps, each told once as it happens: a play sent to the game, a play
  // the game refused (its word is not to be proposed again), and auto play stopped by the
  // program, with why.
  virtual void PlayMade(const tw::Play& play) = 0;
  virtual void PlayRefused(const tw::Play& play) = 0;
  virtual void AutoPlayStopped(const std::string& reason) = 0;

  // The window's commands, as auto play runs them. Scan says whether it read the board and the
  // rack: auto play never solves or plays from a read it did not make.
  virtual bool Scan() = 0;
  virtual void Solve() = 0;
  virtual void Play() = 0;
};

}  // namespace tw
