// tw_check_practice: looks at a screenshot of the practice page the way the assistant will,
// and says whether it would find what it must, where it must.
//
//   tw_check_practice --templates DIR [--jobs N] [--verbose] [--pictures-on-stdin]
//                     {--kind K [options] SHOT.png}...
//
// Each group of options applies to the picture named after it, so one run checks many
// pictures, on N threads (default 1); the report comes out in the order of the pictures, and
// --verbose puts the checks that hold in it too. With --pictures-on-stdin a picture is read
// only when a line of the standard input names it (as take_shots.mjs prints each picture it has
// written), so the checks run while the screenshots are being taken. The options of a picture:
//     --gem ID          (kind 6) the gem the shot shows
//     --wide            (kind 6) the shot shows the wide "Collect all" bar
//     --board ROWS      (kind 7) the position: 15 rows joined by "/", "." empty, "a".."z" a
//                       tile, "A".."Z" a blank
//     --rack SLOTS      (kind 7) 7 characters: "a".."z" a tile, "?" a blank, "." empty; without
//                       it the rack is not checked
//     --turn WHO        (kind 7) "player" or "opponent": whose turn the markers must show
//     --notice 0|1      (kind 7) whether the notice's Close button shows
//     --play 0|1        (kind 7) whether the Play button is lit (a valid move lies on the board)
//     --frame DX,DY     also check the shot framed as a browser would show it: DX pixels of
//                       window border left, right and below, DY above (repeatable)
//     --margins         print, for each template, how near the best wrong place comes
//
// It runs the game-area search at every search step (1 to 6, and 7 around the last hit of
// every screen), the home-icon test, the screen's button detectors with their click points,
// and on the board screen the turn test, the ink tests of every cell and the rack readings,
// all through the assistant's own matching and glyph-cutting code (strict and tolerant template
// search, channel tolerances, both corners included). Exit status 0 when everything holds.

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/ascii.h"
#include "layout.h"
#include "platform/image.h"
#include "platform/recorded/recorded_desktop.h"
#include "recognition/game_layout.h"
#include "recognition/matching.h"
#include "recognition/text_recog.h"

namespace {

using tw::Point;
using tw::Rect;

struct Rgb {
  int r, g, b;
};

// A picture of the page; every search and count below runs the assistant's own matching code
// over it.
struct Picture {
  tw::Image image;
  int W() const { return image.Width(); }
  int H() const { return image.Height(); }
};

tw::Colour ToColour(Rgb c) {
  return tw::RGB(static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b));
}

// Set before any check runs, read only after.
bool verbose = false;
std::map<int, Picture> g_templates;

// What one framing of one picture reports: checks run in parallel, so each writes here and the
// report is printed in the pictures' order.
struct Log {
  std::string text;
  int failures = 0;

  void Check(bool ok, const std::string& what) {
    if (!ok) ++failures;
    if (!ok || verbose) Line(std::string(ok ? "ok    " : "FAIL  ") + what);
  }
  void Line(const std::string& line) { text += line + "\n"; }
};

std::string Str(const char* fmt, auto... args) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, fmt, args...);
  return buffer;
}

const Picture& Template(int id) {
  const auto it = g_templates.find(id);
  if (it == g_templates.end()) {
    std::fprintf(stderr, "tw_check_practice: no template %d\n", id);
    std::exit(2);
  }
  return it->second;
}

int CountColour(const Picture& pic, Rgb colour, const Rect& r, int t) {
  return tw::CountColour(pic.image.Copy(r), ToColour(colour), t);
}

// Bad pixels of the template at (x, y) of the picture (for the margins report only).
int BadPixels(const Picture& pic, const Picture& tpl, int x, int y, int tolerance, int limit) {
  int bad = 0;
  for (int j = 0; j < tpl.H(); ++j)
    for (int i = 0; i < tpl.W(); ++i) {
      const bool inside = x + i >= 0 && y + j >= 0 && x + i < pic.W() && y + j < pic.H();
      const tw::Colour p = inside ? pic.image.Pixel(x + i, y + j) : tw::RGB(0, 0, 0);
      if (!tw::ColourMatches(p, tpl.image.Pixel(i, j), tolerance) && ++bad > limit) return bad;
    }
  return bad;
}

