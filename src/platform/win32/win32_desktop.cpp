#include "platform/win32/win32_desktop.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace tw {
namespace {

HWND ToHwnd(WindowId id) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(id)); }
WindowId ToId(HWND window) { return static_cast<WindowId>(reinterpret_cast<uintptr_t>(window)); }

// A window handle is a 32-bit value even in 64-bit processes; anything wider is no window, and
// IsWindow is not asked about it (it would look only at the low half).
bool Valid(WindowId id) { return id != 0 && id <= 0xffffffffu && ::IsWindow(ToHwnd(id)); }

std::string Utf8(const wchar_t* text, int length) {
  if (length <= 0) return {};
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), bytes, nullptr, nullptr);
  return out;
}

std::string Win32Error(const char* call) {
  return std::string("Win32: ") + call + " failed (error " + std::to_string(GetLastError()) + ")";
}

// Window rectangles are given with the right and bottom edges outside; ours include both corners.
Rect FromRECT(const RECT& r) { return Rect{r.left, r.top, r.right - 1, r.bottom - 1}; }

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<WindowId>*>(list)->push_back(ToId(window));
  return TRUE;
}

struct ChildSearch {
  HWND parent;
  std::vector<WindowId> children;
};

BOOL CALLBACK CollectChild(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<ChildSearch*>(data);
  // EnumChildWindows walks every descendant; the desktop interface gives the direct children.
  if (GetAncestor(window, GA_PARENT) == search->parent) search->children.push_back(ToId(window));
  return TRUE;
}

// A whole screen's pixels as 32-bit BGRX words, top row first, for the capture to copy from.
class ScreenGrab {
 public:
  ScreenGrab(HDC screen, int width, int height) : width_(width), height_(height) {
    memory_ = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (memory_ != nullptr && bitmap_ != nullptr) previous_ = SelectObject(memory_, bitmap_);
  }
  ~ScreenGrab() {
    if (previous_ != nullptr) SelectObject(memory_, previous_);
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    if (memory_ != nullptr) DeleteDC(memory_);
  }
  ScreenGrab(const ScreenGrab&) = delete;
  ScreenGrab& operator=(const ScreenGrab&) = delete;

  bool Ready() const { return previous_ != nullptr && bits_ != nullptr; }
  HDC Dc() const { return memory_; }
  // Row y of the grab as red, green, blue bytes.
  void CopyRow(int y, uint8_t* out) const {
    const auto* row = static_cast<const uint8_t*>(bits_) + static_cast<std::size_t>(y) * width_ * 4;
    for (int x = 0; x < width_; ++x, row += 4, out += 3) {
      out[0] = row[2];
      out[1] = row[1];
      out[2] = row[0];
    }
  }

 private:
  int width_;
  int height_;
  HDC memory_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  void* bits_ = nullptr;
};

class Win32Desktop final : public Desktop {
 public:
  std::vector<WindowId> Windows() override {
    std::vector<WindowId> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
  }

  bool IsWindow(WindowId window) override { return Valid(window); }
  bool IsVisible(WindowId window) override { return Valid(window) && IsWindowVisible(ToHwnd(window)); }
  bool IsMinimised(WindowId window) override { return Valid(window) && IsIconic(ToHwnd(window)); }

  std::string ClassName(WindowId window) override {
    if (!Valid(window)) return {};
    wchar_t name[257];
    return Utf8(name, GetClassNameW(ToHwnd(window), name, 257));
  }

  std::string Title(WindowId window) override {
    if (!Valid(window)) return {};
    const HWND hwnd = ToHwnd(window);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    const int length = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    return Utf8(text.data(), length);
  }

  Rect WindowRect(WindowId window) override {
    RECT r;
    if (!Valid(window) || !GetWindowRect(ToHwnd(window), &r)) return {};
    return FromRECT(r);
  }

  // GetParent: the parent of a child window, and the owner of an owned top-level window (a
  // browser's drop-down list or tooltip), so that the climb from the window under a point ends at
  // the frame that the list belongs to.
  WindowId Parent(WindowId window) override {
    if (!Valid(window)) return 0;
    const HWND parent = GetParent(ToHwnd(window));
    return parent == GetDesktopWindow() ? 0 : ToId(parent);
  }

  std::vector<WindowId> Children(WindowId window) override {
    if (!Valid(window)) return {};
    ChildSearch search{ToHwnd(window), {}};
    EnumChildWindows(search.parent, CollectChild, reinterpret_cast<LPARAM>(&search));
    return search.children;
  }

