// tw_test_window: a window for the Windows tests to find, capture and send input to, in a process
// of its own, as the game's browser is (the desktop never offers a process its own windows as
// game windows). It shows a borderless top-level window of the given class, title and screen
// rectangle, painted with a picture (a crop of a PNG, or the test pattern), optionally with one
// child window painted as the same picture continues under it, and writes every mouse button,
// mouse move and key message that it or its child receives to a log file, a line each, in order:
//   move X Y | down X Y | up X Y | key-down VK | key-up VK     (X, Y in screen pixels)
// It ends when the window is closed.
//
//   tw_test_window --class C --title T --rect X,Y,W,H [--picture PNG --at PX,PY]
//                  [--child CLASS --child-rect CX,CY,CW,CH] [--owned CLASS --owned-rect OX,OY,OW,OH]
//                  [--log FILE]
// --at: the pixel of the PNG that the window's top-left pixel shows. CX, CY: the child's place in
// the window. --owned adds a small top-level window that the window owns, as a browser owns its
// drop-down lists, at OX, OY on the screen. Titles and classes are UTF-8.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "platform/image.h"
#include "test_pattern.h"

// After our headers: windows.h defines RGB as a macro, which would rename tw::RGB.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <windowsx.h>
#include <shellapi.h>

namespace {

tw::Image g_picture;  // what the whole window shows, child included
POINT g_childAt{};
std::FILE* g_log = nullptr;

std::wstring Wide(const std::string& utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), length);
  return out;
}

std::string Utf8(const std::wstring& wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), length, nullptr, nullptr);
  return out;
}

void Log(const char* what, long a, long b, bool pair) {
  if (g_log == nullptr) return;
  if (pair)
    std::fprintf(g_log, "%s %ld %ld\n", what, a, b);
  else
    std::fprintf(g_log, "%s %ld\n", what, a);
  std::fflush(g_log);
}

void LogMouse(HWND window, const char* what, LPARAM lParam) {
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(window, &p);
  Log(what, p.x, p.y, true);
}

// Paints the part of the picture that lies under the window, `offset` being the window's place in
// the top-level window.
void Paint(HWND window, POINT offset) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  const int width = client.right;
  const int height = client.bottom;
  std::vector<uint8_t> bgrx(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int px = x + offset.x;
      const int py = y + offset.y;
      const tw::Colour c = px < g_picture.Width() && py < g_picture.Height() ? g_picture.Pixel(px, py) : 0;
      uint8_t* out = bgrx.data() + (static_cast<std::size_t>(y) * width + x) * 4;
      out[0] = tw::BlueOf(c);
      out[1] = tw::GreenOf(c);
      out[2] = tw::RedOf(c);
      out[3] = 0;
    }
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, bgrx.data(), &info, DIB_RGB_COLORS);
  EndPaint(window, &ps);
}

LRESULT Common(HWND window, UINT message, WPARAM wParam, LPARAM lParam, POINT offset) {
  switch (message) {
    case WM_PAINT: Paint(window, offset); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE: LogMouse(window, "move", lParam); return 0;
    case WM_LBUTTONDOWN: LogMouse(window, "down", lParam); return 0;
    case WM_LBUTTONUP: LogMouse(window, "up", lParam); return 0;
    case WM_KEYDOWN: Log("key-down", static_cast<long>(wParam), 0, false); return 0;
    case WM_KEYUP: Log("key-up", static_cast<long>(wParam), 0, false); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK TopProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return Common(window, message, wParam, lParam, POINT{0, 0});
}

LRESULT CALLBACK ChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Common(window, message, wParam, lParam, g_childAt);
}

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr, "tw_test_window: %s\n", why);
  std::exit(2);
}

// A rectangle option's four numbers (left, top, width, height), or none when it was not given.
std::optional<RECT> Extent(const cxxopts::ParseResult& parsed, const std::string& name) {
  if (!parsed.count(name)) return std::nullopt;
  const std::vector<int> n = parsed[name].as<std::vector<int>>();
  if (n.size() != 4) Usage(("--" + name + " needs four numbers: X,Y,W,H").c_str());
  return RECT{n[0], n[1], n[2], n[3]};
}

}  // namespace