// Answers of template searches already made. The pictures share most of their pixels (a hover
// look changes one button, a gem changes the gem), so the same pixels are searched for the same
// template many times; a search's answer depends on nothing but those pixels, the template, the
// tolerance and the allowance, so it is kept and given again. A kept region holds its pixels,
// so only equal pixels share an answer, never pixels that merely hash alike.
class SearchMemo {
 public:
  std::optional<Point> Search(tw::Image region, int id, int tolerance, int allowance) {
    const Picture& tpl = Template(id);
    if (region.Empty()) return tw::SearchTemplate(region, tpl.image, tolerance, allowance);
    const std::string_view bytes(reinterpret_cast<const char*>(region.Row(0)),
                                 static_cast<size_t>(region.Width()) * region.Height() * 3);
    const size_t hash = std::hash<std::string_view>{}(bytes) ^ static_cast<size_t>(region.Width());
    {
      const std::lock_guard lock(mutex_);
      if (const Kept* kept = Lookup(hash, region))
        for (const Answer& a : kept->answers)
          if (a.id == id && a.tolerance == tolerance && a.allowance == allowance) return a.hit;
    }
    const std::optional<Point> hit = tw::SearchTemplate(region, tpl.image, tolerance, allowance);
    const std::lock_guard lock(mutex_);
    Kept* kept = Lookup(hash, region);
    if (!kept) kept = &regions_.emplace(hash, Kept{std::move(region), {}})->second;
    kept->answers.push_back({id, tolerance, allowance, hit});
    return hit;
  }

 private:
  struct Answer {
    int id, tolerance, allowance;
    std::optional<Point> hit;
  };
  struct Kept {
    tw::Image pixels;
    std::vector<Answer> answers;
  };

  Kept* Lookup(size_t hash, const tw::Image& region) {
    const auto [first, last] = regions_.equal_range(hash);
    for (auto it = first; it != last; ++it)
      if (it->second.pixels == region) return &it->second;
    return nullptr;
  }

  std::mutex mutex_;
  std::unordered_multimap<size_t, Kept> regions_;
};

SearchMemo g_searches;

// The template search: the hit is the template's centre. pct < 0 is the strict search.
std::optional<Point> Find(const Picture& pic, int id, const Rect& r, int tolerance, double pct) {
  const Picture& tpl = Template(id);
  const int allowance = pct < 0 ? 0 : tw::TemplateAllowance(tpl.W(), tpl.H(), static_cast<int>(pct));
  const auto hit = g_searches.Search(pic.image.Copy(r), id, tolerance, allowance);
  if (!hit) return std::nullopt;
  return tw::RectFromExtent(r.left + hit->x, r.top + hit->y, tpl.W(), tpl.H()).Centre();
}

// ---- The game-area search ------------------------------------------------------------------

struct Row {
  int id;
  int step;
  int tolerance;  // set before this row, -1 for unchanged
  double pct;
  int kind;
  int ax, ay;  // anchor offset
};
constexpr Row kRows[] = {
    {227, 1, 35, 10, 1, 0, 0},  {223, 3, -1, 10, 2, 0, 0},  {224, 3, -1, 10, 2, 0, 0},
    {220, 1, -1, 10, 3, 0, 0},  {985, 2, -1, 15, 4, 0, 0},  {215, 4, 55, 10, 5, 0, 0},
    {228, 1, 25, 5, 7, 670, 582}, {157, 2, 60, 15, 7, 146, 397}, {989, 2, 70, 10, 6, 0, 0},
    {990, 2, -1, 15, 6, 0, 0},  {982, 2, -1, 10, 6, 0, 0},  {983, 2, -1, 10, 6, 0, 0},
};

struct Hit {
  int kind = 0, id = 0;
  Point at, anchor;
};

Rect StepRect(int step, int w, int h, Point last) {
  switch (step) {
    case 1: return {0, 0, w / 2, h / 2};
    case 2: return {w / 2, 0, w, h / 2};
    case 3: return {0, h / 2, w / 2, h};
    case 4: return {w / 2, h / 2, w, h};
    case 5: return {w / 2 - 30, 0, w / 2 + 30, h};
    case 6: return {0, h / 2 - 30, w, h / 2 + 30};
    default: return {last.x - 25, last.y - 25, last.x + 25, last.y + 25};
  }
}

