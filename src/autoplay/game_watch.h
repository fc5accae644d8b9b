#pragma once
// The game watch: every half second the main window looks for the game window and the game
// area, keeps the game list on the window it found and tells in the status line what it sees.
// The watch reaches the window only through WatchWindow, so a whole tick runs in a test on a
// recorded desktop.

#include <string>
#include <string_view>

#include "capture/game_screen.h"
#include "platform/desktop.h"

namespace tw {

inline constexpr char kMonitoringGame[] = "Monitoring game...";
inline constexpr char kGameNotFound[] = "Game not found.";
// Two texts that differ only in their first letter: the lower-case one says that the browser's
// zoom is about to be reset, which may be why the area is not found yet.
inline constexpr char kSearchingAfterZoom[] = "searching for game area";
inline constexpr char kSearching[] = "Searching for game area";
inline constexpr char kNoGamesFound[] = "NO GAMES FOUND";

// What the watch needs of the main window.
class WatchWindow {
 public:
  virtual ~WatchWindow() = default;
  virtual void ShowStatus(const std::string& text) = 0;
  // Makes the game screen's window the current game window and the game list's only entry.
  virtual void RefreshGameList() = 0;
};

class GameWatch {
 public:
  GameWatch(GameScreen& screen, WatchWindow& window) : screen_(screen), window_(window) {}

  // One tick: one search for the game area, then the game list and the status line. While auto
  // play is on the status line belongs to it, except for the texts that say the game is lost.
  void Tick(bool autoPlayOn);

  // "Monitoring game..." is still to be shown: set whenever the area is lost, so the text is
  // written once per found area and a later text (a solve report) stays.
  bool StatusRefreshPending() const { return statusRefresh_; }

 private:
  GameScreen& screen_;
  WatchWindow& window_;
  bool statusRefresh_ = true;
};

// The game list's one entry for `window`: its title, or "NO GAMES FOUND" for none.
std::string GameListEntry(Desktop& desktop, WindowId window);

// The window an entry of the game list names: the text is cut into pieces at every "[" and "]"
// (empty pieces dropped) and the second piece's leading digits are the window; 0 without a
// second piece or digits. Only the first 299 characters count, as much as the list hands out.
WindowId GameListSelection(std::string_view entry);

}  // namespace tw
