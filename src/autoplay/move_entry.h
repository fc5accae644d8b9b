#pragma once
// The Play command: enters the selected play into the game. Each new tile is picked where the
// rack reader finds its letter (or a blank) and dragged onto its cell, a blank's letter is typed,
// the placed tiles are checked on a fresh capture, and the game's play button is pressed; when
// the game refuses the word the tiles are recalled and, in auto play, the next play of the list
// is tried. Everything stops at once when the user moves the mouse away or auto play is switched.
//
// All waits pump the user interface's events (the window stays alive, and its timers and buttons
// run meanwhile) and watch the mouse.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/mouse_input.h"
#include "autoplay/play_window.h"
#include "capture/game_screen.h"

namespace tw {

inline constexpr char kPlaying[] = " Playing...";
inline constexpr char kGameClosed[] = "Either the selected game is closed or no longer valid";
inline constexpr char kPlaysExhausted[] = " A lot of unacceptable, autoplay is stopped";
inline constexpr char kNothingPlaced[] = " No tile of the play could be found on the rack";
inline constexpr char kNoPlayFound[] = " The word list gives no play for these letters";
// The system kept the game from coming to the front (Windows' foreground lock), so no tile could
// go to it; and the system refused the mouse's events (Windows does when the browser runs with
// higher rights than the assistant, as administrator).
inline constexpr char kGameNotInFront[] = " The game could not be brought to the front";
inline constexpr char kInputRefused[] = " The system refused the mouse input (is the browser run as administrator?)";
// The user moved the mouse while a drag or a press of the play held its button: the button was
// let go where the user put the pointer, and the play stops there.
inline constexpr char kMouseTaken[] = " You moved the mouse during the play; it let go where you put the pointer";
// Added to the texts of a play that gives up when auto play ran it.
inline constexpr char kAutoPlayStopped[] = ", autoplay is stopped";
// Why auto play stopped when the user moved the mouse between the play's steps, or the game's
// window went away, mid-play.
inline constexpr char kMouseMoved[] = " The mouse was moved during a play";
inline constexpr char kGameWindowLost[] = " The game's window went away during a play";

struct PlaySettings {
  uint32_t clickDelay = 500;  // after each new tile
  bool alwaysOnTop = true;
  // Scales every wait of a play (not the mouse's own holds). 1 in the program; tests that play
  // whole games may shorten the waits.
  double waitScale = 1.0;
};

// Board cells and their drop points, from the anchor of the scan the play was found on, in page
// pixels (GameArea::Scale maps them to the window).
Point CellPoint(Point scanAnchor, int row, int column);
Rect DropRect(Point scanAnchor, int row, int column);

class MoveEntry {
 public:
  MoveEntry(GameScreen& screen, PlayWindow& window, RandomSource random = DefaultRandomSource());

  // The Play command.
  void Play(Point scanAnchor, const PlaySettings& settings);

  // Whether the user has taken the mouse: the cursor more than 25 pixels from `startCursor` in x
  // or y, or no game window. Presses AUTO PLAY once (switching it off) when auto play is on.
  bool UserInterrupted(Point startCursor);

  // Types the ASCII letters of `text` into the game window, 50 ms apart, only while it is in
  // front; other characters are skipped.
  void TypeLetters(WindowId window, std::string_view text);

 private:
  // One pass over the play's cells; whether a tile was placed.
  bool PlacementPass(const tw::Play& play);
  // The first new tile that does not show its letter on its cell, if any (read from the last
  // capture).
  std::optional<BoardCell> MisplacedTile(const tw::Play& play);
  // Ends auto play with a text that says why; the text stays in the status line.
  void StopAutoPlay(const std::string& text);
  // Whether the user took the mouse during the last mouse operation; then the play stops, saying
  // so, and auto play with it.
  bool MouseTaken();
  bool Press(GameButton button);
  // The end of every Play: the main window raised (unless it stays on top anyway, or `raise` is
  // false), the play's preview ended, and the status line.
  void Finish(bool raise);
  // A pumping wait that ends early when the user takes the mouse (then stop_ is set).
  void Wait(uint32_t milliseconds);
  bool CheckStop();
  bool AutoPlayChanged() const;

  GameScreen& screen_;
  Desktop& desktop_;
  PlayWindow& window_;
  SimulatedMouse mouse_;

  // One Play's state.
  PlaySettings settings_;
  Point scanAnchor_;
  Point startCursor_;
  bool startAutoPlay_ = false;
  bool stop_ = false;
  bool pressedAutoPlay_ = false;
  std::string stopText_;
};

}  // namespace tw
