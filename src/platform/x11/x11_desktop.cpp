#include "platform/x11/x11_desktop.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// The X headers come last: they define macros (None, Bool, Status, Success...) that clash with
// ordinary names in other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace tw {
namespace {

// ---------------------------------------------------------------------------------------------
// X errors
//
// Xlib reports protocol errors through one handler for the whole process, and its default
// handler prints the error and exits. A window that closes between two of our requests is
// ordinary here (the game's browser tab, a tooltip), so the errors of our connections are only
// recorded; the call that caused one sees it and returns its "nothing" value. Errors of any other
// connection (the user interface toolkit may hold one in the same process) go to the handler
// that was installed before ours.

struct ErrorLog {
  unsigned long count = 0;
  unsigned long lastSerial = 0;  // the request serial of the latest error
};

std::mutex g_errorMutex;
std::vector<std::pair<Display*, ErrorLog*>> g_errorLogs;  // guarded by g_errorMutex
XErrorHandler g_previousHandler = nullptr;               // guarded by g_errorMutex
// Guards against a loop when the previous handler itself chains back to ours.
thread_local bool t_chaining = false;

int OnXError(Display* display, XErrorEvent* event) {
  XErrorHandler previous = nullptr;
  {
    std::lock_guard lock(g_errorMutex);
    for (auto& [logged, log] : g_errorLogs) {
      if (logged == display) {
        ++log->count;
        log->lastSerial = event->serial;
        return 0;
      }
    }
    previous = g_previousHandler;
  }
  if (previous == nullptr || previous == OnXError || t_chaining) return 0;
  t_chaining = true;
  const int result = previous(display, event);
  t_chaining = false;
  return result;
}

// Puts our handler in place. Something else (a toolkit) may have replaced it since the last call;
// then that handler becomes the one we chain to.
void InstallErrorHandler() {
  XErrorHandler current = XSetErrorHandler(OnXError);
  if (current != OnXError) {
    std::lock_guard lock(g_errorMutex);
    g_previousHandler = current;
  }
}

// Notes the errors caused by the requests sent from its construction on. Requests that have a
// reply report their errors at once; for the others, call XSync before asking Failed().
class ErrorTrap {
 public:
  ErrorTrap(Display* display, const ErrorLog& log)
      : log_(log), firstSerial_(NextRequest(display)), countBefore_(log.count) {
    InstallErrorHandler();
  }
  // Errors arrive in serial order, so a late error of an earlier request (one nobody synced on)
  // carries a serial below ours and does not count.
  bool Failed() const { return log_.count != countBefore_ && log_.lastSerial >= firstSerial_; }

 private:
  const ErrorLog& log_;
  unsigned long firstSerial_;
  unsigned long countBefore_;
};

// ---------------------------------------------------------------------------------------------
// Small helpers

struct XFreeDeleter {
  void operator()(void* p) const {
    if (p != nullptr) XFree(p);
  }
};
template <class T>
using XPtr = std::unique_ptr<T, XFreeDeleter>;

// XIDs travel as 32-bit values (29 bits used); anything larger is not a window of ours.
bool ToXid(WindowId id, ::Window* out) {
  if (id == 0 || id > 0xffffffffu) return false;
  *out = static_cast<::Window>(id);
  return true;
}

struct Property {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  XPtr<unsigned char> data;
  // Format-32 items arrive as C longs, whatever the width of long.
  const long* Longs() const { return reinterpret_cast<const long*>(data.get()); }
  bool Present() const { return type != None; }
};

std::string Latin1ToUtf8(const unsigned char* text, std::size_t length) {
  std::string out;
  out.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = text[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xc0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
  }
  return out;
}

// The absolute input coordinate (0..65535 over the screen) as a pixel: the exact inverse of
// a = trunc(65535.0 / (size - 1) * pixel).
int AbsoluteToPixel(int32_t absolute, int32_t size) {
  if (size <= 1) return 0;
  const long pixel = std::lround(static_cast<double>(absolute) * (size - 1) / 65535.0);
  return static_cast<int>(std::clamp<long>(pixel, 0, size - 1));
}

KeySym KeySymOf(uint16_t virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return XK_a + (virtualKey - 'A');
  if (virtualKey >= '0' && virtualKey <= '9') return XK_0 + (virtualKey - '0');
  switch (virtualKey) {
    case 0x08: return XK_BackSpace;
    case 0x09: return XK_Tab;
    case 0x0D: return XK_Return;
    case 0x10: return XK_Shift_L;
    case 0x11: return XK_Control_L;
    case 0x12: return XK_Alt_L;
    case 0x1B: return XK_Escape;
    case 0x20: return XK_space;
    case 0x25: return XK_Left;
    case 0x26: return XK_Up;
    case 0x27: return XK_Right;
    case 0x28: return XK_Down;
    case 0x2E: return XK_Delete;
    case 0x6B: return XK_KP_Add;
    case 0x6D: return XK_KP_Subtract;
    case 0xBB: return XK_equal;  // the "=+" key of the main block
    case 0xBD: return XK_minus;
    default: return NoSymbol;
  }
}

// One colour channel of a TrueColor visual: where its bits sit in a pixel and how many there are.
struct Channel {
  unsigned long mask = 0;
  int shift = 0;
  int bits = 0;