std::optional<Hit> AreaSearch(const Picture& pic, int step, Point last) {
  const Rect r = StepRect(step, pic.W(), pic.H(), last);
  int tolerance = 35;
  for (const Row& row : kRows) {
    if (row.tolerance >= 0) tolerance = row.tolerance;
    if (row.step != step && step != 7) continue;
    const auto p = Find(pic, row.id, r, tolerance, row.pct);
    if (!p) continue;
    if (row.id == 227 && CountColour(pic, {54, 54, 54}, {p->x + 64, p->y + 39, p->x + 147, p->y + 100}, 50) < 1) continue;
    if (row.id == 985 && CountColour(pic, {91, 160, 253}, {p->x - 29, p->y - 42, p->x + 29, p->y + 19}, 35) != 0) continue;
    return Hit{row.kind, row.id, *p, {p->x + row.ax, p->y + row.ay}};
  }
  return std::nullopt;
}

bool HomeIcon(const Picture& pic) {
  return Find(pic, 988, {pic.W() - 60, 70, pic.W(), 375}, 45, 15).has_value();
}

// ---- What each screen must give ------------------------------------------------------------

struct Expect {
  int kind;
  Point anchor;         // in page pixels
  std::vector<Point> lastHits;  // where a search that found this screen last hit (page pixels)
};

Expect ExpectFor(int kind, int gem) {
  switch (kind) {
    case 1: return {1, gp::kT227.Centre(), {gp::kT227.Centre()}};
    case 2: return {2, gp::kT223.Centre(), {gp::kT223.Centre()}};
    case 3: return {3, gp::kT220.Centre(), {gp::kT220.Centre()}};
    case 4: return {4, gp::kT985.Centre(), {gp::kT985.Centre()}};
    case 5: return {5, gp::kT215.Centre(), {gp::kT215.Centre()}};
    case 6: {
      const int size = Template(gem).W();
      const Point c{gp::kGemX + size / 2, gp::kGemY + size / 2};
      return {6, c, {c}};
    }
    default: return {7, {gp::kAX, gp::kAY}, {gp::kT228.Centre(), gp::kT157.Centre()}};
  }
}

// Every place the assistant's search can have hit last, on any screen (page pixels), each once:
// gems of the same size share their anchor.
std::vector<Point> AllLastHits() {
  std::vector<Point> hits;
  auto add = [&](Point p) {
    if (std::find(hits.begin(), hits.end(), p) == hits.end()) hits.push_back(p);
  };
  for (int kind = 1; kind <= 7; ++kind)
    for (const Point& p : ExpectFor(kind, 989).lastHits) add(p);
  for (int gem : {990, 982, 983}) add(ExpectFor(6, gem).anchor);
  return hits;
}

// A detector: its region, tolerance, templates and allowance, and the button it must hit.
struct Detector {
  const char* name;
  Rect region;
  int tolerance;
  std::vector<int> ids;
  double pct;  // < 0: strict
  Rect button;
  bool slide;  // press and slide (else tap)
  std::optional<Rect> extra = {};  // kind 6: 981's own rectangle
};

Rect Off(Point a, int l, int t, int r, int b) { return {a.x + l, a.y + t, a.x + r, a.y + b}; }

std::vector<Detector> DetectorsFor(int kind, Point A, bool wide) {
  switch (kind) {
    case 1: return {{"kind-1 button (Classic)", Off(A, 270, 152, 349, 191), 45, {169, 170}, -1, gp::kButton1, true}};
    case 2: return {{"kind-2 button (continue)", Off(A, 0, -116, 40, -75), 45, {167, 168}, 10, gp::kButton2, true}};
    case 3: return {{"kind-3 button (Next)", Off(A, 287, 436, 421, 483), 55, {221, 222}, 20, gp::kButton3, false}};
    case 4: return {{"kind-4 button (I'm still here)", Off(A, -339, 464, 26, 540), 55, {987, 986}, 20, gp::kButton4, false}};
    case 5: return {{"kind-5 button (Rematch)", Off(A, -301, 41, -190, 80), 55, {216, 217}, 10, gp::kButton5, true}};
    case 6: {
      Detector d{"kind-6 button (Collect)", Off(A, -501, 76, -106, 186), 55, {991, 992}, 15,
                 wide ? gp::kButton6Wide : gp::kButton6, false};
      d.extra = Off(A, -560, 74, -68, 181);
      return {d};
    }
    default: return {};
  }
}


