#pragma once
// A desktop that exists only in memory, for tests: a screen picture, optionally followed by
// frames that replace it as input arrives or the clock runs, a list of windows the test
// describes, a fake clock, and a log of every input and window change the code under test asks
// for. Nothing reaches a real display and Sleep never waits.
//
// A desktop can be loaded from a window-list file (JSON) beside a screen picture (PNG):
//
//   { "screen": "screen.png",      picture of the whole screen, relative to the JSON file's
//                                  folder (see below); absent: a 1280 x 1024 black screen
//     "frames": [                  default none: the screen never changes
//       { "screen": "drop.png",    required: a picture of the screen's size, as "screen"
//         "afterReleases": 3 },    the trigger, exactly one of "afterInputs", "afterReleases"
//                                  and "fromTime": an integer 0 .. 4294967295 (see below)
//       { "screen": "reply.png", "fromTime": 4000 } ],
//     "desktop": 1,                id of the desktop window (default 1)
//     "foreground": 10,            default 0, none
//     "cursor": [5, 6],            default [0, 0]
//     "buttonsSwapped": false,     default false
//     "windows": [                 default none
//       { "id": 10,                required, not 0, unique, not the desktop's id
//         "class": "chromium.Chromium", "title": "Practice",     default ""
//         "rect": [0, 0, 848, 600],  required: left, top, right, bottom in screen pixels,
//                                    right and bottom one past the end; WindowRect gives
//                                    them one less, both corners included
//         "visible": true, "minimised": false,                  defaults true, false
//         "parent": 0,               default 0: a top-level window
//         "children": [11],          default []: topmost first; each child must name this
//                                    window as its parent and vice versa, and the parents
//                                    must lead up to a top-level window, not round in a circle
//         "z": 0 } ] }               stacking order, smaller is higher (0 topmost); windows of
//                                    equal z keep file order; absent: the window's index in
//                                    the file, so a file without any z is in file order
//
// Unknown keys are errors, so a misspelt field ("minimized") cannot pass silently as a default.
// A picture that several frames name is decoded once and shared. The pictures of one recording
// may hold at most 2 x 8192 x 8192 pixels in all, each file counted once: the sum is taken from
// their headers, and a recording over it is refused before any picture is decoded.
// Picture names must stay inside the JSON file's folder: an absolute path, a ".." that climbs
// out of it or a symbolic link that leads out of it is an error, so a recording cannot make the
// program read any other file. A file over 64 MB is refused.
//
// Frames. The picture shown (by Capture and Screen) is the last frame in the list whose trigger
// holds, or the screen while none does:
//   afterInputs N    once N inputs have been sent: every SendMouse and SendKey call is one
//                    input, a move and a key release included; SetForeground and SetWindowRect
//                    are not inputs
//   afterReleases N  once N mouse-button releases (left, right or middle up) have been sent,
//                    a count that does not depend on how many moves a click or drag sends
//   fromTime T       while TickCount() >= T; the clock starts at 0 and a recording does not
//                    expect it to wrap
// The counts run from the desktop's creation; ClearEvents does not reset them. The triggers are
// looked at whenever the picture is, so a frame follows SetTickCount as it does Sleep. Frames of
// one trigger kind must come in the order they are reached (thresholds never decreasing); kinds
// may be mixed freely, and the later frame in the list wins whenever two hold.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop.h"
#include "platform/image.h"

namespace tw {

struct RecordedWindow {
  WindowId id = 0;
  std::string className;
  std::string title;
  Rect rect;
  bool visible = true;
  bool minimised = false;
  WindowId parent = 0;
  // Topmost first.
  std::vector<WindowId> children;
  // Set by tests only; a recording's file never holds them.
  bool desktopPart = false;  // a desktop background, dock or panel
  bool own = false;          // one of the running program's own windows
};

// One thing the code under test did to the desktop, stamped with the fake clock.
struct RecordedEvent {
  enum Kind { Mouse, Key, Foreground, WindowRect };
  Kind kind = Mouse;
  uint32_t time = 0;
  MouseInput mouse;  // Mouse
  KeyInput key;      // Key
  WindowId window = 0;  // Foreground, WindowRect
  Rect rect;            // WindowRect
};

// When a frame starts to be shown; see the file format above.
struct FrameTrigger {
  enum class Kind : uint8_t { Inputs, Releases, Time };
  Kind kind = Kind::Inputs;
  uint32_t threshold = 0;

  static FrameTrigger AfterInputs(uint32_t n) { return {Kind::Inputs, n}; }
  static FrameTrigger AfterReleases(uint32_t n) { return {Kind::Releases, n}; }
  static FrameTrigger FromTime(uint32_t milliseconds) { return {Kind::Time, milliseconds}; }
};

class RecordedDesktop : public Desktop {
 public:
  // A 1280 x 1024 black screen, no windows, desktop window 1, cursor at (0, 0), clock at 0.
  RecordedDesktop();

  // Reads a window-list file (format above) and its screen picture. On failure returns nullptr
  // and says in `error` which file is wrong and why. Never throws.
  static std::unique_ptr<RecordedDesktop> Load(const std::filesystem::path& json, std::string* error);

  // Shows `screen` from now on, whatever happens: the frames are dropped. The screen size is
  // the picture's size.
  void SetScreen(Image screen);
  // Adds a frame after those already there (the rules of the file format above). False, adding
  // nothing and saying why in `error`, for a picture not of the screen's size or a threshold
  // below that of an earlier frame of the same kind.
  [[nodiscard]] bool AddFrame(Image picture, FrameTrigger trigger, std::string* error = nullptr);
  // The same with a picture that several frames share, held once.
  [[nodiscard]] bool AddFrame(std::shared_ptr<const Image> picture, FrameTrigger trigger,
                              std::string* error = nullptr);
  // The picture shown now: the last frame whose trigger holds, else the screen.
  const Image& Screen() const;