  explicit Channel(unsigned long m = 0) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    bits = std::popcount(m);
  }
  uint8_t Of(unsigned long pixel) const {
    if (bits == 0) return 0;
    const unsigned long value = (pixel & mask) >> shift;
    if (bits >= 8) return static_cast<uint8_t>(value >> (bits - 8));
    const unsigned long top = (1ul << bits) - 1;
    return static_cast<uint8_t>((value * 255 + top / 2) / top);
  }
  // The byte of a little-endian 32-bit pixel that holds exactly this channel, or -1.
  int Byte() const { return bits == 8 && shift % 8 == 0 ? shift / 8 : -1; }
};

// Converts `image` (ZPixmap) into `out` at (ox, oy).
void CopyPixels(const XImage& image, const Channel& red, const Channel& green, const Channel& blue,
                Image& out, int ox, int oy) {
  const int bpp = image.bits_per_pixel;
  const bool lsb = image.byte_order == LSBFirst;
  const int rb = red.Byte(), gb = green.Byte(), bb = blue.Byte();
  // The usual case (24-bit colour in 32-bit little-endian pixels): bytes move as they are.
  if (bpp == 32 && lsb && rb >= 0 && gb >= 0 && bb >= 0) {
    for (int y = 0; y < image.height; ++y) {
      const auto* src = reinterpret_cast<const uint8_t*>(image.data) + static_cast<std::size_t>(y) * image.bytes_per_line;
      uint8_t* dst = out.Row(oy + y) + 3 * ox;
      for (int x = 0; x < image.width; ++x, src += 4, dst += 3) {
        dst[0] = src[rb];
        dst[1] = src[gb];
        dst[2] = src[bb];
      }
    }
    return;
  }
  if (bpp != 16 && bpp != 24 && bpp != 32) return;  // nothing else carries TrueColor pixels
  const int bytes = bpp / 8;
  for (int y = 0; y < image.height; ++y) {
    const auto* src = reinterpret_cast<const uint8_t*>(image.data) + static_cast<std::size_t>(y) * image.bytes_per_line;
    uint8_t* dst = out.Row(oy + y) + 3 * ox;
    for (int x = 0; x < image.width; ++x, src += bytes, dst += 3) {
      unsigned long pixel = 0;
      for (int i = 0; i < bytes; ++i) {
        const unsigned long byte = src[lsb ? i : bytes - 1 - i];
        pixel |= byte << (8 * i);
      }
      dst[0] = red.Of(pixel);
      dst[1] = green.Of(pixel);
      dst[2] = blue.Of(pixel);
    }
  }
}

// ---------------------------------------------------------------------------------------------

class X11Desktop final : public Desktop {
 public:
  explicit X11Desktop(Display* display);
  ~X11Desktop() override;
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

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
  WindowId DesktopWindow() override { return root_; }
  bool IsDesktopPart(WindowId window) override;
  bool IsOwnWindow(WindowId window) override;

  WindowId Foreground() override;
  bool SetForeground(WindowId window) override;
  bool SetWindowRect(WindowId window, const Rect& rect) override;

  Image Capture(const Rect& area) override;

