// The Win32 backend against a real window of another process (tw_test_window): the window list,
// the window tests and geometry, child windows, capture, synthetic input and the candidate test
// of the game window search.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/mouse_input.h"
#include "capture/game_screen.h"
#include "platform/open_desktop.h"
#include "platform/win32/win32_desktop.h"
#include "recognition/template_library.h"
#include "test_pattern.h"
#include "test_window_process.h"

// windows.h names the Win32 OpenDesktopA so; ours is meant here.
#undef OpenDesktop

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr const char* kClass = "TwTestWindow";
constexpr const char* kChildClass = "Chrome_RenderWidgetHostHWND";
// Not plain ASCII, so that a title read through the ANSI code page would not match.
const std::string kTitle = "Tilewright test \xE2\x80\x93 W\xC3\xB6rter";
constexpr Rect kRect = RectFromExtent(40, 30, 600, 480);
constexpr Rect kChildInWindow = RectFromExtent(100, 80, 200, 150);
constexpr const char* kOwnedClass = "TwTestDropDown";
constexpr Rect kOwned = RectFromExtent(700, 100, 120, 90);  // on the screen, beside the window

bool Contains(const std::vector<WindowId>& list, WindowId w) { return std::find(list.begin(), list.end(), w) != list.end(); }

std::vector<WindowId> Candidates(Desktop& desktop) {
  const TemplateLibrary templates{fs::path()};
  GameScreen screen(desktop, templates);
  std::vector<WindowId> out;
  screen.Window().EnumerateCandidates(out);
  return out;
}

using test::Eventually;

class Win32DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    desktop_ = OpenWin32Desktop(&error);
    ASSERT_NE(desktop_, nullptr) << error;
    log_ = fs::temp_directory_path() / ("tw_test_window_" + std::to_string(GetCurrentProcessId()) + ".log");
    fs::remove(log_);
    window_ = std::make_unique<test::TestWindowProcess>(
        *desktop_,
        std::vector<std::string>{"--class", kClass, "--title", kTitle, "--rect", test::Extent(kRect), "--child",
                                 kChildClass, "--child-rect", test::Extent(kChildInWindow), "--owned", kOwnedClass,
                                 "--owned-rect", test::Extent(kOwned), "--log", log_.string()},
        kClass);
    ASSERT_NE(window_->window(), 0u) << "the test window did not show";
    top_ = window_->window();
  }
  void TearDown() override {
    window_.reset();
    fs::remove(log_);
  }

  WindowId Owned() {
    for (const WindowId w : desktop_->Windows()) {
      if (desktop_->ClassName(w) == kOwnedClass) return w;
    }
    return 0;
  }

  WindowId Child() {
    const std::vector<WindowId> children = desktop_->Children(top_);
    return children.size() == 1 ? children[0] : 0;
  }

  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<test::TestWindowProcess> window_;
  WindowId top_ = 0;
  fs::path log_;
};

TEST_F(Win32DesktopTest, ListsTheWindowWithItsClassTitleAndRectangle) {
  Desktop& d = *desktop_;
  EXPECT_TRUE(Contains(d.Windows(), top_));
  EXPECT_EQ(d.ClassName(top_), kClass);
  EXPECT_EQ(d.Title(top_), kTitle);
  EXPECT_EQ(d.WindowRect(top_), kRect);
  EXPECT_TRUE(d.IsWindow(top_));
  EXPECT_TRUE(d.IsVisible(top_));
  EXPECT_FALSE(d.IsMinimised(top_));
  EXPECT_EQ(d.Parent(top_), 0u);
  // Another process's window: a game window may be one, the assistant's own never.
  EXPECT_FALSE(d.IsOwnWindow(top_));
  EXPECT_FALSE(d.IsDesktopPart(top_));
  EXPECT_NE(d.DesktopWindow(), 0u);
  EXPECT_FALSE(Contains(d.Windows(), d.DesktopWindow()));
  EXPECT_TRUE(Contains(Candidates(d), top_));
  // The Windows build opens this backend when no desktop is named.
  EXPECT_EQ(NativeDesktopChoice(), "win32");
  std::string error;
  EXPECT_NE(OpenDesktop("", &error), nullptr) << error;
}

