#pragma once
// Which windows may show the game: the classes that never do, the browsers whose zoom and size
// the assistant looks after, and the tracker that chooses the game's window and keeps it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/game_area.h"
#include "platform/desktop.h"

namespace tw {

// Whether a window of this class can never show the game: one of the 41 class fragments of
// desktop shells, system windows and known tool windows is part of its name (case-sensitive).
bool IsExcludedWindowClass(std::string_view className);

// The browsers whose zoom and size the assistant looks after. On Windows the class names are
// the browsers' frame classes; on X11 the WM_CLASS of Chromium and Chrome maps to Chrome and that
// of Firefox to Firefox.
enum class BrowserKind { None, InternetExplorer, Chrome, Firefox };
BrowserKind BrowserKindOf(std::string_view className);

// The first child of `parent` (in the desktop's order) whose class name contains every include
// fragment and none of the exclude fragments, or 0.
WindowId FindChildWindowByClass(Desktop& desktop, WindowId parent, const std::vector<std::string>& include,
                                const std::vector<std::string>& exclude, bool caseSensitive);

// Which window shows the game, and the upkeep of that window's zoom and size. Reads the clock
// through the desktop, so a recorded desktop's fake clock runs the zoom delay at once.
class GameWindowTracker {
 public:
  explicit GameWindowTracker(Desktop& desktop) : desktop_(desktop) {}

  // The program's main window: never a candidate. The desktop's IsOwnWindow keeps out the rest.
  void SetOwnMainWindow(WindowId window) { ownMainWindow_ = window; }

  // Appends every window that may show the game to `out`, topmost first (visible, not minimised,
  // a title, not an excluded class, not a desktop part, larger than 450 x 400); returns out's
  // new size.
  size_t EnumerateCandidates(std::vector<WindowId>& out);

  // Chooses the game window: the confirmed one while it lasts, else the topmost candidate, which
  // is confirmed only when the anchor's point (window pixels, when an anchor is known) belongs
  // to it. False, with no game window, when there is none or when another window covers the
  // anchor's point.
  bool Find(std::optional<Point> anchorInWindow);
  WindowId Id() const { return gameWindow_; }
  WindowId ConfirmedId() const { return confirmedId_; }
  void BringToFront();

  // After Find: notes the window's rectangle, then resets the browser's zoom once a new window
  // has been in front for three seconds, or else sizes the browser to the page the area needs.
  // True when the window is another than the last call's or its size changed: an area found
  // before no longer holds.
  bool Upkeep(const GameArea& area);

  // The candidates other than the chosen window, topmost first: where to look when the chosen
  // one shows no game. Adopt makes one the game window, with a zoom reset due as for any new
  // window.
  std::vector<WindowId> OtherCandidates();
  void Adopt(WindowId candidate);

  // Auto play holds the browser's zoom and size still.
  void SetAutoPlay(bool on) { autoPlay_ = on; }
  bool ZoomResetPending() const { return zoomResetPending_; }

 private:
  bool ResetZoom();
  void ResizeWindow(const GameArea& area);
  // The page's screen rectangle inside the game window, if it can be told.
  std::optional<Rect> PageRect(const Rect& window, const GameArea& area);

  Desktop& desktop_;
  WindowId ownMainWindow_ = 0;
  WindowId gameWindow_ = 0;
  WindowId confirmedId_ = 0;
  WindowId lastGameWindow_ = 0;
  Rect lastWindowRect_{0, 0, 0, 0};
  bool zoomResetPending_ = false;
  uint32_t zoomTime_ = 0;
  bool autoPlay_ = false;
};

}  // namespace tw