  bool SendMouse(const MouseInput& input) override;
  bool SendKey(const KeyInput& input) override;
  Point CursorPos() override;
  Size ScreenSize() override;
  bool ButtonsSwapped() override;
  bool ButtonDown(MouseButton button) override;

  uint32_t TickCount() override { return SteadyTickCount(); }
  void Sleep(uint32_t milliseconds) override { SteadySleep(milliseconds); }

 private:
  // Where the pointer is on the screen and which buttons and modifiers are down.
  struct Pointer {
    Point at;
    unsigned int mask = 0;
  };
  std::optional<Pointer> QueryPointer();
  bool Attributes(::Window w, XWindowAttributes* attributes);
  Property ReadProperty(::Window w, Atom name, Atom type, long maxLongs);
  // The window's children bottom to top (X order) and its parent; false on an error.
  bool QueryTree(::Window w, std::vector<::Window>* children, ::Window* parent);
  // The program window a child of the root stands for (itself or the client inside a window
  // manager's frame), or 0 when it stands for none.
  ::Window ClientOf(::Window rootChild);
  // The child of the root that holds `w`, or 0 (for the root itself, or on an error).
  ::Window RootChildOf(::Window w);
  bool HasWmState(::Window w);
  bool WmSupports(Atom atom);
  bool RootOrigin(::Window w, int* x, int* y);

  bool GrabShared(int x, int y, int width, int height, Image& out, int ox, int oy);
  bool GrabPlain(int x, int y, int width, int height, Image& out, int ox, int oy);
  bool EnsureSharedMemory(std::size_t bytes);
  void ReleaseSharedMemory();

  Display* display_;
  int screen_;
  ::Window root_;
  ErrorLog errors_;

  Atom wmState_;
  Atom netWmName_;
  Atom utf8String_;
  Atom netActiveWindow_;
  Atom netWmState_;
  Atom netWmStateHidden_;
  Atom netSupported_;
  Atom netWmWindowType_;
  Atom netWmWindowTypeDesktop_;
  Atom netWmWindowTypeDock_;
  Atom netWmPid_;

  Channel red_, green_, blue_;
  bool trueColour_;

  bool shmUsable_;
  XShmSegmentInfo shm_{};
  std::size_t shmCapacity_ = 0;
};

X11Desktop::X11Desktop(Display* display)
    : display_(display), screen_(DefaultScreen(display)), root_(RootWindow(display, DefaultScreen(display))) {
  {
    std::lock_guard lock(g_errorMutex);
    g_errorLogs.emplace_back(display_, &errors_);
  }
  InstallErrorHandler();

  char names[][32] = {"WM_STATE",       "_NET_WM_NAME",         "UTF8_STRING",   "_NET_ACTIVE_WINDOW",
                      "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_SUPPORTED", "_NET_WM_WINDOW_TYPE",
                      "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_PID"};
  char* pointers[std::size(names)];
  for (std::size_t i = 0; i < std::size(names); ++i) pointers[i] = names[i];
  Atom atoms[std::size(names)] = {};
  XInternAtoms(display_, pointers, static_cast<int>(std::size(names)), False, atoms);
  wmState_ = atoms[0];
  netWmName_ = atoms[1];
  utf8String_ = atoms[2];
  netActiveWindow_ = atoms[3];
  netWmState_ = atoms[4];
  netWmStateHidden_ = atoms[5];
  netSupported_ = atoms[6];
  netWmWindowType_ = atoms[7];
  netWmWindowTypeDesktop_ = atoms[8];
  netWmWindowTypeDock_ = atoms[9];
  netWmPid_ = atoms[10];

  // Captures read the root, which has the default visual.
  Visual* visual = DefaultVisual(display_, screen_);
  trueColour_ = visual->c_class == TrueColor || visual->c_class == DirectColor;
  red_ = Channel(visual->red_mask);
  green_ = Channel(visual->green_mask);
  blue_ = Channel(visual->blue_mask);

  shmUsable_ = XShmQueryExtension(display_) == True;
}

X11Desktop::~X11Desktop() {
  ReleaseSharedMemory();
  XCloseDisplay(display_);
  std::lock_guard lock(g_errorMutex);
  std::erase_if(g_errorLogs, [this](const auto& entry) { return entry.second == &errors_; });
}