int main() {
  // The arguments as UTF-8: main's argv would have them in the ANSI code page.
  std::vector<std::string> args;
  int count = 0;
  if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 1; i < count; ++i) args.push_back(Utf8(wide[i]));
    LocalFree(wide);
  }
  cxxopts::Options spec("tw_test_window", "A window for the Windows tests, in a process of its own");
  spec.add_options()
      ("class", "the window's class", cxxopts::value<std::string>())
      ("title", "the window's title", cxxopts::value<std::string>()->default_value(""))
      ("rect", "its screen rectangle X,Y,W,H", cxxopts::value<std::vector<int>>())
      ("picture", "the PNG it shows", cxxopts::value<std::string>()->default_value(""))
      ("at", "the PNG's pixel PX,PY at the window's top-left", cxxopts::value<std::vector<int>>())
      ("child", "a child window's class", cxxopts::value<std::string>()->default_value(""))
      ("child-rect", "the child's place in the window CX,CY,CW,CH", cxxopts::value<std::vector<int>>())
      ("owned", "an owned window's class", cxxopts::value<std::string>()->default_value(""))
      ("owned-rect", "the owned window's screen rectangle OX,OY,OW,OH", cxxopts::value<std::vector<int>>())
      ("log", "where the input messages are written", cxxopts::value<std::string>()->default_value(""))
      ("help", "these options");
  std::optional<cxxopts::ParseResult> parsed;
  try {
    parsed = tw::cli::Parse(spec, args, std::cout);
  } catch (const tw::cli::UsageError& error) {
    Usage(error.message.c_str());
  }
  if (!parsed) return 0;
  const cxxopts::ParseResult& options = *parsed;
  const std::optional<RECT> rect = Extent(options, "rect");
  if (!options.count("class") || !rect || rect->right <= 0 || rect->bottom <= 0) Usage("--class and --rect are needed");
  const std::string className = options["class"].as<std::string>();
  const std::string title = options["title"].as<std::string>();
  const std::string picture = options["picture"].as<std::string>();
  const std::string childClass = options["child"].as<std::string>();
  const std::string ownedClass = options["owned"].as<std::string>();
  const std::string log = options["log"].as<std::string>();
  const int x = rect->left, y = rect->top, width = rect->right, height = rect->bottom;
  int atX = 0, atY = 0;
  if (options.count("at")) {
    const std::vector<int> at = options["at"].as<std::vector<int>>();
    if (at.size() != 2) Usage("--at needs two numbers: PX,PY");
    atX = at[0], atY = at[1];
  }
  const RECT child = Extent(options, "child-rect").value_or(RECT{});
  const RECT owned = Extent(options, "owned-rect").value_or(RECT{});
  g_childAt = {child.left, child.top};
  const int childW = child.right, childH = child.bottom;

  if (picture.empty()) {
    g_picture = tw::test::PatternImage(width, height);
  } else {
    tw::Image whole;
    std::string error;
    if (!tw::ReadPng(picture, whole, &error)) Usage(error.c_str());
    g_picture = whole.Copy(tw::RectFromExtent(atX, atY, width, height));
  }
  if (!log.empty() && (g_log = std::fopen(log.c_str(), "w")) == nullptr) Usage("cannot write the log");

  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const std::wstring topClass = Wide(className);
  WNDCLASSW wc{};
  wc.lpfnWndProc = TopProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = topClass.c_str();
  if (!RegisterClassW(&wc)) Usage("RegisterClassW failed");
  // A popup has no frame: its window rectangle is its client area, every pixel painted.
  const HWND top = CreateWindowExW(0, topClass.c_str(), Wide(title).c_str(), WS_POPUP | WS_CLIPCHILDREN, x, y,
                                   width, height, nullptr, nullptr, instance, nullptr);
  if (top == nullptr) Usage("CreateWindowExW failed");
  if (!childClass.empty()) {
    const std::wstring childName = Wide(childClass);
    WNDCLASSW cc = wc;
    cc.lpfnWndProc = ChildProc;
    cc.lpszClassName = childName.c_str();
    if (!RegisterClassW(&cc)) Usage("RegisterClassW failed for the child");
    if (CreateWindowExW(0, childName.c_str(), L"", WS_CHILD | WS_VISIBLE, g_childAt.x, g_childAt.y, childW, childH,
                        top, nullptr, instance, nullptr) == nullptr) {
      Usage("CreateWindowExW failed for the child");
    }
  }
  if (!ownedClass.empty()) {
    const std::wstring ownedName = Wide(ownedClass);
    WNDCLASSW oc = wc;
    oc.lpfnWndProc = ChildProc;
    oc.lpszClassName = ownedName.c_str();
    if (!RegisterClassW(&oc)) Usage("RegisterClassW failed for the owned window");
    if (CreateWindowExW(0, ownedName.c_str(), L"", WS_POPUP | WS_VISIBLE, owned.left, owned.top, owned.right,
                        owned.bottom, top, nullptr, instance, nullptr) == nullptr) {
      Usage("CreateWindowExW failed for the owned window");
    }
  }
  ShowWindow(top, SW_SHOW);
  SetForegroundWindow(top);
  UpdateWindow(top);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (g_log != nullptr) std::fclose(g_log);
  return 0;
}