  // Adds a window below every window already there. Ids must be unique; a child must also be
  // listed in its parent's `children` for WindowFromPoint to find it.
  void AddWindow(RecordedWindow window);
  // nullptr for an unknown id. The pointer lasts until the next AddWindow or RemoveWindow.
  RecordedWindow* FindWindow(WindowId id);
  // Closes a window and its descendants: they fail IsWindow from now on. The foreground falls
  // to none if it was one of them.
  void RemoveWindow(WindowId id);

  // Test-side state, changed without logging an event.
  void SetForegroundWindow(WindowId id) { foreground_ = id; }
  void SetCursor(Point p) { cursor_ = p; }
  void SetButtonsSwapped(bool swapped) { buttonsSwapped_ = swapped; }
  void SetButtonDown(MouseButton button, bool down);
  void SetTickCount(uint32_t now) { now_ = now; }
  // As Windows does to a program with fewer rights than the one in front, or whose request to
  // come to the front the foreground lock refuses: input is logged but refused (the cursor stays
  // put), and SetForeground is logged but leaves the foreground as it is.
  void SetInputRefused(bool refused) { inputRefused_ = refused; }
  void SetForegroundLocked(bool locked) { foregroundLocked_ = locked; }

  const std::vector<RecordedEvent>& Events() const { return events_; }
  // Empties the log; the input and release counts the frames go by keep running.
  void ClearEvents() { events_.clear(); }

  // Called after every Sleep with the new time, so a test can change the screen as time passes.
  // The hook must not call Sleep itself.
  void SetSleepHook(std::function<void(uint32_t now)> hook) { sleepHook_ = std::move(hook); }

  // Desktop. The desktop window is a window (visible, its rect the whole screen, no parent,
  // the top-level windows as its children) but is never in Windows().
  std::vector<WindowId> Windows() override;
  bool IsWindow(WindowId window) override;
  bool IsVisible(WindowId window) override;
  bool IsMinimised(WindowId window) override;
  std::string ClassName(WindowId window) override;
  std::string Title(WindowId window) override;
  Rect WindowRect(WindowId window) override;
  WindowId Parent(WindowId window) override;
  std::vector<WindowId> Children(WindowId window) override;
  WindowId WindowFromPoint(Point screen) override;
  WindowId DesktopWindow() override { return desktopId_; }
  bool IsDesktopPart(WindowId window) override;
  bool IsOwnWindow(WindowId window) override;

  WindowId Foreground() override { return foreground_; }
  // Logs the request; only an existing window becomes the foreground, unless it is locked.
  bool SetForeground(WindowId window) override;
  // Logs the request; false for a window that does not exist (the desktop window included).
  bool SetWindowRect(WindowId window, const Rect& rect) override;

  // The picture shown now (see Screen) only: windows are not drawn over it.
  Image Capture(const Rect& area) override;

  // Logs the event; a Move also puts the cursor on the pixel its absolute coordinates stand for.
  // False, with nothing moved, while input is refused.
  bool SendMouse(const MouseInput& input) override;
  bool SendKey(const KeyInput& input) override;
  Point CursorPos() override { return cursor_; }
  Size ScreenSize() override { return {screen_.Width(), screen_.Height()}; }
  bool ButtonsSwapped() override { return buttonsSwapped_; }
  bool ButtonDown(MouseButton button) override;

  uint32_t TickCount() override { return now_; }
  // Advances the fake clock at once (wrapping at 2^32), then calls the sleep hook.
  void Sleep(uint32_t milliseconds) override;

 private:
  const RecordedWindow* Find(WindowId id) const;
  // Rebuilds index_ after windows_ changed other than at its end.
  void Reindex();
  // The deepest visible descendant of `window` (or `window` itself) that contains `screen`.
  WindowId DeepestChildAt(const RecordedWindow& window, Point screen) const;
  // Appends an event of this kind to the log, stamped with the fake clock, for the caller to
  // fill in.
  RecordedEvent& Log(RecordedEvent::Kind kind) {
    RecordedEvent& event = events_.emplace_back();
    event.kind = kind;
    event.time = now_;
    return event;
  }

  struct Frame {
    std::shared_ptr<const Image> picture;  // never null
    FrameTrigger trigger;
  };

  Image screen_;
  std::vector<Frame> frames_;  // every picture the size of screen_
  uint64_t inputs_ = 0;
  uint64_t releases_ = 0;
  std::vector<RecordedWindow> windows_;  // topmost first
  std::unordered_map<WindowId, std::size_t> index_;  // id -> place in windows_
  WindowId desktopId_ = 1;
  WindowId foreground_ = 0;
  Point cursor_;
  bool buttonsSwapped_ = false;
  bool inputRefused_ = false;
  bool foregroundLocked_ = false;
  bool leftDown_ = false;
  bool rightDown_ = false;
  uint32_t now_ = 0;
  std::vector<RecordedEvent> events_;
  std::function<void(uint32_t)> sleepHook_;
};

// Records what `desktop` shows now, in the format above and without frames: the whole screen
// (on a RecordedDesktop, the frame shown now) into a PNG named like `json` with the extension
// ".png", beside it, and the desktop window, the foreground, the cursor, the button swap and
// every window (the top-level ones topmost first, each followed by its descendants) into `json`.
// A foreground window outside the list is written as none. Both files are saved as the program
// saves its files (model/text_file.h): whole or not at all, never onto a device or a pipe. On
// failure returns false and says in `error` which file could not be written; a `json` whose
// name does not end in ".json" is refused before anything is written.
bool WriteRecording(Desktop& desktop, const std::filesystem::path& json, std::string* error);

}  // namespace tw