bool X11Desktop::Attributes(::Window w, XWindowAttributes* attributes) {
  ErrorTrap trap(display_, errors_);
  return XGetWindowAttributes(display_, w, attributes) != 0 && !trap.Failed();
}

Property X11Desktop::ReadProperty(::Window w, Atom name, Atom type, long maxLongs) {
  Property property;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  ErrorTrap trap(display_, errors_);
  const int status = XGetWindowProperty(display_, w, name, 0, maxLongs, False, type, &property.type,
                                        &property.format, &property.items, &after, &data);
  property.data.reset(data);
  if (status != Success || trap.Failed()) return {};
  // A property of another type than asked comes back without data.
  if (type != AnyPropertyType && property.type != type) property.items = 0;
  if (property.data == nullptr) property.items = 0;
  return property;
}

bool X11Desktop::QueryTree(::Window w, std::vector<::Window>* children, ::Window* parent) {
  ::Window root = 0;
  ::Window up = 0;
  ::Window* list = nullptr;
  unsigned int count = 0;
  ErrorTrap trap(display_, errors_);
  const Status ok = XQueryTree(display_, w, &root, &up, &list, &count);
  XPtr<::Window> owned(list);
  if (ok == 0 || trap.Failed()) return false;
  if (children != nullptr) children->assign(list, list + count);
  if (parent != nullptr) *parent = up;
  return true;
}

bool X11Desktop::HasWmState(::Window w) { return ReadProperty(w, wmState_, AnyPropertyType, 0).Present(); }

::Window X11Desktop::ClientOf(::Window rootChild) {
  if (HasWmState(rootChild)) return rootChild;
  // A reparenting window manager keeps the client (the window that carries WM_STATE) inside its
  // frame, one or a few levels down. Breadth first, as the client usually sits right below, and
  // only a few levels deep, so a big tree without a client costs little.
  std::deque<std::pair<::Window, int>> pending{{rootChild, 0}};
  std::vector<::Window> children;
  while (!pending.empty()) {
    const auto [w, depth] = pending.front();
    pending.pop_front();
    if (depth >= 4 || !QueryTree(w, &children, nullptr)) continue;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (HasWmState(*it)) return *it;
      pending.emplace_back(*it, depth + 1);
    }
  }
  // Without a window manager nobody sets WM_STATE; a program's window is then the root's child
  // itself, known by the WM_CLASS every toolkit sets.
  if (ReadProperty(rootChild, XA_WM_CLASS, XA_STRING, 0).Present()) return rootChild;
  return 0;
}

::Window X11Desktop::RootChildOf(::Window w) {
  while (w != root_) {
    ::Window parent = 0;
    if (!QueryTree(w, nullptr, &parent) || parent == 0) return 0;
    if (parent == root_) return w;
    w = parent;
  }
  return 0;
}

bool X11Desktop::WmSupports(Atom atom) {
  const Property supported = ReadProperty(root_, netSupported_, XA_ATOM, 4096);
  if (supported.format != 32) return false;
  const long* atoms = supported.Longs();
  return std::find(atoms, atoms + supported.items, static_cast<long>(atom)) != atoms + supported.items;
}

bool X11Desktop::RootOrigin(::Window w, int* x, int* y) {
  ::Window child = 0;
  ErrorTrap trap(display_, errors_);
  return XTranslateCoordinates(display_, w, root_, 0, 0, x, y, &child) != 0 && !trap.Failed();
}

std::vector<WindowId> X11Desktop::Windows() {
  std::vector<::Window> children;
  if (!QueryTree(root_, &children, nullptr)) return {};
  std::vector<WindowId> windows;
  // X lists children bottom to top.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    XWindowAttributes a;
    // Override-redirect windows are menus, tooltips and the like; InputOnly ones show nothing.
    if (!Attributes(*it, &a) || a.override_redirect || a.c_class == InputOnly) continue;
    if (const ::Window client = ClientOf(*it)) windows.push_back(client);
  }
  return windows;
}

bool X11Desktop::IsWindow(WindowId window) {
  ::Window w;
  XWindowAttributes a;
  return ToXid(window, &w) && Attributes(w, &a);
}