// Runs a detector; checks that the click it would make lands on the button.
std::optional<Point> RunDetector(Log& log, const Picture& pic, const Detector& d, Point offset, bool mustFind,
                                 const std::string& where) {
  std::optional<Point> hit;
  for (int id : d.ids)
    if ((hit = Find(pic, id, d.region, d.tolerance, d.pct))) break;
  if (!hit && d.extra) hit = Find(pic, 981, *d.extra, d.tolerance, d.pct);
  if (!mustFind) {
    log.Check(!hit, Str("%s: %s is not found", where.c_str(), d.name));
    return hit;
  }
  log.Check(hit.has_value(), Str("%s: %s found", where.c_str(), d.name));
  if (!hit) return hit;
  const Rect b = d.button.Translated(offset.x, offset.y);
  // A tap lands within 3 pixels of the hit; a press and slide starts on the hit and ends 15
  // pixels right of it, which the page takes as a click while it ends near the button.
  const bool onButton = b.Contains({hit->x - 3, hit->y - 3}) && b.Contains({hit->x + 3, hit->y + 3}) &&
                        (!d.slide || hit->x + 15 <= b.right + 24);
  log.Check(onButton, Str("%s: %s clicks at (%d, %d), on the button (%d..%d, %d..%d)", where.c_str(), d.name, hit->x, hit->y,
                       b.left, b.right, b.top, b.bottom));
  return hit;
}

// ---- Reading the board and the rack ---------------------------------------------------------

// The assistant's glyph reader over the picture, as it reads the game window.
struct Reader {
  explicit Reader(const Picture& pic) { matcher.SetAreaCapture(pic.image); }

  // The glyphs the reader cuts in the rectangle: boxes in picture pixels, the empty column on
  // each side included.
  std::vector<tw::TextRecog::Glyph> Glyphs(const Rect& r, Rgb ink, int t) const {
    return text.CutGlyphs(
        {.area = r, .ink = ToColour(ink), .background = tw::RGB(255, 255, 255), .tolerance = t, .step = 1, .trim = true});
  }

  tw::RecordedDesktop desktop;
  tw::TemplateLibrary none{std::filesystem::path()};
  tw::ImageMatcher matcher{desktop, none};
  tw::TextRecog text{matcher};
};

void CheckBoard(Log& log, const Picture& pic, const Reader& reader, Point A, const std::string& rows, const std::string& where) {
  int empty = 0, tiles = 0, worstDark = 0, worstBrown = 0;
  int minW = 99, maxW = 0, minH = 99, maxH = 0;
  for (int r = 0; r < 15; ++r) {
    for (int c = 0; c < 15; ++c) {
      const char want = rows.size() == 15 * 16 - 1 ? rows[r * 16 + c] : '.';
      const Rect cell = tw::BoardCellRegion(A, r, c);
      const int brown = CountColour(pic, {155, 52, 0}, cell, 15);
      const int dark = CountColour(pic, {36, 34, 32}, cell, 35);
      const char got = brown >= 10 ? 'B' : dark >= 5 ? 'L' : '.';
      const char expected = tw::IsAsciiUpper(want) ? 'B' : tw::IsAsciiLower(want) ? 'L' : '.';
      if (expected == '.') {
        ++empty;
        worstDark = std::max(worstDark, dark);
        worstBrown = std::max(worstBrown, brown);
        if (dark || brown) log.Check(false, Str("%s: empty cell (%d, %d) holds %d pixels of dark ink and %d of blank ink", where.c_str(), r, c, dark, brown));
        continue;
      }
      ++tiles;
      log.Check(got == expected, Str("%s: cell (%d, %d) reads as %s (dark %d, blank ink %d), must be %s", where.c_str(), r, c,
                                  got == 'B' ? "a blank" : got == 'L' ? "a tile" : "empty", dark, brown,
                                  expected == 'B' ? "a blank" : "a tile"));
      const auto glyphs = got == 'B' ? reader.Glyphs(cell, {155, 52, 0}, 15) : reader.Glyphs(cell, {36, 34, 32}, 55);
      log.Check(glyphs.size() == 1, Str("%s: cell (%d, %d) cuts into %zu glyphs, must be 1", where.c_str(), r, c, glyphs.size()));
      if (!glyphs.empty()) {
        const int w = glyphs[0].box.Width(), h = glyphs[0].box.Height();
        minW = std::min(minW, w), maxW = std::max(maxW, w), minH = std::min(minH, h), maxH = std::max(maxH, h);
      }
    }
  }
  log.Check(true, Str("%s: %d empty cells without a pixel of either ink; %d tiles", where.c_str(), empty, tiles));
  if (tiles) log.Line(Str("info  %s: board glyphs %d..%d wide (margins included), %d..%d rows", where.c_str(), minW, maxW, minH, maxH));
}