TEST_F(Win32DesktopTest, FindsTheChildAndClimbsBackFromThePointUnderIt) {
  Desktop& d = *desktop_;
  const WindowId child = Child();
  ASSERT_NE(child, 0u);
  EXPECT_EQ(d.ClassName(child), kChildClass);
  EXPECT_EQ(d.WindowRect(child), kChildInWindow.Translated(kRect.left, kRect.top));
  EXPECT_EQ(d.Parent(child), top_);
  EXPECT_FALSE(Contains(d.Windows(), child));
  // As the window upkeep looks for Chrome's page window: any letter case.
  EXPECT_EQ(FindChildWindowByClass(d, top_, {"chrome_renderwidgethosthwnd"}, {}, false), child);
  EXPECT_EQ(FindChildWindowByClass(d, top_, {"chrome_renderwidgethosthwnd"}, {}, true), 0u);

  const Point inChild{kRect.left + kChildInWindow.left + 10, kRect.top + kChildInWindow.top + 10};
  const Point inTop{kRect.left + 5, kRect.top + 5};
  EXPECT_EQ(d.WindowFromPoint(inChild), child);
  EXPECT_EQ(d.WindowFromPoint(inTop), top_);
  // From the child, and from a window the game's window owns (a browser's drop-down list over
  // the page), the climb ends at the game's window.
  const WindowId owned = Owned();
  ASSERT_NE(owned, 0u);
  EXPECT_EQ(d.WindowRect(owned), kOwned);
  for (const Point p : {inChild, Point{kOwned.left + 5, kOwned.top + 5}}) {
    WindowId climbed = d.WindowFromPoint(p);
    EXPECT_NE(climbed, top_);
    while (d.Parent(climbed) != 0) climbed = d.Parent(climbed);
    EXPECT_EQ(climbed, top_);
  }
}

TEST_F(Win32DesktopTest, CapturesThePaintedPixelsExactly) {
  Desktop& d = *desktop_;
  const Image expected = test::PatternImage(kRect.Width(), kRect.Height());
  Image shot;
  // Painting is the other process's business: wait for it rather than for a fixed time.
  EXPECT_TRUE(Eventually([&] { return (shot = d.Capture(kRect)) == expected; }))
      << "first pixel " << std::hex << (shot.Empty() ? 0 : shot.Pixel(0, 0)) << ", painted "
      << expected.Pixel(0, 0);
  // A part of it, the child's pixels included, and a part hanging off the screen's top-left.
  const Rect part = RectFromExtent(kRect.left + 90, kRect.top + 70, 50, 40);
  EXPECT_EQ(d.Capture(part), expected.Copy(part.Translated(-kRect.left, -kRect.top)));
  const Image corner = d.Capture(Rect{-20, -10, 19, 9});
  ASSERT_EQ(corner.Width(), 40);
  ASSERT_EQ(corner.Height(), 20);
  EXPECT_EQ(corner.Copy(RectFromExtent(0, 0, 20, 20)), Image(20, 20));
  EXPECT_EQ(corner.Copy(RectFromExtent(0, 0, 40, 10)), Image(40, 10));
  EXPECT_TRUE(d.Capture(Rect{}).Empty());
}

TEST_F(Win32DesktopTest, ADragArrivesAsMouseMessagesInOrderAndTheCursorGoesBack) {
  Desktop& d = *desktop_;
  ASSERT_TRUE(d.SetForeground(top_));
  ASSERT_TRUE(Eventually([&] { return d.Foreground() == top_; }));
  SimulatedMouse mouse(d, [] { return 0u; });  // every random draw 0: the areas' top-left pixels
  const Size screen = d.ScreenSize();
  EXPECT_GT(screen.width, kRect.right);
  EXPECT_GT(screen.height, kRect.bottom);
  mouse.MoveCursorTo(700, 600);
  ASSERT_TRUE(Eventually([&] { return d.CursorPos() == Point{700, 600}; }));

  // From the window's own area into its child, in window coordinates.
  const Rect pick = RectFromExtent(20, 30, 4, 4);
  const Rect drop = RectFromExtent(kChildInWindow.left + 50, kChildInWindow.top + 60, 4, 4);
  ASSERT_TRUE(mouse.DragTile(top_, pick, drop, ClickButton::Left, DragWaypoints::One, RestoreCursor::Yes,
                             DragTimings{0, 0, 0, 0}));
  const Point down{kRect.left + pick.left, kRect.top + pick.top};
  const Point up{kRect.left + drop.left, kRect.top + drop.top};
  const std::string upLine = "up " + std::to_string(up.x) + " " + std::to_string(up.y);
  const std::vector<std::string> lines = test::LogLinesUntil(log_, upLine);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), upLine);
  const auto downAt = std::find(lines.begin(), lines.end(), "down " + std::to_string(down.x) + " " + std::to_string(down.y));
  ASSERT_NE(downAt, lines.end()) << "no press at the pick point";
  // One press, then only moves to the drag's own points (half way, one pixel beside the drop
  // point, the drop point), ending on the drop point, then the release: nothing out of order, no
  // second press. (A busy window may see two moves in a row as one, at the later point; and a busy
  // wine may report the pointer resting on the press point as a move there first.)
  const std::vector<std::string> between(downAt + 1, lines.end() - 1);
  ASSERT_FALSE(between.empty());
  const auto move = [](int32_t x, int32_t y) { return "move " + std::to_string(x) + " " + std::to_string(y); };
  const std::vector<std::string> dragPoints{move(down.x, down.y), move((down.x + up.x) / 2, (down.y + up.y) / 2),
                                            move(up.x + 1, up.y - 1), move(up.x, up.y)};
  std::size_t reached = 0;  // moves go forward through dragPoints, never back
  for (const std::string& line : between) {
    const auto at = std::find(dragPoints.begin() + reached, dragPoints.end(), line);
    EXPECT_NE(at, dragPoints.end()) << "out of place: " << line;
    if (at != dragPoints.end()) reached = at - dragPoints.begin();
  }
  EXPECT_EQ(between.back(), move(up.x, up.y));
  EXPECT_TRUE(Eventually([&] { return d.CursorPos() == Point{700, 600}; }));
  EXPECT_FALSE(d.ButtonDown(MouseButton::Left));
}

