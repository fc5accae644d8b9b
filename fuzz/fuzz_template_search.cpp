// The template search and the readers behind it, on a fuzzed picture.
//
// Input: a 19-byte header, then the pixels (red, green, blue) of a patch, repeated when short:
//   0      scene: 0 a black 848 x 600 game window, 1 to 7 the recorded screens board-player and
//          screen-1 to screen-6 of tests/data/screens
//   1, 2   patch width 1 + b % 128, height 1 + b % 64
//   3..6   the patch's place in the game window: x (little-endian) % 848, y % 600
//   7..10  a pattern cut from the patch: left b % width, top b % height, then width and height
//          1 + b % what remains
//   11     the channel tolerance; 12 the allowance of bad pixels (255 takes the search's plain
//          path, the others its sixteen-at-once path); 13 a byte that every pattern byte is
//          XORed with (0 leaves it a true piece of the patch)
//   14     bits 0..2: the game-area searches made (1 + b % 7); bits 3..6: the button detected
//          and pressed (the order of GameButton; 10 and above none); bit 7: the colour row
//          search runs from the bottom
//   15..18 the colour row search's area: left, top, right, bottom as signed offsets from the
//          patch's top-left corner
//
// The patch alone feeds the matching primitives, each checked against a plain reference of its
// documented rule. Painted onto the scene, it feeds GameScreen: the game-area search on each of
// its steps and, where an area is found, the board and rack readers, one button's detector with
// its click, and the turn test.

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/button_press.h"
#include "base/ascii.h"
#include "capture/game_screen.h"
#include "fuzz_support.h"
#include "platform/recorded/recorded_desktop.h"
#include "recognition/matching.h"

using namespace tw;