void CheckRack(Log& log, const Picture& pic, const Reader& reader, Point A, const std::string& slotText, const std::string& where) {
  int letters = 0;
  for (int k = 0; k < 7; ++k) {
    const Rect slot = tw::RackSlotRegion(A, k);
    const int face = CountColour(pic, {251, 207, 152}, slot, 30);
    const int dark = CountColour(pic, {36, 33, 32}, slot, 30);
    const bool blank = face > 49 && dark == 0;
    const char want = k < static_cast<int>(slotText.size()) ? slotText[k] : '.';
    letters += tw::IsAsciiLower(want);
    log.Check(blank == (want == '?'), Str("%s: rack slot %d %s the blank test (face %d, dark %d), holds '%c'", where.c_str(), k,
                                       blank ? "passes" : "fails", face, dark, want));
  }
  const auto glyphs = reader.Glyphs(tw::RackRegion(A), {36, 33, 32}, 30);
  log.Check(static_cast<int>(glyphs.size()) == letters,
         Str("%s: the rack cuts into %zu glyphs for %d letter tiles", where.c_str(), glyphs.size(), letters));
  int minW = 99, maxW = 0, minH = 99, maxH = 0;
  size_t g = 0;
  for (int k = 0; k < 7 && g < glyphs.size(); ++k) {
    if (!(k < static_cast<int>(slotText.size()) && tw::IsAsciiLower(slotText[k]))) continue;
    const tw::TextRecog::Glyph& glyph = glyphs[g++];
    const Rect tile = gp::RackTile(k).Translated(A.x - gp::kAX, A.y - gp::kAY);
    // The box has an empty column on each side of the ink.
    const int left = glyph.box.left + 1, right = glyph.box.right - 1;
    log.Check(left >= tile.left && right <= tile.right, Str("%s: rack glyph %zu lies on tile %d", where.c_str(), g - 1, k));
    const int w = glyph.box.Width(), h = glyph.box.Height();
    minW = std::min(minW, w), maxW = std::max(maxW, w), minH = std::min(minH, h), maxH = std::max(maxH, h);
  }
  if (letters) log.Line(Str("info  %s: rack glyphs %d..%d wide (margins included), %d..%d rows", where.c_str(), minW, maxW, minH, maxH));
}

// ---- One framing of the shot ----------------------------------------------------------------

struct Options {
  int kind = 0, gem = 989;
  bool wide = false, margins = false;
  std::string board, rack;
  std::string turn = "player";
  int notice = -1, play = -1;
  std::vector<Point> frames;
};

Picture Framed(const Picture& shot, Point frame) {
  if (frame.x == 0 && frame.y == 0) return shot;
  // A dark window frame and title bar around the page.
  Picture window{tw::Image(shot.W() + 2 * frame.x, shot.H() + frame.y + frame.x, tw::RGB(60, 63, 70))};
  for (int y = 0; y < shot.H(); ++y)
    for (int x = 0; x < shot.W(); ++x) window.image.SetPixel(x + frame.x, y + frame.y, shot.image.Pixel(x, y));
  return window;
}

