#pragma once
// The main window's own posted events and timers. The numbers are kept from the message and
// timer identifiers the program has always used, so logs and traces read the same everywhere.

#include <QEvent>

namespace tw {

enum MainWindowEvent : int {
  WM_STEP_PROGRESS = 2024,       // advance the solve progress bar by one step
  WM_STARTUP_ACTIONS = 2025,     // stay on top, startup sound: run once the window is shown
  WM_BOARD_CELL_CHANGED = 2026,  // the board view's selected cell moved
  WM_AUTOPLAY_TOGGLED = 3246,    // the AUTO PLAY switch was toggled
};

enum MainWindowTimer : int {
  TIMER_BLINK = 100,     // 300 ms: blink the previewed play
  TIMER_WATCH = 101,     // 500 ms: watch the game window
  TIMER_AUTOPLAY = 102,  // 1000 ms: one auto-play step, only while auto play is on
};

inline QEvent::Type EventType(MainWindowEvent event) { return static_cast<QEvent::Type>(event); }

}  // namespace tw
