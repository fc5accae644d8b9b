#pragma once
// The game as the assistant sees it, in four parts: the window that shows it (GameWindowTracker),
// where in that window the game is drawn and which of its screens it shows (GameArea), the
// buttons and whose turn it is (GameControls), and the letters on the board and the rack
// (GameReaders).
//
// One GameScreen lives as long as the program. Every FindGameArea takes one capture of the game
// window, and the controls and readers that follow read that same capture, so all tests of one
// watch tick see one picture. Everything that reads the clock or waits goes through the Desktop,
// so a recorded desktop's fake clock runs the four-second turn rule and the three-second zoom
// delay at once. Main thread only.

#include "capture/game_area.h"
#include "capture/game_buttons.h"
#include "capture/game_readers.h"
#include "capture/game_window.h"
#include "platform/desktop.h"
#include "recognition/glyph_table.h"
#include "recognition/matching.h"
#include "recognition/template_library.h"

namespace tw {

class GameScreen {
 public:
  explicit GameScreen(Desktop& desktop, const TemplateLibrary& templates,
                      const GlyphTable& glyphs = BuiltInGlyphTable())
      : desktop_(desktop),
        matcher_(desktop, templates),
        area_(desktop, matcher_),
        controls_(desktop, matcher_, window_, area_),
        readers_(desktop, matcher_, glyphs, window_, area_) {}
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;

  Desktop& GameDesktop() const { return desktop_; }

  // One search for the game area: finds the game window, looks after its zoom and size, captures
  // it and searches one region (a cold search cycles through six regions, one per call; a found
  // area is re-checked around its last hit). When the topmost candidate shows no game, the
  // windows below it are searched too. Does nothing while the user holds the primary button.
  // True when the area is found.
  bool FindGameArea();
  // Searches until the area is found, at most one whole cold cycle of searches without a pause:
  // what a watch finds in its first ticks on a screen that holds still. For tools and tests.
  bool FindGameAreaWithinCycle();
  // Chooses the game window (GameWindowTracker::Find) with the anchor found so far.
  bool FindGameWindow() { return window_.Find(AnchorInWindow()); }
  // A game window and an anchor with both coordinates non-zero.
  bool HasGameArea() const { return window_.Id() != 0 && area_.HasAnchor(); }
  bool IsGameForeground();

  GameWindowTracker& Window() { return window_; }
  const GameWindowTracker& Window() const { return window_; }
  const GameArea& Area() const { return area_; }
  GameControls& Controls() { return controls_; }
  GameReaders& Readers() { return readers_; }

 private:
  bool PrimaryButtonDown();
  // The anchor in window pixels, when one is known, for the window tracker's cover test.
  std::optional<Point> AnchorInWindow() const;

  Desktop& desktop_;
  ImageMatcher matcher_;
  GameWindowTracker window_{desktop_};
  GameArea area_;
  GameControls controls_;
  GameReaders readers_;
};

}  // namespace tw