void CheckFraming(Log& log, const Picture& shot, const Options& o, Point frame) {
  const Picture pic = Framed(shot, frame);
  const std::string where = Str("kind %d, frame %d,%d", o.kind, frame.x, frame.y);
  const Expect e = ExpectFor(o.kind, o.gem);
  const Point anchor{e.anchor.x + frame.x, e.anchor.y + frame.y};

  // The search at each step, cold, must find this screen or nothing.
  bool foundAtAll = false;
  for (int step = 1; step <= 6; ++step) {
    const auto hit = AreaSearch(pic, step, {});
    if (!hit) continue;
    foundAtAll = true;
    log.Check(hit->kind == e.kind && hit->anchor == anchor,
              Str("%s: step %d finds template %d at (%d, %d): kind %d, anchor (%d, %d); expected kind %d, anchor (%d, %d)",
                  where.c_str(), step, hit->id, hit->at.x, hit->at.y, hit->kind, hit->anchor.x, hit->anchor.y, e.kind,
                  anchor.x, anchor.y));
  }
  log.Check(foundAtAll, Str("%s: a cold search finds the screen at one of its steps", where.c_str()));
  // Around the last hit of every screen: this screen again, or nothing.
  for (const Point& last : AllLastHits()) {
    const Point l{last.x + frame.x, last.y + frame.y};
    const auto hit = AreaSearch(pic, 7, l);
    const bool own = std::find(e.lastHits.begin(), e.lastHits.end(), last) != e.lastHits.end() ||
                     (o.kind == 6 && last == e.anchor);
    if (own) {
      log.Check(hit && hit->kind == e.kind && hit->anchor == anchor,
                Str("%s: the search around its own last hit (%d, %d) finds it again", where.c_str(), l.x, l.y));
    } else if (hit) {
      log.Check(hit->kind == e.kind && hit->anchor == anchor,
                Str("%s: the search around (%d, %d) finds template %d, kind %d, anchor (%d, %d)", where.c_str(), l.x, l.y,
                    hit->id, hit->kind, hit->anchor.x, hit->anchor.y));
    }
  }
  log.Check(!HomeIcon(pic), Str("%s: no home icon at the window's right edge", where.c_str()));

  for (const Detector& d : DetectorsFor(o.kind, anchor, o.wide)) RunDetector(log, pic, d, frame, true, where);

  if (o.kind == 7) {
    const Point A = anchor;
    const Point off{frame.x, frame.y};
    const bool mine = o.turn == "player";
    const int green = CountColour(pic, {52, 172, 25}, {A.x - 843, A.y - 518, A.x - 682, A.y - 456}, 50);
    const int cyan = CountColour(pic, {0, 174, 201}, {A.x - 774, A.y - 78, A.x - 662, A.y - 16}, 75);
    log.Check(mine ? green >= 300 && cyan >= 20 : green < 300 || cyan < 20,
              Str("%s: turn test counts green %d (300 needed), cyan %d (20 needed): %s's turn", where.c_str(), green, cyan,
                  o.turn.c_str()));
    if (!mine) log.Check(green < 300 && cyan < 20, Str("%s: neither turn colour is there on the opponent's turn", where.c_str()));
    const bool play = o.play >= 0 ? o.play == 1 : false;
    RunDetector(log, pic, {"play button", Off(A, -195, -66, -137, -29), 45, {171, 172}, 10, gp::kPlayButton, true}, off,
                mine && play, where);
    RunDetector(log, pic, {"recall button", Off(A, -709, -67, -667, -26), 45, {173, 174}, 10, gp::kRecallButton, true}, off,
                mine, where);
    RunDetector(log, pic, {"list button", Off(A, -829, -64, -793, -31), 55, {225, 226}, 20, gp::kListButton, false}, off, mine,
                where);
    if (o.notice >= 0)
      RunDetector(log, pic, {"close button", Off(A, -807, -292, -722, -260), 55, {218, 219}, 20, gp::kCloseButton, false}, off,
                  o.notice == 1, where);
    const Reader reader(pic);
    CheckBoard(log, pic, reader, A, o.board, where);
    if (!o.rack.empty()) CheckRack(log, pic, reader, A, o.rack, where);
  }
}