bool X11Desktop::IsVisible(WindowId window) {
  ::Window w;
  XWindowAttributes a;
  return ToXid(window, &w) && Attributes(w, &a) && a.map_state == IsViewable;
}

bool X11Desktop::IsMinimised(WindowId window) {
  ::Window w;
  if (!ToXid(window, &w)) return false;
  const Property state = ReadProperty(w, wmState_, wmState_, 2);
  if (state.format == 32 && state.items >= 1 && state.Longs()[0] == IconicState) return true;
  const Property net = ReadProperty(w, netWmState_, XA_ATOM, 64);
  if (net.format != 32) return false;
  const long* atoms = net.Longs();
  return std::find(atoms, atoms + net.items, static_cast<long>(netWmStateHidden_)) != atoms + net.items;
}

bool X11Desktop::IsDesktopPart(WindowId window) {
  ::Window w;
  if (!ToXid(window, &w)) return false;
  // Desktop environments mark their background and their panels and docks by window type.
  const Property type = ReadProperty(w, netWmWindowType_, XA_ATOM, 32);
  if (type.format != 32) return false;
  const long* atoms = type.Longs();
  return std::any_of(atoms, atoms + type.items, [&](long atom) {
    return atom == static_cast<long>(netWmWindowTypeDesktop_) || atom == static_cast<long>(netWmWindowTypeDock_);
  });
}

bool X11Desktop::IsOwnWindow(WindowId window) {
  ::Window w;
  if (!ToXid(window, &w)) return false;
  // Toolkits (Qt among them) put their process id on every top-level window.
  const Property pid = ReadProperty(w, netWmPid_, XA_CARDINAL, 1);
  return pid.format == 32 && pid.items == 1 && pid.Longs()[0] == static_cast<long>(getpid());
}

std::string X11Desktop::ClassName(WindowId window) {
  ::Window w;
  if (!ToXid(window, &w)) return {};
  XClassHint hint{};
  ErrorTrap trap(display_, errors_);
  const Status ok = XGetClassHint(display_, w, &hint);
  XPtr<char> name(hint.res_name);
  XPtr<char> cls(hint.res_class);
  if (ok == 0 || trap.Failed()) return {};
  return std::string(name ? name.get() : "") + "." + (cls ? cls.get() : "");
}

std::string X11Desktop::Title(WindowId window) {
  ::Window w;
  if (!ToXid(window, &w)) return {};
  const Property net = ReadProperty(w, netWmName_, utf8String_, 1 << 14);
  if (net.Present() && net.format == 8 && net.items > 0) {
    return std::string(reinterpret_cast<const char*>(net.data.get()), net.items);
  }
  const Property legacy = ReadProperty(w, XA_WM_NAME, AnyPropertyType, 1 << 14);
  if (legacy.format != 8 || legacy.items == 0) return {};
  const auto* bytes = legacy.data.get();
  if (legacy.type == XA_STRING) return Latin1ToUtf8(bytes, legacy.items);
  if (legacy.type == utf8String_) return std::string(reinterpret_cast<const char*>(bytes), legacy.items);
  // COMPOUND_TEXT and the like: let Xlib convert them.
  XTextProperty text{legacy.data.get(), legacy.type, legacy.format, legacy.items};
  char** list = nullptr;
  int count = 0;
  std::string title;
  if (Xutf8TextPropertyToTextList(display_, &text, &list, &count) >= Success && list != nullptr) {
    for (int i = 0; i < count; ++i) title += list[i];
    XFreeStringList(list);
  } else {
    title.assign(reinterpret_cast<const char*>(bytes), legacy.items);
  }
  return title;
}

Rect X11Desktop::WindowRect(WindowId window) {
  ::Window w;
  XWindowAttributes a;
  int x = 0;
  int y = 0;
  if (!ToXid(window, &w) || !Attributes(w, &a) || !RootOrigin(w, &x, &y)) return {};
  return RectFromExtent(x, y, a.width, a.height);
}

WindowId X11Desktop::Parent(WindowId window) {
  ::Window w;
  ::Window parent = 0;
  if (!ToXid(window, &w) || w == root_ || !QueryTree(w, nullptr, &parent) || parent == root_) return 0;
  const ::Window top = RootChildOf(w);
  const ::Window client = top != 0 ? ClientOf(top) : 0;
  if (client == 0) return parent;
  // The client and the frame windows that hold it are top level: they have no parent here.
  for (::Window up = client; up != 0 && up != root_;) {
    if (up == w) return 0;
    if (!QueryTree(up, nullptr, &up)) return 0;
  }
  return parent;
}

