#pragma once
// The main window's own posted events and timers. The numbers are kept from the message and
// timer identifiers the program has always used, so logs and traces read the same everywhere.

#include <QEvent>

namespace tw {

enum class MainWindowEvent : int {
  StepProgress = 2024,      // advance the solve progress bar by one step
  StartupActions = 2025,    // stay on top, startup sound: run once the window is shown
  BoardCellChanged = 2026,  // the board view's selected cell moved
  AutoPlayToggled = 3246,   // the AUTO PLAY switch was toggled
};

enum class MainWindowTimer : int {
  Blink = 100,     // 300 ms: blink the previewed play
  Watch = 101,     // 500 ms: watch the game window
  AutoPlay = 102,  // 1000 ms: one auto-play step, only while auto play is on
};

constexpr QEvent::Type EventType(MainWindowEvent event) { return static_cast<QEvent::Type>(event); }

}  // namespace tw