// How close each template of this screen comes to hitting anywhere but its own place, in its
// own search region: the fewest bad pixels at another place against what the search allows.
void PrintMargins(Log& log, const Picture& pic, const Options& o) {
  const Expect e = ExpectFor(o.kind, o.gem);
  for (const Row& row : kRows) {
    if (row.kind != o.kind || (o.kind == 6 && row.id != o.gem) || (o.kind == 2 && row.id != 223)) continue;
    int tolerance = 35;
    for (const Row& r : kRows) {
      if (r.tolerance >= 0) tolerance = r.tolerance;
      if (r.id == row.id) break;
    }
    const Picture& tpl = Template(row.id);
    const Rect region = StepRect(row.step, pic.W(), pic.H(), {});
    const Point own{e.anchor.x - row.ax - tpl.W() / 2, e.anchor.y - row.ay - tpl.H() / 2};
    int best = 1 << 30;
    Point where{-1, -1};
    for (int y = region.top; y + tpl.H() - 1 <= region.bottom; ++y)
      for (int x = region.left; x + tpl.W() - 1 <= region.right; ++x) {
        if (x == own.x && y == own.y) continue;
        const int bad = BadPixels(pic, tpl, x, y, tolerance, best);
        if (bad < best) best = bad, where = {x, y};
      }
    const int allowance = static_cast<int>(static_cast<float>(row.pct) / 100.0f * static_cast<float>(tpl.W() * tpl.H()));
    log.Line(Str("margin template %d: own place (%d, %d) has %d bad pixels; the best other place (%d, %d) has %d, the search "
                 "allows %d",
                 row.id, own.x, own.y, BadPixels(pic, tpl, own.x, own.y, tolerance, 1 << 30), where.x, where.y, best,
                 allowance));
  }
}

// ---- Many pictures in one run ----------------------------------------------------------------

struct Shot {
  Options options;
  std::string path;
  Picture picture;
  size_t firstUnit = 0;  // its framings are the units firstUnit, firstUnit + 1, ...
  bool loaded = false;   // set under the runner's lock once the picture is read
};

// One piece of work: one framing of one picture (the margins ride with the first).
struct Unit {
  Shot* shot;
  size_t frame;
};

// The units run on worker threads as soon as their picture is loaded; the report is printed in
// the units' order, each unit's as soon as it and every unit before it are done.
class Runner {
 public:
  explicit Runner(std::vector<Shot>& shots) : shots_(shots) {
    for (Shot& shot : shots) {
      shot.firstUnit = units_.size();
      for (size_t f = 0; f < shot.options.frames.size(); ++f) units_.push_back({&shot, f});
    }
    logs_.resize(units_.size());
  }

  // Loads the picture at `path` and lets its units run; false (and the reason in `error`) when
  // the path names no picture of the run or the picture cannot be read.
  bool Load(const std::string& path, std::string& error) {
    const auto it = std::find_if(shots_.begin(), shots_.end(), [&](const Shot& s) { return s.path == path; });
    if (it == shots_.end()) {
      error = path + " is not one of the pictures to check";
      return false;
    }
    // Only the feeder loads pictures, so it may read `picture` without the lock.
    Picture& pic = it->picture;
    if (!pic.image.Empty()) return true;
    if (!tw::ReadPng(path, pic.image, &error)) return false;
    if (pic.W() < gp::kCanvasW || pic.H() < gp::kCanvasH) {
      error = Str("%s is %d x %d, smaller than the game", path.c_str(), pic.W(), pic.H());
      return false;
    }
    const std::lock_guard lock(mutex_);
    it->loaded = true;
    for (size_t f = 0; f < it->options.frames.size(); ++f) ready_.push_back(it->firstUnit + f);
    changed_.notify_all();
    return true;
  }

  // No more pictures will come: a unit still waiting for its picture can never run.
  void EndOfPictures() {
    const std::lock_guard lock(mutex_);
    endOfPictures_ = true;
    changed_.notify_all();
  }