std::vector<WindowId> X11Desktop::Children(WindowId window) {
  ::Window w;
  std::vector<::Window> children;
  if (!ToXid(window, &w) || !QueryTree(w, &children, nullptr)) return {};
  return std::vector<WindowId>(children.rbegin(), children.rend());
}

WindowId X11Desktop::WindowFromPoint(Point screen) {
  // Every shown window counts, not only the programs' windows that Windows() lists: a menu, a
  // tooltip or a pop-up (override-redirect, or without WM_STATE) covers what lies under it as
  // much as a program's window does. X lists the root's children bottom to top.
  std::vector<::Window> tops;
  if (!QueryTree(root_, &tops, nullptr)) return root_;
  for (auto top = tops.rbegin(); top != tops.rend(); ++top) {
    XWindowAttributes a;
    if (!Attributes(*top, &a) || a.map_state != IsViewable || a.c_class == InputOnly) continue;
    const int outer = 2 * a.border_width;
    if (!RectFromExtent(a.x, a.y, a.width + outer, a.height + outer).Contains(screen)) continue;
    // A program's window: from its client down, as the rest of the desktop names it. Over a
    // frame's border or title, the frame itself is what lies there.
    ::Window found = *top;
    int x = a.x + a.border_width;
    int y = a.y + a.border_width;
    if (const ::Window client = ClientOf(*top)) {
      XWindowAttributes c;
      int cx = 0;
      int cy = 0;
      if (Attributes(client, &c) && RootOrigin(client, &cx, &cy) && RectFromExtent(cx, cy, c.width, c.height).Contains(screen)) {
        found = client;
        x = cx;
        y = cy;
      }
    }
    // Down to the deepest shown child under the point; (x, y) is the current window's origin.
    std::vector<::Window> children;
    for (bool deeper = true; deeper;) {
      deeper = false;
      if (!QueryTree(found, &children, nullptr)) break;
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        XWindowAttributes c;
        if (!Attributes(*it, &c) || c.map_state != IsViewable || c.c_class == InputOnly) continue;
        const int cx = x + c.x + c.border_width;
        const int cy = y + c.y + c.border_width;
        if (RectFromExtent(cx, cy, c.width, c.height).Contains(screen)) {
          found = *it;
          x = cx;
          y = cy;
          deeper = true;
          break;
        }
      }
    }
    return found;
  }
  return root_;
}

WindowId X11Desktop::Foreground() {
  const Property active = ReadProperty(root_, netActiveWindow_, XA_WINDOW, 1);
  if (active.format == 32 && active.items >= 1 && active.Longs()[0] != 0) {
    return static_cast<unsigned long>(active.Longs()[0]);
  }
  // No window manager that names the active window: the focus tells, once mapped to its client.
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  if (focus == None || focus == PointerRoot || focus == root_) return 0;
  const ::Window top = RootChildOf(focus);
  return top != 0 ? ClientOf(top) : 0;
}

bool X11Desktop::SetForeground(WindowId window) {
  ::Window w;
  XWindowAttributes a;
  if (!ToXid(window, &w) || !Attributes(w, &a)) return false;
  ErrorTrap trap(display_, errors_);
  bool asked = false;
  if (WmSupports(netActiveWindow_)) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = netActiveWindow_;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // source: a pager, the user's own choice, so the WM obeys
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    asked = true;
  }
  // Focusing an unmapped window is a BadMatch; the window manager's answer to the message above
  // is all an unmapped or minimised window gets.
  const bool viewable = a.map_state == IsViewable;
  if (viewable) {
    XRaiseWindow(display_, w);
    XSetInputFocus(display_, w, RevertToParent, CurrentTime);
  }
  XSync(display_, False);
  return !trap.Failed() && (viewable || asked);
}