  WindowId WindowFromPoint(Point screen) override { return ToId(::WindowFromPoint(POINT{screen.x, screen.y})); }
  WindowId DesktopWindow() override { return ToId(GetDesktopWindow()); }

  bool IsDesktopPart(WindowId window) override {
    if (!Valid(window)) return false;
    // The shell's desktop and the task bars of the other monitors (the main one's class is among
    // the excluded ones already).
    if (ToHwnd(window) == GetShellWindow()) return true;
    return ClassName(window) == "Shell_SecondaryTrayWnd";
  }

  bool IsOwnWindow(WindowId window) override {
    if (!Valid(window)) return false;
    DWORD process = 0;
    GetWindowThreadProcessId(ToHwnd(window), &process);
    return process == GetCurrentProcessId();
  }

  WindowId Foreground() override { return ToId(GetForegroundWindow()); }
  // Windows' foreground lock refuses the request of a process that is not in front itself (the
  // window's taskbar button flashes instead), for example while another program has the focus
  // during auto play. A thread that shares the input state of the foreground window's thread may
  // take the foreground, so the request is made again from there. True when the window is in
  // front at the end.
  bool SetForeground(WindowId window) override {
    if (!Valid(window)) return false;
    const HWND hwnd = ToHwnd(window);
    if (SetForegroundWindow(hwnd) && GetForegroundWindow() == hwnd) return true;
    const HWND front = GetForegroundWindow();
    const DWORD frontThread = front ? GetWindowThreadProcessId(front, nullptr) : 0;
    const DWORD ownThread = GetCurrentThreadId();
    if (frontThread != 0 && frontThread != ownThread && AttachThreadInput(ownThread, frontThread, TRUE)) {
      BringWindowToTop(hwnd);
      SetForegroundWindow(hwnd);
      AttachThreadInput(ownThread, frontThread, FALSE);
    }
    return GetForegroundWindow() == hwnd;
  }

  bool SetWindowRect(WindowId window, const Rect& rect) override {
    if (!Valid(window)) return false;
    const HWND hwnd = ToHwnd(window);
    const int64_t width = int64_t(rect.right) - rect.left + 1;
    const int64_t height = int64_t(rect.bottom) - rect.top + 1;
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return false;
    // A child window is placed in its parent's client coordinates, an owned window in the screen's.
    POINT origin{rect.left, rect.top};
    if ((GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) != 0) {
      if (const HWND parent = GetAncestor(hwnd, GA_PARENT)) MapWindowPoints(nullptr, parent, &origin, 1);
    }
    UINT flags = SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE;
    if (WindowRect(window).left == rect.left && WindowRect(window).top == rect.top) flags |= SWP_NOMOVE;
    return SetWindowPos(hwnd, nullptr, origin.x, origin.y, static_cast<int>(width), static_cast<int>(height), flags);
  }

  Image Capture(const Rect& area) override {
    const int64_t width = int64_t(area.right) - area.left + 1;
    const int64_t height = int64_t(area.bottom) - area.top + 1;
    if (width <= 0 || height <= 0 || width > 65536 || height > 65536) return {};
    Image out(static_cast<int>(width), static_cast<int>(height));
    // Only what lies on the screens is asked for; the rest stays black. The virtual screen spans
    // every monitor and may start left of or above the main one.
    const int screenLeft = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int screenTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int left = std::max(area.left, screenLeft);
    const int top = std::max(area.top, screenTop);
    const int right = std::min<int64_t>(area.right, int64_t(screenLeft) + GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1);
    const int bottom = std::min<int64_t>(area.bottom, int64_t(screenTop) + GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1);
    if (left > right || top > bottom) return out;
    const int w = right - left + 1;
    const int h = bottom - top + 1;

    const HWND desktop = GetDesktopWindow();
    const HDC screen = GetWindowDC(desktop);
    if (screen == nullptr) return out;
    {
      ScreenGrab grab(screen, w, h);
      // CAPTUREBLT takes in layered windows too, as the screen shows them.
      if (grab.Ready() && BitBlt(grab.Dc(), 0, 0, w, h, screen, left, top, SRCCOPY | CAPTUREBLT)) {
        GdiFlush();
        std::vector<uint8_t> row(static_cast<std::size_t>(w) * 3);
        const int ox = left - area.left;
        const int oy = top - area.top;
        for (int y = 0; y < h; ++y) {
          grab.CopyRow(y, row.data());
          std::copy(row.begin(), row.end(), out.Row(oy + y) + 3 * ox);
        }
      }
    }
    ReleaseDC(desktop, screen);
    return out;
  }

