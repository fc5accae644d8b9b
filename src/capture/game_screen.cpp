#include "capture/game_screen.h"

#include <algorithm>
#include <utility>

#include "base/ascii.h"
#include "recognition/game_layout.h"

namespace tw {

// ---- Window discovery ------------------------------------------------------------------------

namespace {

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

// ---- The game area ----------------------------------------------------------------------------

const std::array<AreaSearchRow, 12> kAreaSearchRows = {{
    // The table-choice panel's corner, with the dark grey of its table list below it.
    {227, 1, 35, 10, kTableChoiceScreen, {0, 0}, ColourCheck{RGB(54, 54, 54), 50, {64, 39, 147, 100}, true}},
    {223, 3, -1, 10, kAdvertScreen, {0, 0}, std::nullopt},
    {224, 3, -1, 10, kAdvertScreen, {0, 0}, std::nullopt},
    {220, 1, -1, 10, kLobbyScreen, {0, 0}, std::nullopt},
    // The alert badge, unless it sits on a blue panel.
    {985, 2, -1, 15, kStillThereScreen, {0, 0}, ColourCheck{RGB(91, 160, 253), 35, {-29, -42, 29, 19}, false}},
    {215, 4, 55, 10, kGameOverScreen, {0, 0}, std::nullopt},
    {228, 1, 25, 5, kBoardScreen, {670, 582}, std::nullopt},
    {157, 2, 60, 15, kBoardScreen, {146, 397}, std::nullopt},
    {989, 2, 70, 10, kRewardScreen, {0, 0}, std::nullopt},
    {990, 2, -1, 15, kRewardScreen, {0, 0}, std::nullopt},
    {982, 2, -1, 10, kRewardScreen, {0, 0}, std::nullopt},
    {983, 2, -1, 10, kRewardScreen, {0, 0}, std::nullopt},
}};

Rect SearchStepRect(int step, Size window, Point lastHit) {
  const int w = window.width;
  const int h = window.height;
  switch (step) {
    case 1: return {0, 0, w / 2, h / 2};
    case 2: return {w / 2, 0, w, h / 2};
    case 3: return {0, h / 2, w / 2, h};
    case 4: return {w / 2, h / 2, w, h};
    case 5: return {w / 2 - 30, 0, w / 2 + 30, h};
    case 6: return {0, h / 2 - 30, w, h / 2 + 30};
    default: return {lastHit.x - 25, lastHit.y - 25, lastHit.x + 25, lastHit.y + 25};
  }
}

Rect HomeIconRect(Size window) { return {window.width - 60, 70, window.width, 375}; }

RegionTable ComputeRegions(Point anchor, bool resizePending, Size window) {
  RegionTable regions;
  regions.fill(Rect{0, 10, 0, 10});
  const int X = anchor.x;
  const int Y = anchor.y;
  auto set = [&](RegionEntry entry, Rect r) { regions[entry - 1] = r; };
  set(kListButtonRegion, {X - 829, Y - 64, X - 793, Y - 31});
  set(kKind3ButtonRegion, {X + 287, Y + 436, X + 421, Y + 483});
  set(kCloseButtonRegion, {X - 807, Y - 292, X - 722, Y - 260});
  set(kKind4ButtonRegion, {X - 339, Y + 464, X + 26, Y + 540});
  set(kKind5ButtonRegion, {X - 301, Y + 41, X - 190, Y + 80});
  if (resizePending) {
    const int cx = (window.width + 1) / 2;
    set(kKind6ButtonRegion, {cx - 150, window.height - 115, cx + 100, window.height});
  } else {
    set(kKind6ButtonRegion, {X - 501, Y + 76, X - 106, Y + 186});
  }
  set(kRecallButtonRegion, {X - 709, Y - 67, X - 667, Y - 26});
  set(kPlayButtonRegion, {X - 195, Y - 66, X - 137, Y - 29});
  set(kKind1ButtonRegion, {X + 270, Y + 152, X + 349, Y + 191});
  set(kKind2ButtonRegion, {X + 0, Y - 116, X + 40, Y - 75});
  return regions;
}

std::optional<Point> PageAnchor(int kind) {
  switch (kind) {
    case kTableChoiceScreen: return Point{205, 145};
    case kAdvertScreen: return Point{269, 449};
    case kLobbyScreen: return Point{195, 49};
    case kStillThereScreen: return Point{569, 39};
    case kGameOverScreen: return Point{619, 389};
    case kBoardScreen: return Point{845, 595};
    default: return std::nullopt;
  }
}

// ---- Buttons ----------------------------------------------------------------------------------

namespace {

constexpr std::array<ButtonDetector, 10> kDetectors = {{
    {GameButton::Kind1, kKind1ButtonRegion, 45, {169, 170}, -1, std::nullopt, ClickStyle::PressAndSlide},
    {GameButton::Kind2, kKind2ButtonRegion, 45, {167, 168}, 10, std::nullopt, ClickStyle::PressAndSlide},
    {GameButton::Kind3, kKind3ButtonRegion, 55, {221, 222}, 20, std::nullopt, ClickStyle::Tap},
    {GameButton::Kind4, kKind4ButtonRegion, 55, {987, 986}, 20, Rect{-25, -5, 110, 21}, ClickStyle::Tap},
    {GameButton::Kind5, kKind5ButtonRegion, 55, {216, 217}, 10, std::nullopt, ClickStyle::PressAndSlide},
    {GameButton::Kind6, kKind6ButtonRegion, 55, {991, 992}, 15, Rect{-50, -4, 70, 29}, ClickStyle::Tap},
    {GameButton::Close, kCloseButtonRegion, 55, {218, 219}, 20, std::nullopt, ClickStyle::Tap},
    {GameButton::Play, kPlayButtonRegion, 45, {171, 172}, 10, std::nullopt, ClickStyle::PressAndSlide},
    {GameButton::Recall, kRecallButtonRegion, 45, {173, 174}, 10, std::nullopt, ClickStyle::PressAndSlide},
    {GameButton::List, kListButtonRegion, 55, {225, 226}, 20, std::nullopt, ClickStyle::Tap},
}};

// The turn colours: the green of the player's name plate and the cyan of the rack's frame.
constexpr Colour kTurnGreen = RGB(52, 172, 25);
constexpr Colour kTurnCyan = RGB(0, 174, 201);
constexpr uint32_t kTurnHoldMs = 4000;
constexpr uint32_t kZoomDelayMs = 3000;

}  // namespace

const ButtonDetector& DetectorFor(GameButton button) {
  return *std::find_if(kDetectors.begin(), kDetectors.end(), [&](const ButtonDetector& d) { return d.button == button; });
}

// ---- GameScreen: window part -------------------------------------------------------------------

GameScreen::GameScreen(Desktop& desktop, const TemplateLibrary& templates, const GlyphTable& glyphs, RandomSource random)
    : desktop_(desktop), matcher_(desktop, templates), recog_(matcher_, glyphs), mouse_(desktop, std::move(random)) {
  regions_.fill(Rect{0, 10, 0, 10});
}

size_t GameScreen::EnumerateCandidateWindows(std::vector<WindowId>& out) {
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

bool GameScreen::FindGameWindow() {
  gameWindow_ = 0;
  const WindowId desktopWindow = desktop_.DesktopWindow();
  if (confirmedWindow_ != 0 && desktop_.IsWindow(confirmedWindow_) && desktop_.IsVisible(confirmedWindow_) &&
      !desktop_.IsMinimised(confirmedWindow_) && confirmedWindow_ != desktopWindow) {
    gameWindow_ = confirmedWindow_;
    return true;
  }
  std::vector<WindowId> candidates;
  EnumerateCandidateWindows(candidates);
  for (const WindowId candidate : candidates) {
    if (candidate == ownMainWindow_ || candidate == desktopWindow) continue;
    gameWindow_ = candidate;
    const bool anchorKnown = anchor_.x != 0 || anchor_.y != 0;
    if (anchorKnown && confirmedWindow_ == 0) {
      // The anchor's screen point must belong to this window: climb from the window under it to
      // its top-level window.
      const Rect r = desktop_.WindowRect(candidate);
      WindowId owner = desktop_.WindowFromPoint({anchor_.x + r.left, anchor_.y + r.top});
      for (WindowId up = owner; up != 0 && up != desktopWindow; up = desktop_.Parent(up)) owner = up;
      if (owner == candidate) confirmedWindow_ = candidate;
    }
    if (anchorKnown && confirmedWindow_ != candidate) {
      confirmedWindow_ = 0;
      gameWindow_ = 0;
      return false;
    }
    break;
  }
  return gameWindow_ != 0;
}

void GameScreen::BringGameToFront() {
  if (gameWindow_ != 0 && gameWindow_ != desktop_.DesktopWindow()) desktop_.SetForeground(gameWindow_);
}

void GameScreen::WindowUpkeep() {
  if (!ResetZoom()) ResizeWindow();
  lastGameWindow_ = gameWindow_;
}

bool GameScreen::ResetZoom() {
  if (gameWindow_ != lastGameWindow_) {
    areaFound_ = false;
    if (gameWindow_ != 0) {
      zoomResetPending_ = true;
      zoomTime_ = desktop_.TickCount();
    }
  }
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

std::optional<Rect> GameScreen::PageRect(const Rect& window) {
  // Chrome on Windows draws the page in a child window of its own.
  if (const WindowId page = FindChildWindowByClass(desktop_, gameWindow_, {std::string(kChromePageClass)}, {}, false))
    return desktop_.WindowRect(page);
  // Chromium on X11 has none. The game sits at the page's top-left corner and the page reaches
  // the window's right and bottom edges, so the page starts where the anchor lies less the
  // anchor's place on the page.
  const std::optional<Point> onPage = PageAnchor(screenKind_);
  if (!HasGameArea() || !onPage) return std::nullopt;
  return Rect{window.left + anchor_.x - onPage->x, window.top + anchor_.y - onPage->y, window.right, window.bottom};
}

void GameScreen::ResizeWindow() {
  if (!resizePending_ || gameWindow_ == 0 || !desktop_.IsWindow(gameWindow_) || autoPlay_) return;
  if (BrowserKindOf(desktop_.ClassName(gameWindow_)) != BrowserKind::Chrome) return;
  const Rect frame = desktop_.WindowRect(gameWindow_);
  const std::optional<Rect> page = PageRect(frame);
  if (!page) return;
  const int frameWidth = frame.Width(), frameHeight = frame.Height();
  const int pageWidth = page->Width(), pageHeight = page->Height();
  // The frame keeps its borders and toolbars and gets a page of exactly 848 x 600. (Taking five
  // more pixels off the width, as a frame with invisible borders once needed, leaves the page
  // too narrow for the game's right edge.)
  if (pageWidth == kGamePageSize.width && pageHeight == kGamePageSize.height) return;
  const int newWidth = frameWidth - pageWidth + kGamePageSize.width;
  const int newHeight = frameHeight - pageHeight + kGamePageSize.height;
  desktop_.SetWindowRect(gameWindow_, RectFromExtent(frame.left, frame.top, newWidth, newHeight));
}

// ---- GameScreen: area part ---------------------------------------------------------------------

bool GameScreen::PrimaryButtonDown() {
  return desktop_.ButtonDown(desktop_.ButtonsSwapped() ? MouseButton::Right : MouseButton::Left);
}

bool GameScreen::IsGameForeground() { return HasGameArea() && desktop_.Foreground() == gameWindow_; }

std::optional<Point> GameScreen::Find(int templateId, const Rect& area, int allowancePercent) const {
  if (allowancePercent < 0) return matcher_.FindTemplate(gameWindow_, templateId, area);
  return matcher_.FindTemplateLoose(gameWindow_, templateId, area, allowancePercent);
}

bool GameScreen::FindGameArea() {
  if (PrimaryButtonDown()) return areaFound_;
  if (!FindGameWindow()) {
    areaFound_ = false;
    anchor_ = {0, 0};
    return false;
  }
  const Rect window = desktop_.WindowRect(gameWindow_);
  if (window.Width() != lastWindowRect_.Width() || window.Height() != lastWindowRect_.Height()) areaFound_ = false;
  lastWindowRect_ = window;
  WindowUpkeep();

  if (++searchStep_ > 6) searchStep_ = 1;
  // The step rectangles reach one pixel past the picture on the right and at the bottom; the
  // searches cut them to it.
  const Size size{window.Width(), window.Height()};
  if (areaFound_) searchStep_ = 7;
  const Rect area = SearchStepRect(searchStep_, size, lastHit_);

  matcher_.SetAreaCapture(matcher_.GrabRegion(desktop_.DesktopWindow(), window));
  matcher_.SetMatchingTolerance(45);
  resizePending_ = matcher_.FindTemplateLoose(gameWindow_, 988, HomeIconRect(size), 15).has_value();
  matcher_.SetMatchingTolerance(35);

  for (const AreaSearchRow& row : kAreaSearchRows) {
    if (row.tolerance >= 0) matcher_.SetMatchingTolerance(row.tolerance);
    if (row.step != searchStep_ && searchStep_ != 7) continue;
    const std::optional<Point> hit = matcher_.FindTemplateLoose(gameWindow_, row.templateId, area, row.allowancePercent);
    if (!hit) continue;
    const Point p = *hit;
    if (row.check) {
      const ColourCheck& check = *row.check;
      const int count =
          matcher_.CountColourPixels(gameWindow_, check.colour, check.area.Translated(p.x, p.y), check.tolerance);
      if ((count > 0) != check.present) continue;
    }
    lastHit_ = p;
    anchor_ = {p.x + row.anchorOffset.x, p.y + row.anchorOffset.y};
    regions_ = tw::ComputeRegions(anchor_, resizePending_, size);
    screenKind_ = row.kind;
    areaFound_ = true;
    matcher_.SetMatchingTolerance(0);
    return true;
  }
  anchor_ = {0, 0};
  areaFound_ = false;
  matcher_.SetMatchingTolerance(0);
  return false;
}

void GameScreen::ReadBoard(BoardGrid& board) {
  for (int row = 0; row < kBoardSize; ++row) {
    for (int column = 0; column < kBoardSize; ++column) {
      const char ch = ReadBoardCell(BoardCellRegion(anchor_, row, column));
      board[CellIndex(row, column)] = ch == '.' ? kEmptyCell : ch;
    }
  }
}

// ---- GameScreen: buttons and turn ----------------------------------------------------------------

std::optional<Point> GameScreen::DetectButton(GameButton button, bool press) {
  const ButtonDetector& d = DetectorFor(button);
  matcher_.SetMatchingTolerance(d.tolerance);
  std::optional<Point> hit;
  for (const int id : d.templates) {
    if ((hit = Find(id, Region(d.region), d.allowancePercent))) break;
  }
  if (!hit && button == GameButton::Kind6)
    hit = Find(kWideBarTemplate, kWideBarOffsets.Translated(anchor_.x, anchor_.y), d.allowancePercent);
  if (hit) {
    if (d.narrowing) regions_[d.region - 1] = d.narrowing->Translated(hit->x, hit->y);
    if (press) Press(d, *hit);
  }
  matcher_.SetMatchingTolerance(0);
  return hit;
}

void GameScreen::Press(const ButtonDetector& detector, Point hit) {
  if (!IsGameForeground()) return;
  // Both corners of the click area must lie inside the window: 0 up to its width or height.
  const Rect window = desktop_.WindowRect(gameWindow_);
  const Rect inside{0, 0, window.Width(), window.Height()};
  if (!inside.Contains({hit.x - 3, hit.y - 3}) || !inside.Contains({hit.x + 3, hit.y + 3})) return;
  if (detector.click == ClickStyle::Tap)
    mouse_.Tap(gameWindow_, hit);
  else
    mouse_.SlideOnButton(gameWindow_, hit);
}

bool GameScreen::TurnTest() {
  const uint32_t now = desktop_.TickCount();
  if (!turnTested_) {
    turnTested_ = true;
    lastMiss_ = now - kTurnHoldMs;
  }
  if (savedAnchor_ != Point{-1, -1}) {
    const int X = anchor_.x, Y = anchor_.y;
    regions_[kTurnRegion - 1] = {X - 843, Y - 518, X - 682, Y - 456};
    if (matcher_.CountColourPixels(gameWindow_, kTurnGreen, Region(kTurnRegion), 50) >= 300 &&
        matcher_.CountColourPixels(gameWindow_, kTurnCyan, {X - 774, Y - 78, X - 662, Y - 16}, 75) >= 20)
      return now - lastMiss_ >= kTurnHoldMs;
  }
  lastMiss_ = now;
  return false;
}

// ---- GameScreen: readers ----------------------------------------------------------------------------

char GameScreen::ReadBoardCell(const Rect& cell) {
  const std::optional<CellInk> ink = BoardCellInk(matcher_, gameWindow_, cell);
  if (!ink) return '.';
  recog_.SetSource(gameWindow_, kBoardGlyphSection);
  const std::string text = recog_.ReadText({cell, ink->ink, kWhite, ink->tolerance, 1, true});
  const size_t first = text.find_first_not_of('.');
  if (first == std::string::npos) return '-';
  // The table holds capitals; a letter drawn in the blank's ink is a blank tile, one drawn in
  // the dark ink a letter tile.
  return ink->ink == kBlankLetterInk ? AsciiUpper(text[first]) : AsciiLower(text[first]);
}

std::string GameScreen::ReadRackLetters() {
  recog_.SetSource(gameWindow_, kRackGlyphSection);
  std::string text = recog_.ReadText({RackRegion(anchor_), kRackInk, kWhite, 30, 1, true});
  std::erase(text, '.');
  for (int slot = 0; slot < 7; ++slot)
    if (RackSlotHoldsBlank(matcher_, gameWindow_, RackSlotRegion(anchor_, slot))) text += '?';
  return text;
}

std::string GameScreen::ReadRackSlots() {
  std::string slots(7, '.');
  recog_.SetSource(gameWindow_, kRackGlyphSection);
  for (const TextRecog::Glyph& glyph : recog_.CutGlyphs({RackRegion(anchor_), kRackInk, kWhite, 30, 1, true})) {
    const int centre = glyph.box.Centre().x;
    for (int slot = 0; slot < 7; ++slot) {
      const Rect area = RackSlotRegion(anchor_, slot);
      if (centre >= area.left && centre <= area.right) slots[slot] = recog_.ClassifyGlyph(glyph.picture, kWhite);
    }
  }
  for (int slot = 0; slot < 7; ++slot)
    if (RackSlotHoldsBlank(matcher_, gameWindow_, RackSlotRegion(anchor_, slot))) slots[slot] = '?';
  return slots;
}

std::optional<Point> GameScreen::FindRackLetter(char letter) {
  recog_.SetSource(gameWindow_, kRackGlyphSection);
  return recog_.FindLetter({RackRegion(anchor_), kRackInk, kWhite, 30, 1, true}, letter);
}

std::optional<Point> GameScreen::FindRackBlank() {
  for (int slot = 0; slot < 7; ++slot) {
    const Rect area = RackSlotRegion(anchor_, slot);
    if (RackSlotHoldsBlank(matcher_, gameWindow_, area)) return area.Centre();
  }
  return std::nullopt;
}

}  // namespace tw