TEST_F(Win32DesktopTest, AKeyPressArrivesInTheForegroundWindow) {
  Desktop& d = *desktop_;
  ASSERT_TRUE(d.SetForeground(top_));
  ASSERT_TRUE(Eventually([&] { return d.Foreground() == top_; }));
  d.SendKey({0x11, false});
  d.SendKey({0x30, false});
  d.SendKey({0x30, true});
  d.SendKey({0x11, true});
  const std::vector<std::string> lines = test::LogLinesUntil(log_, "key-up 17");
  EXPECT_EQ(lines, (std::vector<std::string>{"key-down 17", "key-down 48", "key-up 48", "key-up 17"}));
}

TEST_F(Win32DesktopTest, AMinimisedOrHiddenWindowIsNoCandidateAndAClosedOneIsGone) {
  Desktop& d = *desktop_;
  ASSERT_TRUE(Contains(Candidates(d), top_));
  ShowWindow(window_->hwnd(), SW_MINIMIZE);
  EXPECT_TRUE(Eventually([&] { return d.IsMinimised(top_); }));
  EXPECT_FALSE(Contains(Candidates(d), top_));

  ShowWindow(window_->hwnd(), SW_RESTORE);
  EXPECT_TRUE(Eventually([&] { return !d.IsMinimised(top_) && Contains(Candidates(d), top_); }));
  ShowWindow(window_->hwnd(), SW_HIDE);
  EXPECT_TRUE(Eventually([&] { return !d.IsVisible(top_); }));
  EXPECT_FALSE(Contains(Candidates(d), top_));

  const WindowId child = Child();
  ASSERT_TRUE(window_->Close());
  EXPECT_FALSE(d.IsWindow(top_));
  EXPECT_FALSE(d.IsWindow(child));
  EXPECT_FALSE(Contains(d.Windows(), top_));
  EXPECT_EQ(d.WindowRect(top_), Rect{});
  EXPECT_EQ(d.Title(top_), "");
  EXPECT_EQ(d.ClassName(top_), "");
  EXPECT_TRUE(d.Children(top_).empty());
  EXPECT_FALSE(d.SetForeground(top_));
  EXPECT_FALSE(d.SetWindowRect(top_, kRect));
}

TEST_F(Win32DesktopTest, MovesAndResizesWindowsAndChildrenInScreenPixels) {
  Desktop& d = *desktop_;
  const Rect moved = RectFromExtent(60, 45, 640, 500);
  ASSERT_TRUE(d.SetWindowRect(top_, moved));
  EXPECT_TRUE(Eventually([&] { return d.WindowRect(top_) == moved; })) << d.WindowRect(top_).left;
  // Same place, new size: only the size changes.
  const Rect wider = RectFromExtent(60, 45, 700, 500);
  ASSERT_TRUE(d.SetWindowRect(top_, wider));
  EXPECT_TRUE(Eventually([&] { return d.WindowRect(top_) == wider; }));
  // A child is given its place on the screen too, not in its parent.
  const WindowId child = Child();
  const Rect childPlace = RectFromExtent(moved.left + 10, moved.top + 20, 300, 200);
  ASSERT_TRUE(d.SetWindowRect(child, childPlace));
  EXPECT_TRUE(Eventually([&] { return d.WindowRect(child) == childPlace; }));
  // An owned window is placed on the screen, as any top-level window.
  const Rect ownedPlace = RectFromExtent(720, 130, 100, 80);
  ASSERT_TRUE(d.SetWindowRect(Owned(), ownedPlace));
  EXPECT_TRUE(Eventually([&] { return d.WindowRect(Owned()) == ownedPlace; }));
  EXPECT_FALSE(d.SetWindowRect(top_, Rect{}));
}

}  // namespace
}  // namespace tw