bool X11Desktop::SetWindowRect(WindowId window, const Rect& rect) {
  ::Window w;
  XWindowAttributes a;
  if (!ToXid(window, &w) || !Attributes(w, &a)) return false;
  // The rectangle is the inside of the window; X places the outer corner of the border.
  int64_t x = static_cast<int64_t>(rect.left) - a.border_width;
  int64_t y = static_cast<int64_t>(rect.top) - a.border_width;
  // A top-level client asks in root coordinates (a window manager, if any, places its frame to
  // match); a window below a client is placed within its parent.
  if (Parent(window) != 0) {
    ::Window parent = 0;
    int px = 0;
    int py = 0;
    if (!QueryTree(w, nullptr, &parent) || !RootOrigin(parent, &px, &py)) return false;
    x -= px;
    y -= py;
  }
  // The protocol carries 16-bit positions and sizes, and a size of 0 is an error.
  const auto width = static_cast<unsigned>(std::clamp<int64_t>(int64_t(rect.right) - rect.left + 1, 1, 32767));
  const auto height = static_cast<unsigned>(std::clamp<int64_t>(int64_t(rect.bottom) - rect.top + 1, 1, 32767));
  x = std::clamp<int64_t>(x, -32768, 32767);
  y = std::clamp<int64_t>(y, -32768, 32767);
  ErrorTrap trap(display_, errors_);
  XMoveResizeWindow(display_, w, static_cast<int>(x), static_cast<int>(y), width, height);
  XSync(display_, False);
  return !trap.Failed();
}

Image X11Desktop::Capture(const Rect& area) {
  const int64_t width = int64_t(area.right) - area.left + 1;
  const int64_t height = int64_t(area.bottom) - area.top + 1;
  // X coordinates are 16-bit: nothing larger can be on a screen.
  if (width <= 0 || height <= 0 || width > 65536 || height > 65536) return {};
  Image out(static_cast<int>(width), static_cast<int>(height));
  if (!trueColour_) return out;  // palette screens are long gone; they capture black
  const Size screen = ScreenSize();
  const int left = std::max(area.left, 0);
  const int top = std::max(area.top, 0);
  const int right = std::min(area.right, screen.width - 1);
  const int bottom = std::min(area.bottom, screen.height - 1);
  if (left > right || top > bottom) return out;
  const int w = right - left + 1;
  const int h = bottom - top + 1;
  if (shmUsable_ && GrabShared(left, top, w, h, out, left - area.left, top - area.top)) return out;
  GrabPlain(left, top, w, h, out, left - area.left, top - area.top);
  return out;
}

bool X11Desktop::GrabShared(int x, int y, int width, int height, Image& out, int ox, int oy) {
  XImage* image = XShmCreateImage(display_, DefaultVisual(display_, screen_), DefaultDepth(display_, screen_),
                                  ZPixmap, nullptr, &shm_, width, height);
  if (image == nullptr) return false;
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * height;
  bool ok = EnsureSharedMemory(bytes);
  if (ok) {
    image->data = shm_.shmaddr;
    ErrorTrap trap(display_, errors_);
    ok = XShmGetImage(display_, root_, image, x, y, AllPlanes) != 0 && !trap.Failed();
    if (ok) CopyPixels(*image, red_, green_, blue_, out, ox, oy);
  }
  image->data = nullptr;  // the segment is ours, not the image's
  XDestroyImage(image);
  return ok;
}

bool X11Desktop::GrabPlain(int x, int y, int width, int height, Image& out, int ox, int oy) {
  ErrorTrap trap(display_, errors_);
  XImage* image = XGetImage(display_, root_, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const bool ok = !trap.Failed();
  if (ok) CopyPixels(*image, red_, green_, blue_, out, ox, oy);
  XDestroyImage(image);
  return ok;
}

bool X11Desktop::EnsureSharedMemory(std::size_t bytes) {
  if (bytes <= shmCapacity_) return true;
  ReleaseSharedMemory();
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) {
    shmUsable_ = false;
    return false;
  }
  void* address = shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    shmUsable_ = false;
    return false;
  }
  shm_.shmid = id;
  shm_.shmaddr = static_cast<char*>(address);
  shm_.readOnly = False;
  ErrorTrap trap(display_, errors_);
  const Status attached = XShmAttach(display_, &shm_);
  XSync(display_, False);
  // The server has attached by now (or refused). Removing the segment now means the system frees
  // it with the last detach, even if this process dies without cleaning up.
  shmctl(id, IPC_RMID, nullptr);
  if (attached == 0 || trap.Failed()) {
    // A remote server cannot reach our memory, nor can one in another IPC namespace: from now on
    // captures go through XGetImage.
    shmdt(address);
    shm_ = {};
    shmUsable_ = false;
    return false;
  }
  shmCapacity_ = bytes;
  return true;
}

