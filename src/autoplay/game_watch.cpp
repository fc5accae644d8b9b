/*
 * The game watch's tick and the game list's text: each tick searches for the game area, then
 * either updates the list and shows the monitoring text once, or names what is still missing.
 */
#include "autoplay/game_watch.h"

#include <algorithm>

#include "base/ascii.h"

namespace tw {

void GameWatch::Tick(bool autoPlayOn) {
  screen_.FindGameArea();
  if (screen_.HasGameArea()) {
    screen_.Controls().SaveAnchor();
    window_.RefreshGameList();
    if (!autoPlayOn && statusRefresh_) {
      statusRefresh_ = false;
      window_.ShowStatus(kMonitoringGame);
    }
    return;
  }
  if (screen_.Window().Id() == 0) window_.ShowStatus(kGameNotFound);
  else window_.ShowStatus(screen_.Window().ZoomResetPending() ? kSearchingAfterZoom : kSearching);
  // Set on every miss, so the next found area writes "Monitoring game..." once more.
  statusRefresh_ = true;
}

std::string GameListEntry(Desktop& desktop, WindowId window) {
  return window != 0 ? desktop.Title(window) : kNoGamesFound;
}

WindowId GameListSelection(std::string_view entry) {
  constexpr size_t kReadLimit = 299;
  entry = entry.substr(0, kReadLimit);
  int piece = 0;
  size_t start = 0;
  while (start < entry.size()) {
    const size_t end = std::min(entry.find_first_of("[]", start), entry.size());
    // Example: "Game [123] tab" cuts into "Game " then "123", giving 123; an empty piece such as
    // the one in "[]" is never counted.
    if (end > start && ++piece == 2) return LeadingId(entry.substr(start, end - start));
    start = end + 1;
  }
  return 0;
}

}  // namespace tw
