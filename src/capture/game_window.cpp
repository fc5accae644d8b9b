// The game's window: which browser window may show the game and which one is kept, and the
// upkeep of its zoom and size.

#include "capture/game_window.h"

#include <algorithm>
#include <utility>

#include "base/ascii.h"
#include "recognition/game_layout.h"

namespace tw {
namespace {

// How long a newly found game window must wait, in front, before its zoom is reset.
constexpr uint32_t kZoomDelayMs = 3000;

// Desktop shells, system windows and tools whose windows are never the game, in the order tested.
constexpr std::array<std::string_view, 41> kExcludedClassFragments = {
    "ThumbnailClass",       "Button",
    "Shell_TrayWnd",        "Progman",
    "SysListView32",        "SHELLDLL_DefView",
    "SysHeader",            "CabinetWClass",
    "Desktop User Picture", "DV2ControlHost",
    "SideBar",              "tooltips_class",
    "WorkerW",              "Internet Explorer_Hidden",
    "ComboLBox",            "ThumbnailStackClass",
    "#32770",               "libBRDlg",
    "TCallMonitorForm",     "HwndWrapper",
    "WindowsForms",         "ACMON",
    "YahooBuddyMain",       "ROCKETDOCK",
    "wndclass NumLock OSD", "BasicWindow",
    "TStarForm",            "RfFloatingBar",
    "TForm1",               "Afx:0000000000400000:0",
    "CompatWindowDesktop",  "StartMenuSearchPane",
    "MagnifierWindow",      "SymHTMLDialog",
    "Windows.UI.Core.CoreWindow", "PokkiSimpleAppClass",
    "OSKMainClass",         "CisMainWizard",
    "OtakuSoftware",        "Qt5QWindow",
    "Microsoft Store",
};

constexpr std::string_view kChromeFrameClass = "Chrome_WidgetWin_1";
constexpr std::string_view kChromePageClass = "Chrome_RenderWidgetHostHWND";

bool Contains(std::string_view text, std::string_view fragment, bool caseSensitive) {
  if (caseSensitive) return text.find(fragment) != std::string_view::npos;
  return AsciiLower(std::string(text)).find(AsciiLower(std::string(fragment))) != std::string::npos;
}

}  // namespace

bool IsExcludedWindowClass(std::string_view className) {
  return std::any_of(kExcludedClassFragments.begin(), kExcludedClassFragments.end(),
                     [&](std::string_view fragment) { return Contains(className, fragment, true); });
}

BrowserKind BrowserKindOf(std::string_view className) {
  // Windows frame classes, tested case-sensitively as the browsers register them.
  if (Contains(className, "IEFrame", true)) return BrowserKind::InternetExplorer;
  if (Contains(className, kChromeFrameClass, true)) return BrowserKind::Chrome;
  if (Contains(className, "MozillaWindowClass", true)) return BrowserKind::Firefox;
  // X11: WM_CLASS is "instance.Class"; Chromium's class is "Chromium" (its instance names the
  // profile or the app), Chrome's "Google-chrome", Firefox's "firefox" or "Firefox" (instance
  // "Navigator").
  const size_t dot = className.rfind('.');
  if (dot == std::string_view::npos) return BrowserKind::None;
  const std::string wmClass = AsciiLower(std::string(className.substr(dot + 1)));
  if (wmClass == "chromium" || wmClass == "chromium-browser" || wmClass.starts_with("google-chrome"))
    return BrowserKind::Chrome;
  if (wmClass == "firefox" || wmClass == "firefox-esr" || wmClass == "navigator") return BrowserKind::Firefox;
  return BrowserKind::None;
}

WindowId FindChildWindowByClass(Desktop& desktop, WindowId parent, const std::vector<std::string>& include,
                                const std::vector<std::string>& exclude, bool caseSensitive) {
  // Every descendant, depth first in the desktop's order, as EnumChildWindows walks them.
  std::vector<WindowId> pending = desktop.Children(parent);
  std::reverse(pending.begin(), pending.end());
  while (!pending.empty()) {
    const WindowId child = pending.back();
    pending.pop_back();
    const std::string name = desktop.ClassName(child);
    const bool wanted =
        std::all_of(include.begin(), include.end(), [&](const std::string& f) { return Contains(name, f, caseSensitive); }) &&
        std::none_of(exclude.begin(), exclude.end(), [&](const std::string& f) { return Contains(name, f, caseSensitive); });
    if (wanted) return child;
    std::vector<WindowId> grandchildren = desktop.Children(child);
    pending.insert(pending.end(), grandchildren.rbegin(), grandchildren.rend());
  }
  return 0;
}

size_t GameWindowTracker::EnumerateCandidates(std::vector<WindowId>& out) {
  for (const WindowId window : desktop_.Windows()) {
    if (!desktop_.IsVisible(window) || desktop_.IsMinimised(window)) continue;
    if (desktop_.Title(window).empty()) continue;
    if (IsExcludedWindowClass(desktop_.ClassName(window))) continue;
    if (desktop_.IsDesktopPart(window) || desktop_.IsOwnWindow(window)) continue;
    const Rect r = desktop_.WindowRect(window);
    if (r.Width() > 450 && r.Height() > 400) out.push_back(window);
  }
  return out.size();
}

bool GameWindowTracker::Find(std::optional<Point> anchorInWindow) {
  gameWindow_ = 0;
  const WindowId desktopWindow = desktop_.DesktopWindow();
  if (confirmedId_ != 0 && desktop_.IsWindow(confirmedId_) && desktop_.IsVisible(confirmedId_) &&
      !desktop_.IsMinimised(confirmedId_) && confirmedId_ != desktopWindow) {
    gameWindow_ = confirmedId_;
    return true;
  }
  std::vector<WindowId> candidates;
  EnumerateCandidates(candidates);
  for (const WindowId candidate : candidates) {
    if (candidate == ownMainWindow_ || candidate == desktopWindow) continue;
    // The window the area was found in, when a search of the windows below the topmost found it
    // there; otherwise the topmost.
    if (anchorInWindow && lastGameWindow_ != 0 && candidate != lastGameWindow_ &&
        std::find(candidates.begin(), candidates.end(), lastGameWindow_) != candidates.end())
      continue;
    gameWindow_ = candidate;
    if (anchorInWindow && confirmedId_ == 0) {
      // The anchor's screen point must belong to this window: climb from the window under it to
      // its top-level window.
      const Rect r = desktop_.WindowRect(candidate);
      WindowId owner = desktop_.WindowFromPoint({anchorInWindow->x + r.left, anchorInWindow->y + r.top});
      for (WindowId up = owner; up != 0 && up != desktopWindow; up = desktop_.Parent(up)) owner = up;
      if (owner == candidate) confirmedId_ = candidate;
    }
    if (anchorInWindow && confirmedId_ != candidate) {
      confirmedId_ = 0;
      gameWindow_ = 0;
      return false;
    }
    break;
  }
  return gameWindow_ != 0;
}

void GameWindowTracker::BringToFront() {
  if (gameWindow_ != 0 && gameWindow_ != desktop_.DesktopWindow()) desktop_.SetForeground(gameWindow_);
}

std::vector<WindowId> GameWindowTracker::OtherCandidates() {
  std::vector<WindowId> candidates;
  EnumerateCandidates(candidates);
  std::erase_if(candidates, [&](WindowId candidate) {
    return candidate == gameWindow_ || candidate == ownMainWindow_ || candidate == desktop_.DesktopWindow();
  });
  return candidates;
}

void GameWindowTracker::Adopt(WindowId candidate) {
  gameWindow_ = candidate;
  lastWindowRect_ = desktop_.WindowRect(candidate);
  lastGameWindow_ = candidate;
  zoomResetPending_ = true;
  zoomTime_ = desktop_.TickCount();
}

bool GameWindowTracker::Upkeep(const GameArea& area) {
  const Rect window = desktop_.WindowRect(gameWindow_);
  bool lost = window.Width() != lastWindowRect_.Width() || window.Height() != lastWindowRect_.Height();
  lastWindowRect_ = window;
  if (gameWindow_ != lastGameWindow_) {
    lost = true;
    if (gameWindow_ != 0) {
      zoomResetPending_ = true;
      zoomTime_ = desktop_.TickCount();
    }
  }
  if (!ResetZoom()) ResizeWindow(area);
  lastGameWindow_ = gameWindow_;
  return lost;
}

bool GameWindowTracker::ResetZoom() {
  if (!zoomResetPending_ || desktop_.Foreground() != gameWindow_ || autoPlay_ ||
      desktop_.TickCount() - zoomTime_ < kZoomDelayMs)
    return false;
  zoomResetPending_ = false;
  if (BrowserKindOf(desktop_.ClassName(gameWindow_)) != BrowserKind::None) {
    // Ctrl+0: the browsers' "actual size".
    constexpr uint16_t kControl = 0x11;
    constexpr uint16_t kZero = 0x30;
    desktop_.SendKey({kControl, false});
    desktop_.SendKey({kZero, false});
    desktop_.SendKey({kZero, true});
    desktop_.SendKey({kControl, true});
  }
  return true;
}

std::optional<Rect> GameWindowTracker::PageRect(const Rect& window, const GameArea& area) {
  // Chrome on Windows draws the page in a child window of its own.
  if (const WindowId page = FindChildWindowByClass(desktop_, gameWindow_, {std::string(kChromePageClass)}, {}, false))
    return desktop_.WindowRect(page);
  // Chromium on X11 has none. The game sits at the page's top-left corner and the page reaches
  // the window's right and bottom edges, so the page starts where the anchor lies less the
  // anchor's place on the page.
  const std::optional<Point> onPage = PageAnchor(area.ScreenKind());
  if (!area.HasAnchor() || !onPage) return std::nullopt;
  const Point anchor = area.Anchor();
  const Rect page = area.Scale().ToWindow(Rect{anchor.x - onPage->x, anchor.y - onPage->y, anchor.x, anchor.y});
  return Rect{window.left + page.left, window.top + page.top, window.right, window.bottom};
}

void GameWindowTracker::ResizeWindow(const GameArea& area) {
  if (!area.ResizePending() || gameWindow_ == 0 || !desktop_.IsWindow(gameWindow_) || autoPlay_) return;
  if (BrowserKindOf(desktop_.ClassName(gameWindow_)) != BrowserKind::Chrome) return;
  const Rect frame = desktop_.WindowRect(gameWindow_);
  const std::optional<Rect> page = PageRect(frame, area);
  if (!page) return;
  const int frameWidth = frame.Width(), frameHeight = frame.Height();
  const int pageWidth = page->Width(), pageHeight = page->Height();
  // The frame keeps its borders and toolbars and gets a page of exactly 848 x 600 page pixels. (Taking five
  // more pixels off the width, as a frame with invisible borders once needed, leaves the page
  // too narrow for the game's right edge.)
  // The page the game needs, in the window's pixels at the scale the game is drawn at.
  const int wantedWidth = area.Scale().ToWindowLength(kGamePageSize.width);
  const int wantedHeight = area.Scale().ToWindowLength(kGamePageSize.height);
  if (pageWidth == wantedWidth && pageHeight == wantedHeight) return;
  const int newWidth = frameWidth - pageWidth + wantedWidth;
  const int newHeight = frameHeight - pageHeight + wantedHeight;
  desktop_.SetWindowRect(gameWindow_, RectFromExtent(frame.left, frame.top, newWidth, newHeight));
}

}  // namespace tw