void X11Desktop::ReleaseSharedMemory() {
  if (shmCapacity_ == 0) return;
  XShmDetach(display_, &shm_);
  XSync(display_, False);
  shmdt(shm_.shmaddr);
  shm_ = {};
  shmCapacity_ = 0;
}

bool X11Desktop::SendMouse(const MouseInput& input) {
  auto button = [&](unsigned int number, bool down) {
    return XTestFakeButtonEvent(display_, number, down ? True : False, CurrentTime);
  };
  Status sent = 0;
  switch (input.kind) {
    case MouseInput::Move: {
      const Size screen = ScreenSize();
      sent = XTestFakeMotionEvent(display_, screen_, AbsoluteToPixel(input.dx, screen.width),
                                  AbsoluteToPixel(input.dy, screen.height), CurrentTime);
      break;
    }
    case MouseInput::LeftDown: sent = button(1, true); break;
    case MouseInput::LeftUp: sent = button(1, false); break;
    case MouseInput::RightDown: sent = button(3, true); break;
    case MouseInput::RightUp: sent = button(3, false); break;
    case MouseInput::MiddleDown: sent = button(2, true); break;
    case MouseInput::MiddleUp: sent = button(2, false); break;
  }
  // Each event leaves at once, so a move is never overtaken by a later press.
  XFlush(display_);
  return sent != 0;
}

bool X11Desktop::SendKey(const KeyInput& input) {
  const KeySym symbol = KeySymOf(input.virtualKey);
  if (symbol == NoSymbol) return false;
  const KeyCode code = XKeysymToKeycode(display_, symbol);
  if (code == 0) return false;  // the keyboard map has no such key
  const Status sent = XTestFakeKeyEvent(display_, code, input.up ? False : True, CurrentTime);
  XFlush(display_);
  return sent != 0;
}

std::optional<X11Desktop::Pointer> X11Desktop::QueryPointer() {
  ::Window root = 0;
  ::Window child = 0;
  Pointer pointer;
  int wx = 0;
  int wy = 0;
  ErrorTrap trap(display_, errors_);
  XQueryPointer(display_, root_, &root, &child, &pointer.at.x, &pointer.at.y, &wx, &wy, &pointer.mask);
  if (trap.Failed()) return std::nullopt;
  return pointer;
}

Point X11Desktop::CursorPos() {
  const auto pointer = QueryPointer();
  return pointer ? pointer->at : Point{};
}

Size X11Desktop::ScreenSize() { return {DisplayWidth(display_, screen_), DisplayHeight(display_, screen_)}; }

bool X11Desktop::ButtonsSwapped() {
  unsigned char map[256];
  const int count = XGetPointerMapping(display_, map, static_cast<int>(sizeof map));
  // The logical button that physical button 1 gives.
  return count >= 1 && map[0] == 3;
}

bool X11Desktop::ButtonDown(MouseButton button) {
  const auto pointer = QueryPointer();
  return pointer && (pointer->mask & (button == MouseButton::Left ? Button1Mask : Button3Mask)) != 0;
}

}  // namespace

std::unique_ptr<Desktop> OpenX11Desktop(const char* displayName, std::string* error) {
  const std::string name = XDisplayName(displayName);
  Display* display = XOpenDisplay(displayName);
  if (display == nullptr) {
    if (error != nullptr) {
      *error = name.empty() ? "X11: no display named (DISPLAY is not set)"
                            : "X11: cannot open display \"" + name + "\"";
    }
    return nullptr;
  }
  int event = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display, &event, &errorBase, &major, &minor)) {
    XCloseDisplay(display);
    if (error != nullptr) *error = "X11: display \"" + name + "\" lacks the XTEST extension (synthetic input)";
    return nullptr;
  }
  return std::make_unique<X11Desktop>(display);
}

}  // namespace tw
