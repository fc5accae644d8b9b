// The X11 backend against a real X server with no window manager (scripts/test starts an Xvfb of
// 1280 x 1024 x 24 for it). The test makes its windows itself through a connection of its own
// and checks what the backend reports, captures and sends.

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace tw {
namespace {

// A picture that differs in every row and column, so an offset, a stride or a swapped channel
// shows.
Colour PatternAt(int x, int y) {
  // Each channel is an 8-bit truncation of a linear formula, so neighbouring pixels differ in
  // every channel; for example (1, 0) gives red 48, green 7 and blue (1 ^ 0) * 5 = 5.
  return Rgb(static_cast<uint8_t>(x * 37 + 11), static_cast<uint8_t>(y * 53 + 7), static_cast<uint8_t>((x ^ y) * 5));
}

// Builds in memory the same picture MakeWindow paints as a window background, so a capture can be
// compared against it pixel for pixel.
Image Pattern(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.SetPixel(x, y, PatternAt(x, y));
  }
  return image;
}

::testing::AssertionResult SamePixels(const Image& actual, const Image& expected) {
  // Sizes are compared first so the pixel loop never reads past the smaller image; a size mismatch
  // is reported on its own.
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    return ::testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height() << ", expected "
                                         << expected.Width() << "x" << expected.Height();
  }
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      // Stops at the first differing pixel in row-major order and prints both values in hex, which
      // is enough to spot an offset or a channel swap.
      if (actual.Pixel(x, y) != expected.Pixel(x, y)) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                             << actual.Pixel(x, y) << ", expected " << expected.Pixel(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Forward scaling of a pixel to the absolute input coordinate, as the input code computes it.
int32_t Absolute(int pixel, int size) { return static_cast<int32_t>(65535.0 / (size - 1) * pixel); }

// Polls every 5 ms for up to 5 seconds. It returns true at once if the condition already holds,
// and false only once the deadline has passed with the condition still false. The X server and the
// backend's connection run asynchronously to the test, so the checks below poll instead of reading
// once.
bool WaitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Counts the errors that reach the handler installed in the vanished-window test; that test resets
// it to zero before use.
int g_otherDisplayErrors = 0;
int CountOtherDisplayError(Display*, XErrorEvent*) {
  ++g_otherDisplayErrors;
  // Xlib ignores the handler's return value; returning normally keeps the process running instead
  // of exiting on the error.
  return 0;
}

class X11DesktopTest : public ::testing::Test {
 protected:
  // Two independent connections are opened: the backend's own, and the test's, which creates,
  // names and maps the windows. Changes made on the test's connection must be flushed with XSync
  // before the backend can observe them.
  void SetUp() override {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
      GTEST_SKIP() << "DISPLAY is not set; scripts/test runs these tests on an Xvfb of its own";
    }
    std::string error;
    desktop_ = OpenX11Desktop(nullptr, &error);
    // A fatal assertion in SetUp stops the test body from running, and the backend's error text is
    // shown.
    ASSERT_NE(desktop_, nullptr) << error;
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    root_ = DefaultRootWindow(display_);
    Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
    // Exactly 8 bits per channel lets MakeWindow place each colour byte into the pixel unchanged,
    // so captures can match Pattern() exactly.
    if (visual->c_class != TrueColor || DefaultDepth(display_, DefaultScreen(display_)) != 24 ||
        std::popcount(visual->red_mask) != 8 || std::popcount(visual->green_mask) != 8 ||
        std::popcount(visual->blue_mask) != 8) {
      GTEST_SKIP() << "the pictures here need a 24-bit TrueColor screen";
    }
    // The backend's own notion of the screen size is used for absolute scaling and for the
    // off-screen captures.
    screen_ = desktop_->ScreenSize();
  }

  void TearDown() override {
    // A null display means SetUp skipped or failed before opening it. After a skip on the visual
    // check the display is open and is still closed here.
    if (display_ == nullptr) return;
    // Destroying the root children also destroys any windows nested inside them.
    for (::Window w : made_) XDestroyWindow(display_, w);
    XCloseDisplay(display_);
  }

  // A window drawn with Pattern(): the pattern is its background, so the server repaints it by
  // itself whenever part of it is exposed.
  ::Window MakeWindow(::Window parent, int x, int y, int width, int height, bool overrideRedirect = false) {
    Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
    // The pixmap is created on the root with depth 24, which SetUp has checked matches the default
    // visual used for the window.
    const Pixmap pixmap = XCreatePixmap(display_, root_, width, height, 24);
    // No data and 0 bytes per line let Xlib compute the padded row stride, which sizes the buffer
    // allocated next.
    XImage* image = XCreateImage(display_, visual, 24, ZPixmap, 0, nullptr, width, height, 32, 0);
    std::vector<char> data(static_cast<std::size_t>(image->bytes_per_line) * height);
    image->data = data.data();
    for (int py = 0; py < height; ++py) {
      for (int px = 0; px < width; ++px) {
        const Colour c = PatternAt(px, py);
        // Each 8-bit channel is shifted to the lowest bit of its mask; with a red mask of
        // 0xff0000, for example, red moves up 16 bits.
        XPutPixel(image, px, py,
                  (static_cast<unsigned long>(RedOf(c)) << std::countr_zero(visual->red_mask)) |
                      (static_cast<unsigned long>(GreenOf(c)) << std::countr_zero(visual->green_mask)) |
                      (static_cast<unsigned long>(BlueOf(c)) << std::countr_zero(visual->blue_mask)));
      }
    }
    GC gc = XCreateGC(display_, pixmap, 0, nullptr);
    XPutImage(display_, pixmap, gc, image, 0, 0, 0, 0, width, height);
    XFreeGC(display_, gc);
    // The buffer belongs to the vector, so the pointer is cleared first; otherwise XDestroyImage
    // would free memory it does not own.
    image->data = nullptr;
    XDestroyImage(image);

    XSetWindowAttributes attributes{};
    attributes.background_pixmap = pixmap;
    attributes.override_redirect = overrideRedirect ? True : False;
    // Expose events are selected so that Show can tell when the window has appeared.
    attributes.event_mask = ExposureMask;
    const ::Window w = XCreateWindow(display_, parent, x, y, width, height, 0, 24, InputOutput, visual,
                                     CWBackPixmap | CWOverrideRedirect | CWEventMask, &attributes);
    // Under the X protocol the server keeps the background contents, so the pixmap can be freed as
    // soon as the window holds it.
    XFreePixmap(display_, pixmap);
    if (parent == root_) made_.push_back(w);  // children go with their parent
    return w;
  }

  // Null titles leave the matching property unset, so each test can choose which title source the
  // backend sees.
  void Name(::Window w, const char* instance, const char* cls, const char* utf8Title, const char* latin1Title) {
    // XClassHint takes non-const char pointers, hence the casts; Xlib only reads the strings.
    XClassHint hint{const_cast<char*>(instance), const_cast<char*>(cls)};
    XSetClassHint(display_, w, &hint);
    if (utf8Title != nullptr) {
      // The length is in bytes, not characters, as 8-bit properties require for multibyte UTF-8
      // text.
      XChangeProperty(display_, w, XInternAtom(display_, "_NET_WM_NAME", False),
                      XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(utf8Title), static_cast<int>(std::strlen(utf8Title)));
    }
    // XStoreName writes WM_NAME as a plain STRING property, which the backend must read as
    // Latin-1.
    if (latin1Title != nullptr) XStoreName(display_, w, latin1Title);
  }

  void SetWmState(::Window w, long state) {
    const Atom wmState = XInternAtom(display_, "WM_STATE", False);
    // A format-32 property is passed to Xlib as an array of long. The second item is the icon
    // window, left None.
    long value[2] = {state, None};
    XChangeProperty(display_, w, wmState, wmState, 32, PropModeReplace, reinterpret_cast<unsigned char*>(value), 2);
    // This is flushed at once so the backend's connection reads the new state on its next query.
    XSync(display_, False);
  }

  // Maps the windows (parents first) and waits until the last one is shown and painted.
  void Show(std::initializer_list<::Window> windows) {
    // Parents must be listed before their children, because a child only becomes viewable once its
    // parent is mapped.
    for (::Window w : windows) XMapWindow(display_, w);
    XSync(display_, False);
    // The list must not be empty. Only the last window's Expose is awaited, and it is consumed
    // from the queue; other Expose events stay queued and ReadInput skips them.
    const ::Window last = *(windows.end() - 1);
    XEvent event;
    // The wait fails the test if no Expose arrives within 5 seconds.
    ASSERT_TRUE(WaitFor([&] { return XCheckTypedWindowEvent(display_, last, Expose, &event) == True; }));
    XSync(display_, False);
  }

  // This connection's events in a readable form, motion before the first button press left out:
  // "press 1 at 150,170", "motion 160,175", "release 1 at ...", "key down 50 shift", ...
  std::vector<std::string> ReadInput(std::size_t count) {
    // Motion is logged only after a press, which drops the pointer travel before the drag. The
    // flag is never cleared, so motion after the release would still be logged.
    std::vector<std::string> log;
    bool pressed = false;
    // The WaitFor result is ignored: on a timeout the partial log is returned, so the comparison
    // in the test shows exactly what did arrive.
    WaitFor([&] {
      while (XPending(display_) > 0) {
        XEvent e;
        XNextEvent(display_, &e);
        const auto at = [](int x, int y) { return " at " + std::to_string(x) + "," + std::to_string(y); };
        switch (e.type) {
          case ButtonPress:
            pressed = true;
            // Root coordinates are logged, so the entries compare directly with the screen pixels
            // the test aimed at.
            log.push_back("press " + std::to_string(e.xbutton.button) + at(e.xbutton.x_root, e.xbutton.y_root));
            break;
          case ButtonRelease:
            log.push_back("release " + std::to_string(e.xbutton.button) + at(e.xbutton.x_root, e.xbutton.y_root));
            break;
          case MotionNotify:
            if (pressed) log.push_back("motion" + at(e.xmotion.x_root, e.xmotion.y_root));
            break;
          case KeyPress:
          case KeyRelease:
            // The state field holds the modifiers as they were before the event, which is why the
            // shift key's own release still reads "shift".
            log.push_back(std::string(e.type == KeyPress ? "key down " : "key up ") + std::to_string(e.xkey.keycode) +
                          ((e.xkey.state & ShiftMask) != 0 ? " shift" : ""));
            break;
          default:
            break;
        }
      }
      return log.size() >= count;
    });
    return log;
  }

  std::unique_ptr<Desktop> desktop_;
  Display* display_ = nullptr;
  ::Window root_ = 0;
  // This is the size the backend reports, not the one the test's connection sees; one test checks
  // that the two agree.
  Size screen_;
  std::vector<::Window> made_;  // the root children made here, destroyed at the end
};

TEST_F(X11DesktopTest, ListsAndDescribesProgramWindows) {
  // A program's window straight on the root, as without a window manager.
  const ::Window plain = MakeWindow(root_, 100, 120, 200, 150);
  // The UTF-8 title differs from the Latin-1 one, so the result shows which property the backend
  // read.
  Name(plain, "twtest", "TilewrightTest", "Tilewright – prüfung", "Tilewright legacy");
  // A client inside a frame, as a reparenting window manager keeps it, with a child of its own.
  const ::Window frame = MakeWindow(root_, 400, 300, 220, 180);
  const ::Window client = MakeWindow(frame, 5, 20, 200, 150);
  Name(client, "framed", "Framed", nullptr, "Fen\xeatre");
  // Only the client carries WM_STATE. Its frame has neither WM_STATE nor a class, and the frame
  // must not be listed.
  SetWmState(client, NormalState);
  const ::Window child = MakeWindow(client, 10, 10, 50, 40);
  // A tooltip over the plain window: override-redirect, so not a program window.
  const ::Window tooltip = MakeWindow(root_, 150, 150, 30, 20, true);
  Name(tooltip, "tip", "Tip", nullptr, "tip");
  // A pop-up with neither WM_STATE nor a class, over the plain window.
  const ::Window popup = MakeWindow(root_, 200, 200, 20, 20);
  Show({plain, frame, client, child});
  // Each window is shown in its own call, which maps it and waits for its Expose, so the tooltip
  // is stacked above the first group and the pop-up above everything.
  Show({tooltip});
  Show({popup});

  const std::vector<WindowId> windows = desktop_->Windows();
  // Windows listed here but not made by this test may follow the first two, so only those two
  // positions are checked.
  ASSERT_GE(windows.size(), 2u);
  EXPECT_EQ(windows[0], client);  // the newest root child is on top; its frame is not listed
  EXPECT_EQ(windows[1], plain);
  for (WindowId w : windows) {
    EXPECT_NE(w, tooltip);
    EXPECT_NE(w, frame);
  }

  EXPECT_EQ(desktop_->ClassName(plain), "twtest.TilewrightTest");
  EXPECT_EQ(desktop_->Title(plain), "Tilewright – prüfung");  // _NET_WM_NAME wins over WM_NAME
  // The Latin-1 byte 0xEA becomes the two UTF-8 bytes C3 AA.
  EXPECT_EQ(desktop_->Title(client), "Fen\xc3\xaatre");       // Latin-1 WM_NAME, as UTF-8
  // Rectangles are inclusive: left 100 plus width 200 gives the last column 299.
  EXPECT_EQ(desktop_->WindowRect(plain), (Rect{100, 120, 299, 269}));
  // The client's position is the frame's plus its offset: 400 + 5 = 405 and 300 + 20 = 320. Its
  // last pixel is 405 + 199 = 604 across and 320 + 149 = 469 down.
  EXPECT_EQ(desktop_->WindowRect(client), (Rect{405, 320, 604, 469}));
  // The child's position is the client's origin plus 10 in each direction: 415, 330. With its 50 x
  // 40 size the last pixel is 464, 369.
  EXPECT_EQ(desktop_->WindowRect(child), (Rect{415, 330, 464, 369}));
  EXPECT_TRUE(desktop_->IsWindow(plain));
  EXPECT_TRUE(desktop_->IsWindow(desktop_->DesktopWindow()));
  EXPECT_TRUE(desktop_->IsVisible(plain));
  EXPECT_FALSE(desktop_->IsMinimised(plain));
  EXPECT_FALSE(desktop_->IsMinimised(client));

  // Top-level program windows report no parent, even the client whose X parent is a frame.
  EXPECT_EQ(desktop_->Parent(plain), 0u);
  EXPECT_EQ(desktop_->Parent(client), 0u);
  EXPECT_EQ(desktop_->Parent(child), client);
  EXPECT_EQ(desktop_->Children(client), std::vector<WindowId>{child});

  EXPECT_EQ(desktop_->WindowFromPoint({101, 121}), plain);
  // (299, 269) is the plain window's last pixel; one column further right lies the bare root.
  EXPECT_EQ(desktop_->WindowFromPoint({299, 269}), plain);
  EXPECT_EQ(desktop_->WindowFromPoint({300, 269}), desktop_->DesktopWindow());
  EXPECT_EQ(desktop_->WindowFromPoint({420, 340}), child);
  // The child ends at column 464, so column 470 hits the client itself.
  EXPECT_EQ(desktop_->WindowFromPoint({470, 340}), client);
  // Whatever is shown over a window covers it there, listed as a program's window or not.
  EXPECT_EQ(desktop_->WindowFromPoint({160, 160}), tooltip);
  EXPECT_EQ(desktop_->WindowFromPoint({210, 210}), popup);
  // The pop-up starts at column 200, so column 199 falls through to the plain window beneath it.
  EXPECT_EQ(desktop_->WindowFromPoint({199, 210}), plain);

  // No window manager is running, so the backend itself must make the change that Foreground reads
  // back.
  ASSERT_TRUE(desktop_->SetForeground(client));
  EXPECT_EQ(desktop_->Foreground(), client);
  ASSERT_TRUE(desktop_->SetForeground(plain));
  EXPECT_EQ(desktop_->Foreground(), plain);

  // Only the property changes; the window stays mapped, so minimisation is read from WM_STATE
  // alone.
  SetWmState(client, IconicState);
  EXPECT_TRUE(desktop_->IsMinimised(client));
  XUnmapWindow(display_, plain);
  XSync(display_, False);
  EXPECT_FALSE(desktop_->IsVisible(plain));
}

TEST_F(X11DesktopTest, TellsPanelsAndTheProgramsOwnWindows) {
  // Each property is set to a single atom, the form window-type lists take with one entry.
  const auto setAtoms = [&](::Window w, const char* property, const char* value) {
    const Atom atom = XInternAtom(display_, value, False);
    XChangeProperty(display_, w, XInternAtom(display_, property, False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&atom), 1);
  };
  const auto setPid = [&](::Window w, long pid) {
    // _NET_WM_PID is a 32-bit CARDINAL, which Xlib takes as a long.
    XChangeProperty(display_, w, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
  };
  const ::Window dock = MakeWindow(root_, 0, 0, 300, 30);
  setAtoms(dock, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DOCK");
  const ::Window background = MakeWindow(root_, 0, 0, 300, 300);
  setAtoms(background, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DESKTOP");
  const ::Window ordinary = MakeWindow(root_, 10, 40, 300, 200);
  setAtoms(ordinary, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL");
  // A process id other than the test's own, so the window counts as foreign.
  setPid(ordinary, static_cast<long>(getpid()) + 1);
  const ::Window mine = MakeWindow(root_, 20, 50, 300, 200);
  setPid(mine, static_cast<long>(getpid()));
  // None of these windows is mapped, so the checks below can depend only on the properties.
  XSync(display_, False);

  EXPECT_TRUE(desktop_->IsDesktopPart(dock));
  EXPECT_TRUE(desktop_->IsDesktopPart(background));
  EXPECT_FALSE(desktop_->IsDesktopPart(ordinary));
  EXPECT_FALSE(desktop_->IsDesktopPart(mine));  // no type at all: an ordinary window
  EXPECT_TRUE(desktop_->IsOwnWindow(mine));
  EXPECT_FALSE(desktop_->IsOwnWindow(ordinary));
  EXPECT_FALSE(desktop_->IsOwnWindow(dock));  // no process id
  EXPECT_FALSE(desktop_->IsOwnWindow(0));
}

TEST_F(X11DesktopTest, CapturesExactPixelsAndBlackOffScreen) {
  const int width = 200;
  const int height = 150;
  const ::Window w = MakeWindow(root_, 100, 120, width, height);
  Name(w, "twtest", "TilewrightTest", nullptr, "capture");
  Show({w});
  const Image pattern = Pattern(width, height);

  // Capture rectangles are inclusive, so 100..299 by 120..269 is exactly the 200 x 150 window.
  EXPECT_TRUE(SamePixels(desktop_->Capture({100, 120, 299, 269}), pattern));
  // A whole-screen capture after a small one (the shared segment grows), then a small one again.
  const Image screen = desktop_->Capture(RectFromExtent(0, 0, screen_.width, screen_.height));
  EXPECT_TRUE(SamePixels(screen.Copy({100, 120, 299, 269}), pattern));
  // An 11 x 6 area offset 50 and 10 from the window's corner must equal the same part of the
  // pattern.
  EXPECT_TRUE(SamePixels(desktop_->Capture({150, 130, 160, 135}), pattern.Copy({50, 10, 60, 15})));

  // Over the bottom-right corner: what lies past the screen is black.
  const int left = screen_.width - 60;
  const int top = screen_.height - 50;
  // With a 1280 x 1024 screen, left is 1220 and top is 974, so only 60 columns and 50 rows of the
  // window remain on screen.
  ASSERT_TRUE(desktop_->SetWindowRect(w, RectFromExtent(left, top, width, height)));
  EXPECT_EQ(desktop_->WindowRect(w), (Rect{left, top, left + width - 1, top + height - 1}));
  // The rows and columns of the 70 x 60 capture that lie past the screen keep a fresh Image's
  // pixels.
  Image expected(70, 60);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 60; ++x) expected.SetPixel(x, y, PatternAt(x, y));
  }
  EXPECT_TRUE(SamePixels(desktop_->Capture({left, top, left + 69, top + 59}), expected));

  // Over the top-left corner: the screen's (0, 0) is the window's (30, 20) and the capture's
  // (10, 10).
  ASSERT_TRUE(desktop_->SetWindowRect(w, RectFromExtent(-30, -20, width, height)));
  expected = Image(90, 70);
  for (int y = 10; y < 70; ++y) {
    // Capture pixel (x, y) is window pixel (x - 10 + 30, y - 10 + 20). For example, capture (10,
    // 10) is window (30, 20), the screen's origin.
    for (int x = 10; x < 90; ++x) expected.SetPixel(x, y, PatternAt(x - 10 + 30, y - 10 + 20));
  }
  EXPECT_TRUE(SamePixels(desktop_->Capture({-10, -10, 79, 59}), expected));

  // This area lies wholly left of the screen, so the capture keeps the size asked for and every
  // pixel matches a fresh 40 x 10 image.
  EXPECT_TRUE(SamePixels(desktop_->Capture({-50, 10, -11, 19}), Image(40, 10)));
  // A right edge left of the left edge yields an empty image, not an error.
  EXPECT_TRUE(desktop_->Capture({10, 10, 9, 20}).Empty());
}

TEST_F(X11DesktopTest, MouseAndKeysArriveInOrder) {
  const ::Window w = MakeWindow(root_, 100, 120, 200, 150);
  Name(w, "twtest", "TilewrightTest", nullptr, "input");
  // This replaces the event mask set at creation, so Exposure is listed again for Show.
  XSelectInput(display_, w, ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                                KeyReleaseMask);
  Show({w});
  ASSERT_TRUE(desktop_->SetForeground(w));

  auto move = [&](int x, int y) {
    // Moves use the same absolute scaling as real input, so a rounding slip in the backend would
    // change the logged coordinates.
    desktop_->SendMouse({MouseInput::Move, Absolute(x, screen_.width), Absolute(y, screen_.height)});
  };
  move(150, 170);
  desktop_->SendMouse({MouseInput::LeftDown});
  // The press travels through the server, so the backend's button state is polled until it
  // appears.
  EXPECT_TRUE(WaitFor([&] { return desktop_->ButtonDown(MouseButton::Left); }));
  EXPECT_FALSE(desktop_->ButtonDown(MouseButton::Right));
  move(160, 175);
  move(240, 230);
  desktop_->SendMouse({MouseInput::LeftUp});
  // According to the expected log, the first key must arrive as the left shift key and 'A' as the
  // a key with shift held.
  desktop_->SendKey({0x10, false});
  desktop_->SendKey({'A', false});
  desktop_->SendKey({'A', true});
  desktop_->SendKey({0x10, true});
  desktop_->SendKey({0xFFFF, false});  // no such key: nothing is sent

  const std::string shift = std::to_string(XKeysymToKeycode(display_, XK_Shift_L));
  const std::string a = std::to_string(XKeysymToKeycode(display_, XK_a));
  const std::vector<std::string> expected = {
      "press 1 at 150,170", "motion at 160,175", "motion at 240,230", "release 1 at 240,230",
      "key down " + shift,  "key down " + a + " shift", "key up " + a + " shift", "key up " + shift + " shift",
  };
  // This connection receives the events because it selected them on the window under the pointer
  // and the focused window.
  EXPECT_EQ(ReadInput(expected.size()), expected);
  EXPECT_FALSE(desktop_->ButtonDown(MouseButton::Left));
}

TEST_F(X11DesktopTest, AbsoluteMovesLandOnTheExactPixel) {
  const Point before = desktop_->CursorPos();
  // The points cover both screen edges and a few interior pixels. At width 1280, pixel 640 is sent
  // as 65535 / 1279 * 640, truncated to 32793, and must map back to 640.
  for (int x : {0, 1, 2, 639, 640, screen_.width - 2, screen_.width - 1}) {
    for (int y : {0, 1, 511, screen_.height - 2, screen_.height - 1}) {
      desktop_->SendMouse({MouseInput::Move, Absolute(x, screen_.width), Absolute(y, screen_.height)});
      ASSERT_TRUE(WaitFor([&] { return desktop_->CursorPos() == Point{x, y}; }))
          << "aimed at " << x << "," << y << ", landed on " << desktop_->CursorPos().x << ","
          << desktop_->CursorPos().y;
    }
  }
  // The pointer is put back where it was before the test.
  desktop_->SendMouse({MouseInput::Move, Absolute(before.x, screen_.width), Absolute(before.y, screen_.height)});
  EXPECT_TRUE(WaitFor([&] { return desktop_->CursorPos() == before; }));

  EXPECT_EQ(desktop_->ScreenSize(),
            (Size{DisplayWidth(display_, DefaultScreen(display_)), DisplayHeight(display_, DefaultScreen(display_))}));

  // A left-handed pointer: physical button 1 gives logical button 3.
  unsigned char map[256];
  // The return value is the number of physical buttons; only that many entries of the map are
  // meaningful.
  const int buttons = XGetPointerMapping(display_, map, sizeof map);
  ASSERT_GE(buttons, 3);
  EXPECT_FALSE(desktop_->ButtonsSwapped());
  unsigned char swapped[256];
  std::memcpy(swapped, map, sizeof map);
  // Entries 0 and 2 hold the logical buttons for physical buttons 1 and 3.
  std::swap(swapped[0], swapped[2]);
  // MappingSuccess confirms the server applied the change. If a button were held, the server would
  // answer MappingBusy and leave the map unchanged.
  ASSERT_EQ(XSetPointerMapping(display_, swapped, buttons), MappingSuccess);
  EXPECT_TRUE(desktop_->ButtonsSwapped());
  // The original map is restored, since the pointer map belongs to the server and outlives this
  // test.
  ASSERT_EQ(XSetPointerMapping(display_, map, buttons), MappingSuccess);
}

TEST_F(X11DesktopTest, VanishedWindowGivesNothingAndOtherDisplaysKeepTheirHandler) {
  const ::Window w = MakeWindow(root_, 100, 120, 200, 150);
  Name(w, "twtest", "TilewrightTest", "gone soon", nullptr);
  const ::Window child = MakeWindow(w, 10, 10, 20, 20);
  Show({w, child});
  ASSERT_TRUE(desktop_->IsWindow(w));
  XDestroyWindow(display_, w);
  XSync(display_, False);
  // The child was destroyed together with w, and nothing is left for TearDown to destroy.
  made_.clear();

  // A handler installed after the backend's: it must hear of this connection's errors only.
  g_otherDisplayErrors = 0;
  // The returned handler is kept so that it can be put back once the check is done.
  const XErrorHandler before = XSetErrorHandler(CountOtherDisplayError);
  // Each call below on a destroyed id must return its empty result without an X error reaching the
  // installed handler.
  for (WindowId gone : {WindowId{w}, WindowId{child}}) {
    EXPECT_FALSE(desktop_->IsWindow(gone));
    EXPECT_FALSE(desktop_->IsVisible(gone));
    EXPECT_FALSE(desktop_->IsMinimised(gone));
    EXPECT_EQ(desktop_->ClassName(gone), "");
    EXPECT_EQ(desktop_->Title(gone), "");
    EXPECT_EQ(desktop_->WindowRect(gone), Rect{});
    EXPECT_EQ(desktop_->Parent(gone), 0u);
    EXPECT_TRUE(desktop_->Children(gone).empty());
    EXPECT_FALSE(desktop_->SetForeground(gone));
    EXPECT_FALSE(desktop_->SetWindowRect(gone, {0, 0, 9, 9}));
  }
  EXPECT_FALSE(desktop_->IsWindow(0));
  // X resource ids fit in 32 bits, so no window can have this id.
  EXPECT_FALSE(desktop_->IsWindow(WindowId{1} << 40));
  for (WindowId listed : desktop_->Windows()) EXPECT_NE(listed, w);
  EXPECT_EQ(g_otherDisplayErrors, 0);

  // The test's own connection makes one request on the destroyed window; XSync makes its error
  // arrive before the count is read.
  XMapWindow(display_, w);
  XSync(display_, False);
  EXPECT_EQ(g_otherDisplayErrors, 1);
  XSetErrorHandler(before);

  // The connection still works after its errors.
  EXPECT_EQ(desktop_->Capture({0, 0, 9, 9}).Width(), 10);
}

// No server is expected on this display, and the backend must say which display it failed to open.
TEST(X11DesktopOpen, UnknownDisplayFailsWithReason) {
  std::string error;
  EXPECT_EQ(OpenX11Desktop(":4095", &error), nullptr);
  // The display name appears quoted and exactly as given.
  EXPECT_EQ(error, "X11: cannot open display \":4095\"");
}

}  // namespace
}  // namespace tw