  // SendInput answers how many events it inserted: none when Windows blocks input to a window of
  // a process with higher rights (User Interface Privilege Isolation), without an error code.
  bool SendMouse(const MouseInput& input) override {
    INPUT event{};
    event.type = INPUT_MOUSE;
    switch (input.kind) {
      case MouseInput::Move:
        event.mi.dx = input.dx;
        event.mi.dy = input.dy;
        // Over every monitor (the virtual screen), as ScreenOrigin and ScreenSize say.
        event.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
        break;
      case MouseInput::LeftDown: event.mi.dwFlags = MOUSEEVENTF_LEFTDOWN; break;
      case MouseInput::LeftUp: event.mi.dwFlags = MOUSEEVENTF_LEFTUP; break;
      case MouseInput::RightDown: event.mi.dwFlags = MOUSEEVENTF_RIGHTDOWN; break;
      case MouseInput::RightUp: event.mi.dwFlags = MOUSEEVENTF_RIGHTUP; break;
      case MouseInput::MiddleDown: event.mi.dwFlags = MOUSEEVENTF_MIDDLEDOWN; break;
      case MouseInput::MiddleUp: event.mi.dwFlags = MOUSEEVENTF_MIDDLEUP; break;
    }
    return SendInput(1, &event, sizeof event) == 1;
  }

  bool SendKey(const KeyInput& input) override {
    INPUT event{};
    event.type = INPUT_KEYBOARD;
    event.ki.wVk = input.virtualKey;
    event.ki.dwFlags = input.up ? KEYEVENTF_KEYUP : 0;
    return SendInput(1, &event, sizeof event) == 1;
  }

  Point CursorPos() override {
    POINT p{};
    if (!GetCursorPos(&p)) return {};
    return {p.x, p.y};
  }

  // The virtual screen, which spans every monitor; with one monitor it is that monitor.
  Point ScreenOrigin() override { return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)}; }
  Size ScreenSize() override {
    return {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  }
  bool ButtonsSwapped() override { return GetSystemMetrics(SM_SWAPBUTTON) != 0; }

  // The physical button, as SendInput's button events name it; swapping is the caller's business.
  bool ButtonDown(MouseButton button) override {
    return (GetAsyncKeyState(button == MouseButton::Left ? VK_LBUTTON : VK_RBUTTON) & 0x8000) != 0;
  }

  uint32_t TickCount() override { return GetTickCount(); }
  void Sleep(uint32_t milliseconds) override { ::Sleep(milliseconds); }
};

// Screen pixels in every call, whatever the scaling of the display: without this Windows scales
// the coordinates and captures of a process it thinks does not know about scaling. The newest
// way first; a process whose awareness is already set (Qt sets it) keeps what it has.
void BecomeScalingAware() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 != nullptr) {
    if (auto set = reinterpret_cast<SetContext>(
            reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")))) {
      // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
      if (set(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4)))) return;
      if (GetLastError() == ERROR_ACCESS_DENIED) return;  // already set
    }
  }
  SetProcessDPIAware();
}

}  // namespace

std::unique_ptr<Desktop> OpenWin32Desktop(std::string* error) {
  auto fail = [&](std::string why) -> std::unique_ptr<Desktop> {
    if (error != nullptr) *error = std::move(why);
    return nullptr;
  };
  BecomeScalingAware();
  const HWND desktop = GetDesktopWindow();
  if (desktop == nullptr) return fail(Win32Error("GetDesktopWindow"));
  // A process without an interactive desktop (a service, a locked window station) gets no
  // screen to read: its device context cannot be had.
  const HDC screen = GetWindowDC(desktop);
  if (screen == nullptr) return fail(Win32Error("GetWindowDC of the desktop window"));
  ReleaseDC(desktop, screen);
  if (GetSystemMetrics(SM_CXSCREEN) <= 0 || GetSystemMetrics(SM_CYSCREEN) <= 0) {
    return fail("Win32: GetSystemMetrics gives no screen size");
  }
  return std::make_unique<Win32Desktop>();
}

WindowId Win32ConsoleWindow() { return ToId(GetConsoleWindow()); }

}  // namespace tw