namespace {

constexpr std::size_t kHeaderSize = 19;
constexpr int kWindowWidth = kGamePageSize.width;
constexpr int kWindowHeight = kGamePageSize.height;
constexpr WindowId kGameWindow = 2097154;

const TemplateLibrary& Templates() {
  static const TemplateLibrary templates(TW_SOURCE_DIR "/resources/templates");
  return templates;
}

std::unique_ptr<RecordedDesktop> BlankScene() {
  auto desktop = std::make_unique<RecordedDesktop>();
  desktop->SetScreen(Image(kWindowWidth, kWindowHeight));
  RecordedWindow window;
  window.id = kGameWindow;
  window.className = "practice.Chromium";
  window.title = "Practice";
  window.rect = RectFromExtent(0, 0, kWindowWidth, kWindowHeight);
  desktop->AddWindow(window);
  desktop->SetForegroundWindow(kGameWindow);
  return desktop;
}

constexpr const char* kSceneNames[] = {nullptr,    "board-player", "screen-1", "screen-2",
                                       "screen-3", "screen-4",     "screen-5", "screen-6"};
constexpr std::size_t kSceneCount = std::size(kSceneNames);

// A scene: its desktop, whose own screen is a single pixel so that a run's copy of it costs
// nothing, and the game window's picture, which each run copies once to paint its patch on.
struct Scene {
  std::unique_ptr<RecordedDesktop> desktop;
  Image picture;
};

// Each scene is loaded on first use and kept.
const Scene& SceneAt(std::size_t index) {
  static std::array<Scene, kSceneCount> scenes;
  Scene& scene = scenes[index];
  if (scene.desktop) return scene;
  if (!kSceneNames[index]) {
    scene.desktop = BlankScene();
  } else {
    std::string error;
    scene.desktop =
        RecordedDesktop::Load(std::string(TW_SOURCE_DIR "/tests/data/screens/") + kSceneNames[index] + ".json", &error);
    if (!scene.desktop) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
  }
  const Rect page = RectFromExtent(0, 0, kWindowWidth, kWindowHeight);
  TW_FUZZ_CHECK(scene.desktop->WindowRect(kGameWindow) == page);
  // Only the game window is ever captured: the rest of the screen would only be copied on every
  // run.
  scene.picture = scene.desktop->Screen().Copy(page);
  scene.desktop->SetScreen(Image(1, 1));
  return scene;
}

// The documented rule of SearchTemplate, candidate by candidate.
std::optional<Point> ReferenceSearch(const Image& picture, const Image& pattern, int tolerance, int allowance) {
  for (int y = 0; y + pattern.Height() <= picture.Height(); ++y) {
    for (int x = 0; x + pattern.Width() <= picture.Width(); ++x) {
      int bad = 0;
      for (int j = 0; j < pattern.Height(); ++j)
        for (int i = 0; i < pattern.Width(); ++i)
          bad += !ColourMatches(picture.Pixel(x + i, y + j), pattern.Pixel(i, j), tolerance);
      if (bad <= allowance) return Point{x, y};
    }
  }
  return std::nullopt;
}

// The documented rule of FindColourRow.
bool ReferenceColourRow(const Image& picture, Colour colour, int tolerance, const Rect& area, bool fromBottom,
                        Point& out) {
  const int left = std::max(area.left, 0);
  const int top = std::max(area.top, 0);
  if (left >= picture.Width() || top >= picture.Height()) return false;
  const int right = std::min(area.right, picture.Width() - 1);
  const int bottom = std::min(area.bottom, picture.Height() - 1);
  out = {-1, -1};
  for (int k = 0; k <= bottom - top; ++k) {
    const int y = fromBottom ? bottom - k : top + k;
    for (int x = left; x <= right; ++x) {
      if (ColourMatches(picture.Pixel(x, y), colour, tolerance)) {
        out = {x, y};
        return true;
      }
    }
  }
  return false;
}

void CheckPrimitives(const Image& patch, const Image& pattern, int tolerance, int allowance, bool exactPiece,
                     Point piece, const Rect& rowArea, bool fromBottom) {
  const std::optional<Point> hit = SearchTemplate(patch, pattern, tolerance, allowance);
  TW_FUZZ_CHECK(hit == ReferenceSearch(patch, pattern, tolerance, allowance));
  // A true piece of the picture is found where it was cut or earlier in reading order.
  if (exactPiece) TW_FUZZ_CHECK(hit && (hit->y < piece.y || (hit->y == piece.y && hit->x <= piece.x)));

  const Colour colour = pattern.Pixel(0, 0);
  const Colour other = colour ^ 0xffffff;
  const int count = CountColour(patch, colour, tolerance);
  Image reduced;
  TW_FUZZ_CHECK(ReduceToTwoColours(patch, colour, other, tolerance, reduced) == (count > 0));
  TW_FUZZ_CHECK(reduced.Width() == patch.Width() && reduced.Height() == patch.Height());
  TW_FUZZ_CHECK(CountColour(reduced, colour, 0) == count);
  TW_FUZZ_CHECK(CountColour(reduced, other, 0) == patch.Width() * patch.Height() - count);

  Point found{-7, -7};
  Point expected{-7, -7};
  TW_FUZZ_CHECK(FindColourRow(patch, colour, tolerance, rowArea, fromBottom, found) ==
                ReferenceColourRow(patch, colour, tolerance, rowArea, fromBottom, expected));
  TW_FUZZ_CHECK(found == expected);
}

constexpr GameButton kButtons[] = {GameButton::Classic, GameButton::Continue, GameButton::Next, GameButton::StillHere,
                                   GameButton::Rematch, GameButton::Collect, GameButton::Close, GameButton::Play,
                                   GameButton::Recall, GameButton::List};

// One button a run: a detector that misses searches its whole region, some of them with
// allowances that take the search's plain path, and all ten would make every run slow.
void RunGameScreen(RecordedDesktop& desktop, int searches, std::optional<GameButton> button) {
  uint32_t draws = 0;
  GameScreen game(desktop, Templates(), BuiltInGlyphTable());
  SimulatedMouse mouse(desktop, [&draws] { return (draws++ * 2654435761u) >> 1; });
  for (int i = 0; i < searches; ++i) game.FindGameArea();
  if (!game.HasGameArea()) return;

  BoardGrid board{};
  game.Readers().ReadBoard(board);
  for (const int32_t cell : board)
    TW_FUZZ_CHECK(cell == kEmptyCell || cell == '-' || IsAsciiLetter(static_cast<char>(cell)));
  for (const char c : game.Readers().ReadRackLetters()) TW_FUZZ_CHECK(IsAsciiLower(c) || c == '?');
  const std::string slots = game.Readers().ReadRackSlots();
  TW_FUZZ_CHECK(slots.size() == 7);
  game.Readers().FindRackBlank();
  game.Readers().FindRackLetter('e');
  if (button) PressButton(game, mouse, *button);
  game.Controls().SaveAnchor();
  game.Controls().TurnTest();
  game.Controls().TurnTest();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < kHeaderSize) return 0;
  const uint8_t* h = data;
  const int width = 1 + h[1] % 128;
  const int height = 1 + h[2] % 64;
  const int atX = (h[3] | h[4] << 8) % kWindowWidth;
  const int atY = (h[5] | h[6] << 8) % kWindowHeight;
  const int pieceLeft = h[7] % width;
  const int pieceTop = h[8] % height;
  const int pieceWidth = 1 + h[9] % (width - pieceLeft);
  const int pieceHeight = 1 + h[10] % (height - pieceTop);
  const int tolerance = h[11];
  const int allowance = h[12];
  const uint8_t mask = h[13];
  const int searches = 1 + (h[14] & 7) % 7;
  const std::size_t buttonIndex = (h[14] >> 3) & 15;
  const std::optional<GameButton> button =
      buttonIndex < std::size(kButtons) ? std::optional(kButtons[buttonIndex]) : std::nullopt;
  const bool fromBottom = (h[14] & 0x80) != 0;
  const auto offset = [](uint8_t b) { return static_cast<int>(static_cast<int8_t>(b)); };
  const Rect rowArea{offset(h[15]), offset(h[16]), offset(h[17]), offset(h[18])};

  const uint8_t* pixels = data + kHeaderSize;
  const std::size_t count = size - kHeaderSize;
  if (count < 3) return 0;
  Image patch(width, height);
  std::size_t next = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t r = pixels[next++ % count];
      const uint8_t g = pixels[next++ % count];
      const uint8_t b = pixels[next++ % count];
      patch.SetPixel(x, y, Rgb(r, g, b));
    }
  }
  Image pattern = patch.Copy(RectFromExtent(pieceLeft, pieceTop, pieceWidth, pieceHeight));
  for (int y = 0; y < pattern.Height(); ++y)
    for (int x = 0; x < 3 * pattern.Width(); ++x) pattern.Row(y)[x] ^= mask;

  CheckPrimitives(patch, pattern, tolerance, allowance, mask == 0, {pieceLeft, pieceTop}, rowArea, fromBottom);

  const Scene& scene = SceneAt(h[0] % kSceneCount);
  RecordedDesktop desktop = *scene.desktop;
  Image screen = scene.picture;
  for (int y = 0; y < height && atY + y < kWindowHeight; ++y)
    for (int x = 0; x < width && atX + x < kWindowWidth; ++x) screen.SetPixel(atX + x, atY + y, patch.Pixel(x, y));
  desktop.SetScreen(std::move(screen));
  RunGameScreen(desktop, searches, button);
  return 0;
}