  // Runs the units on `jobs` threads while `feed` loads the pictures, and prints the report.
  // Returns the number of failed checks, or -1 when a picture never came.
  template <typename Feed>
  int Run(int jobs, Feed feed) {
    std::vector<std::jthread> workers;
    for (int j = 0; j < jobs; ++j) workers.emplace_back([this] { Work(); });
    std::jthread feeder(feed);
    int failures = 0, shotFailures = 0;
    for (size_t k = 0; k < units_.size(); ++k) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return logs_[k].has_value() || (endOfPictures_ && !units_[k].shot->loaded); });
      if (!logs_[k]) {
        std::fprintf(stderr, "tw_check_practice: %s never came\n", units_[k].shot->path.c_str());
        return -1;
      }
      const Log log = std::move(*logs_[k]);
      lock.unlock();
      std::fputs(log.text.c_str(), stdout);
      shotFailures += log.failures;
      const Shot& shot = *units_[k].shot;
      if (units_[k].frame + 1 < shot.options.frames.size()) continue;
      std::printf("%s: %s\n", shot.path.c_str(), shotFailures ? Str("%d checks failed", shotFailures).c_str() : "all checks hold");
      std::fflush(stdout);
      failures += shotFailures;
      shotFailures = 0;
    }
    return failures;
  }

 private:
  void Work() {
    for (;;) {
      size_t k;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !ready_.empty() || endOfPictures_; });
        if (ready_.empty()) return;
        k = ready_.front();
        ready_.pop_front();
      }
      Log log;
      const Shot& shot = *units_[k].shot;
      CheckFraming(log, shot.picture, shot.options, shot.options.frames[units_[k].frame]);
      if (units_[k].frame == 0 && shot.options.margins) PrintMargins(log, shot.picture, shot.options);
      const std::lock_guard lock(mutex_);
      logs_[k] = std::move(log);
      changed_.notify_all();
    }
  }

  std::vector<Shot>& shots_;
  std::vector<Unit> units_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<size_t> ready_;
  bool endOfPictures_ = false;
  std::vector<std::optional<Log>> logs_;
};

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: tw_check_practice --templates DIR [--jobs N] [--verbose] [--pictures-on-stdin]\n"
               "                         "
               "{--kind K [options] SHOT.png}...\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char* argv[]) {
  std::vector<Shot> shots;
  Options o;
  std::string templateDir;
  int jobs = 1;
  bool picturesOnStdin = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "tw_check_practice: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--templates") templateDir = next();
    else if (a == "--jobs") jobs = std::atoi(next().c_str());
    else if (a == "--verbose") verbose = true;
    else if (a == "--pictures-on-stdin") picturesOnStdin = true;
    else if (a == "--kind") o.kind = std::atoi(next().c_str());
    else if (a == "--gem") o.gem = std::atoi(next().c_str());
    else if (a == "--wide") o.wide = true;
    else if (a == "--board") o.board = next();
    else if (a == "--rack") o.rack = next();
    else if (a == "--turn") o.turn = next();
    else if (a == "--notice") o.notice = std::atoi(next().c_str());
    else if (a == "--play") o.play = std::atoi(next().c_str());
    else if (a == "--margins") o.margins = true;
    else if (a == "--frame") {
      const std::string v = next();
      const auto comma = v.find(',');
      o.frames.push_back({std::atoi(v.c_str()), comma == std::string::npos ? 0 : std::atoi(v.c_str() + comma + 1)});
    } else if (a.starts_with("--")) {
      std::fprintf(stderr, "tw_check_practice: unknown option %s\n", a.c_str());
      Usage();
    } else {
      if (o.kind < 1 || o.kind > 7) Usage();
      if (o.frames.empty()) o.frames.push_back({0, 0});
      shots.push_back({std::move(o), a, {}});
      o = Options();
    }
  }
  if (shots.empty() || templateDir.empty() || o.kind != 0 || jobs < 1) Usage();
  for (int id : {157, 167, 168, 169, 170, 171, 172, 173, 174, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226,
                 227, 228, 981, 982, 983, 985, 986, 987, 988, 989, 990, 991, 992}) {
    std::string error;
    if (!tw::ReadPng(templateDir + "/" + std::to_string(id) + ".png", g_templates[id].image, &error)) {
      std::fprintf(stderr, "tw_check_practice: %s\n", error.c_str());
      return 2;
    }
  }

  Runner runner(shots);
  // A picture that cannot be loaded ends the run: exit status 2, as for a bad command line.
  auto fail = [](const std::string& error) {
    std::fprintf(stderr, "tw_check_practice: %s\n", error.c_str());
    std::fflush(stdout);
    std::_Exit(2);
  };
  const int failures = runner.Run(jobs, [&] {
    std::string error;
    if (picturesOnStdin) {
      // Each line names a picture that has just been written (take_shots.mjs prints them so),
      // so the checks run while the browser takes the next ones.
      std::string line;
      for (int c; (c = std::getchar()) != EOF;) {
        if (c != '\n') {
          line += static_cast<char>(c);
          continue;
        }
        if (!line.empty() && !runner.Load(line, error)) fail(error);
        line.clear();
      }
    } else {
      for (const Shot& shot : shots)
        if (!runner.Load(shot.path, error)) fail(error);
    }
    runner.EndOfPictures();
  });
  if (failures < 0) return 2;
  return failures ? 1 : 0;
}
