#pragma once
// Every desktop operation the game code needs: the window list, window tests and geometry, the
// foreground, screen capture, synthetic mouse and key input, the cursor, the screen size, the
// button swap, the clock and sleeping. Game code reaches the desktop only through this class;
// the X11, Win32 and recorded backends implement it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/image.h"

namespace tw {

// A window, as the backend names it; 0 is none.
using WindowId = uint64_t;

// One synthetic mouse event. Moves carry absolute coordinates scaled to 0..65535 over the screen
// (ScreenOrigin() and ScreenSize()).
struct MouseInput {
  enum Kind : uint8_t { Move, LeftDown, LeftUp, RightDown, RightUp, MiddleDown, MiddleUp };
  Kind kind = Move;
  int32_t dx = 0;
  int32_t dy = 0;
  friend bool operator==(const MouseInput&, const MouseInput&) = default;
};

// One synthetic key event, by virtual-key code ("A".."Z" are 0x41..0x5A; Return 0x0D, Control
// 0x11, Shift 0x10, digits 0x30..0x39, the "0" of the number row included).
struct KeyInput {
  uint16_t virtualKey = 0;
  bool up = false;
  friend bool operator==(const KeyInput&, const KeyInput&) = default;
};

enum class MouseButton { Left, Right };

class Desktop {
 public:
  virtual ~Desktop() = default;

  // The top-level windows of programs, topmost first.
  virtual std::vector<WindowId> Windows() = 0;
  virtual bool IsWindow(WindowId window) = 0;
  virtual bool IsVisible(WindowId window) = 0;
  virtual bool IsMinimised(WindowId window) = 0;
  virtual std::string ClassName(WindowId window) = 0;
  virtual std::string Title(WindowId window) = 0;
  // The window's rectangle in screen pixels, both corners included; the empty Rect{} for a
  // window that does not exist.
  virtual Rect WindowRect(WindowId window) = 0;
  virtual WindowId Parent(WindowId window) = 0;
  virtual std::vector<WindowId> Children(WindowId window) = 0;
  virtual WindowId WindowFromPoint(Point screen) = 0;
  // The desktop itself: never a game window, and the source of screen captures.
  virtual WindowId DesktopWindow() = 0;
  // Whether the window is part of the desktop environment rather than a program's window: a
  // desktop background, a dock or a panel. Such a window is never a game window.
  virtual bool IsDesktopPart(WindowId) { return false; }
  // Whether the window belongs to this process (the assistant's own windows and dialogs).
  virtual bool IsOwnWindow(WindowId) { return false; }

  virtual WindowId Foreground() = 0;
  virtual bool SetForeground(WindowId window) = 0;
  // Moves and resizes a window to `rect` (screen pixels, both corners included).
  virtual bool SetWindowRect(WindowId window, const Rect& rect) = 0;

  // The screen as it shows inside `area`, windows on top included. What lies outside the screen
  // comes out black; an empty area gives an empty picture.
  virtual Image Capture(const Rect& area) = 0;

  // Events are delivered in order, each as its own input. False when the system refused the
  // event: Windows drops input meant for a program that runs with higher rights than this one
  // (a browser started as administrator) and says so only through SendInput's count.
  virtual bool SendMouse(const MouseInput& input) = 0;
  virtual bool SendKey(const KeyInput& input) = 0;
  virtual Point CursorPos() = 0;
  // The area that absolute mouse moves span, in screen pixels: every monitor. Its top-left
  // corner is left of or above (0, 0) when a monitor lies left of or above the main one.
  virtual Point ScreenOrigin() { return {0, 0}; }
  virtual Size ScreenSize() = 0;
  virtual bool ButtonsSwapped() = 0;
  // Whether the user holds the button down now.
  virtual bool ButtonDown(MouseButton button) = 0;

  // Milliseconds since some fixed moment, wrapping at 2^32.
  virtual uint32_t TickCount() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;
};

// Waits `milliseconds` by the desktop's clock, calling `pump` (which dispatches the user
// interface's pending events) and sleeping 1 ms between checks. A wait of 0 returns at once
// without pumping.
void WaitPumping(Desktop& desktop, uint32_t milliseconds, const std::function<void()>& pump);

// The real clock, for the real backends: a monotonic millisecond count and a plain sleep.
uint32_t SteadyTickCount();
void SteadySleep(uint32_t milliseconds);

}  // namespace tw
