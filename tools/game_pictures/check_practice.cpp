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
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/ascii.h"
#include "base/top_level.h"
#include "capture/game_screen.h"
#include "command_line.h"
#include "layout.h"
#include "platform/image.h"
#include "platform/recorded/recorded_desktop.h"
#include "recognition/game_layout.h"
#include "recognition/matching.h"
#include "recognition/text_recog.h"

namespace {

using tw::Point;
using tw::Rect;

// A picture of the page; every search and count below runs the assistant's own matching code
// over it.
struct Picture {
  tw::Image image;
  int W() const { return image.Width(); }
  int H() const { return image.Height(); }
};

// Set before any check runs, read only after.
bool verbose = false;
std::map<tw::TemplateId, Picture> g_templates;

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

const Picture& Template(tw::TemplateId id) {
  const auto it = g_templates.find(id);
  if (it == g_templates.end()) {
    std::fprintf(stderr, "tw_check_practice: no template %d\n", static_cast<int>(id));
    std::exit(2);
  }
  return it->second;
}

int CountColour(const Picture& pic, tw::Colour colour, const Rect& r, int t) {
  return tw::CountColour(pic.image.Copy(r), colour, t);
}

// Bad pixels of the template at (x, y) of the picture (for the margins report only).
int BadPixels(const Picture& pic, const Picture& tpl, int x, int y, int tolerance, int limit) {
  int bad = 0;
  for (int j = 0; j < tpl.H(); ++j)
    for (int i = 0; i < tpl.W(); ++i) {
      const bool inside = x + i >= 0 && y + j >= 0 && x + i < pic.W() && y + j < pic.H();
      const tw::Colour p = inside ? pic.image.Pixel(x + i, y + j) : tw::Rgb(0, 0, 0);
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
  std::optional<Point> Search(tw::Image region, tw::TemplateId id, int tolerance, int allowance) {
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
    tw::TemplateId id;
    int tolerance, allowance;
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

// The template search: the hit is the template's centre. percent < 0 is the strict search.
std::optional<Point> Find(const Picture& pic, tw::TemplateId id, const Rect& r, int tolerance, int percent) {
  const Picture& tpl = Template(id);
  const int allowance = percent < 0 ? 0 : tw::TemplateAllowance(tpl.W(), tpl.H(), percent);
  const auto hit = g_searches.Search(pic.image.Copy(r), id, tolerance, allowance);
  if (!hit) return std::nullopt;
  return tw::RectFromExtent(r.left + hit->x, r.top + hit->y, tpl.W(), tpl.H()).Centre();
}

// ---- The game-area search ------------------------------------------------------------------

struct Hit {
  int kind = 0;
  tw::TemplateId id{};
  Point at, anchor;
};

tw::Size SizeOf(const Picture& pic) { return {pic.W(), pic.H()}; }

std::optional<Hit> AreaSearch(const Picture& pic, int step, Point last) {
  const Rect r = tw::SearchStepRect(step, SizeOf(pic), last);
  int tolerance = 35;
  for (const tw::AreaSearchRow& row : tw::kAreaSearchRows) {
    if (row.tolerance >= 0) tolerance = row.tolerance;
    if (row.step != step && step != 7) continue;
    const auto p = Find(pic, row.templateId, r, tolerance, row.allowancePercent);
    if (!p) continue;
    if (const auto& check = row.check;
        check && (CountColour(pic, check->colour, check->area.Translated(p->x, p->y), check->tolerance) > 0) != check->present)
      continue;
    return Hit{row.kind, row.templateId, *p, {p->x + row.anchorOffset.x, p->y + row.anchorOffset.y}};
  }
  return std::nullopt;
}

constexpr tw::TemplateId kHomeIconTemplate = tw::TemplateId::HomeIcon;

bool HomeIcon(const Picture& pic) {
  return Find(pic, kHomeIconTemplate, tw::HomeIconRect(SizeOf(pic)), 45, 15).has_value();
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
      const int size = Template(tw::TemplateId{gem}).W();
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

// A button detector of the assistant's, and the button the page draws that it must hit.
struct Detector {
  const char* name;
  tw::GameButton button;
  Rect target;
};

std::optional<Detector> ScreenButton(int kind, bool wide) {
  switch (kind) {
    case 1: return Detector{"kind-1 button (Classic)", tw::GameButton::Classic, gp::kButton1};
    case 2: return Detector{"kind-2 button (continue)", tw::GameButton::Continue, gp::kButton2};
    case 3: return Detector{"kind-3 button (Next)", tw::GameButton::Next, gp::kButton3};
    case 4: return Detector{"kind-4 button (I'm still here)", tw::GameButton::StillHere, gp::kButton4};
    case 5: return Detector{"kind-5 button (Rematch)", tw::GameButton::Rematch, gp::kButton5};
    case 6: return Detector{"kind-6 button (Collect)", tw::GameButton::Collect, wide ? gp::kButton6Wide : gp::kButton6};
    default: return std::nullopt;
  }
}

// Runs a detector as the assistant does, in its region for the anchor; checks that the click it
// would make lands on the button.
std::optional<Point> RunDetector(Log& log, const Picture& pic, Point anchor, const Detector& button, Point offset,
                                 bool mustFind, const std::string& where) {
  const tw::ButtonDetector& d = tw::DetectorFor(button.button);
  // No home icon (checked apart), so no resize pending.
  const Rect region = tw::ComputeRegions(anchor, false, SizeOf(pic))[d.region - 1];
  std::optional<Point> hit;
  for (const tw::TemplateId id : d.templates)
    if ((hit = Find(pic, id, region, d.tolerance, d.allowancePercent))) break;
  if (!hit && button.button == tw::GameButton::Collect)
    hit = Find(pic, tw::kWideBarTemplate, tw::kWideBarOffsets.Translated(anchor.x, anchor.y), d.tolerance,
               d.allowancePercent);
  if (!mustFind) {
    log.Check(!hit, Str("%s: %s is not found", where.c_str(), button.name));
    return hit;
  }
  log.Check(hit.has_value(), Str("%s: %s found", where.c_str(), button.name));
  if (!hit) return hit;
  const Rect b = button.target.Translated(offset.x, offset.y);
  // A tap lands within 3 pixels of the hit; a press and slide starts on the hit and ends 15
  // pixels right of it, which the page takes as a click while it ends near the button.
  const bool slide = d.click == tw::ClickStyle::PressAndSlide;
  const bool onButton = b.Contains({hit->x - 3, hit->y - 3}) && b.Contains({hit->x + 3, hit->y + 3}) &&
                        (!slide || hit->x + 15 <= b.right + 24);
  log.Check(onButton, Str("%s: %s clicks at (%d, %d), on the button (%d..%d, %d..%d)", where.c_str(), button.name, hit->x,
                          hit->y, b.left, b.right, b.top, b.bottom));
  return hit;
}

// ---- Reading the board and the rack ---------------------------------------------------------

// The assistant's ink tests and glyph reader over the picture, as they read the game window.
struct Reader {
  // Any window but the desktop's reads the area capture: the picture.
  static constexpr tw::WindowId kGame = 2;

  explicit Reader(const Picture& pic) {
    matcher.SetAreaCapture(pic.image);
    text.SetSource(kGame, 0);
  }

  // The glyphs the reader cuts in the rectangle: boxes in picture pixels, the empty column on
  // each side included.
  std::vector<tw::TextRecog::Glyph> Glyphs(const Rect& r, tw::Colour ink, int t) const {
    return text.CutGlyphs(
        {.area = r, .ink = ink, .background = tw::kWhite, .tolerance = t, .step = 1, .trim = true});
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
      // The counts the ink test makes, for the report.
      const int brown = CountColour(pic, tw::kBlankLetterInk, cell, 15);
      const int dark = CountColour(pic, tw::kBoardLetterInk, cell, 35);
      const std::optional<tw::CellInk> ink = tw::BoardCellInk(reader.matcher, Reader::kGame, cell);
      const char got = !ink ? '.' : ink->ink == tw::kBlankLetterInk ? 'B' : 'L';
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
      const tw::CellInk read = ink.value_or(tw::CellInk{tw::kBoardLetterInk, 55, 55});
      const auto glyphs = reader.Glyphs(cell, read.ink, read.tolerance);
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
    // The counts the blank test makes, for the report.
    const int face = CountColour(pic, tw::kTileFace, slot, 30);
    const int dark = CountColour(pic, tw::kRackInk, slot, 30);
    const bool blank = tw::RackSlotHoldsBlank(reader.matcher, Reader::kGame, slot);
    const char want = k < static_cast<int>(slotText.size()) ? slotText[k] : '.';
    letters += tw::IsAsciiLower(want);
    log.Check(blank == (want == '?'), Str("%s: rack slot %d %s the blank test (face %d, dark %d), holds '%c'", where.c_str(), k,
                                       blank ? "passes" : "fails", face, dark, want));
  }
  const auto glyphs = reader.Glyphs(tw::RackRegion(A), tw::kRackInk, 30);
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
  Picture window{tw::Image(shot.W() + 2 * frame.x, shot.H() + frame.y + frame.x, tw::Rgb(60, 63, 70))};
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
                  where.c_str(), step, static_cast<int>(hit->id), hit->at.x, hit->at.y, hit->kind, hit->anchor.x, hit->anchor.y, e.kind,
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
                    static_cast<int>(hit->id), hit->kind, hit->anchor.x, hit->anchor.y));
    }
  }
  log.Check(!HomeIcon(pic), Str("%s: no home icon at the window's right edge", where.c_str()));

  if (const std::optional<Detector> button = ScreenButton(o.kind, o.wide))
    RunDetector(log, pic, anchor, *button, frame, true, where);

  if (o.kind == 7) {
    const Point A = anchor;
    const Point off{frame.x, frame.y};
    const bool mine = o.turn == "player";
    const int green = CountColour(pic, tw::Rgb(52, 172, 25), {A.x - 843, A.y - 518, A.x - 682, A.y - 456}, 50);
    const int cyan = CountColour(pic, tw::Rgb(0, 174, 201), {A.x - 774, A.y - 78, A.x - 662, A.y - 16}, 75);
    log.Check(mine ? green >= 300 && cyan >= 20 : green < 300 || cyan < 20,
              Str("%s: turn test counts green %d (300 needed), cyan %d (20 needed): %s's turn", where.c_str(), green, cyan,
                  o.turn.c_str()));
    if (!mine) log.Check(green < 300 && cyan < 20, Str("%s: neither turn colour is there on the opponent's turn", where.c_str()));
    const bool play = o.play >= 0 ? o.play == 1 : false;
    RunDetector(log, pic, A, {"play button", tw::GameButton::Play, gp::kPlayButton}, off, mine && play, where);
    RunDetector(log, pic, A, {"recall button", tw::GameButton::Recall, gp::kRecallButton}, off, mine, where);
    RunDetector(log, pic, A, {"list button", tw::GameButton::List, gp::kListButton}, off, mine, where);
    if (o.notice >= 0)
      RunDetector(log, pic, A, {"close button", tw::GameButton::Close, gp::kCloseButton}, off, o.notice == 1, where);
    const Reader reader(pic);
    CheckBoard(log, pic, reader, A, o.board, where);
    if (!o.rack.empty()) CheckRack(log, pic, reader, A, o.rack, where);
  }
}

// How close each template of this screen comes to hitting anywhere but its own place, in its
// own search region: the fewest bad pixels at another place against what the search allows.
void PrintMargins(Log& log, const Picture& pic, const Options& o) {
  const Expect e = ExpectFor(o.kind, o.gem);
  int tolerance = 35;
  for (const tw::AreaSearchRow& row : tw::kAreaSearchRows) {
    if (row.tolerance >= 0) tolerance = row.tolerance;
    if (row.kind != o.kind || (o.kind == 6 && row.templateId != tw::TemplateId{o.gem}) ||
        (o.kind == 2 && row.templateId != tw::TemplateId::AdvertClose)) continue;
    const Picture& tpl = Template(row.templateId);
    const Rect region = tw::SearchStepRect(row.step, SizeOf(pic), {});
    const Point own{e.anchor.x - row.anchorOffset.x - tpl.W() / 2, e.anchor.y - row.anchorOffset.y - tpl.H() / 2};
    int best = 1 << 30;
    Point where{-1, -1};
    for (int y = region.top; y + tpl.H() - 1 <= region.bottom; ++y)
      for (int x = region.left; x + tpl.W() - 1 <= region.right; ++x) {
        if (x == own.x && y == own.y) continue;
        const int bad = BadPixels(pic, tpl, x, y, tolerance, best);
        if (bad < best) best = bad, where = {x, y};
      }
    const int allowance = tw::TemplateAllowance(tpl.W(), tpl.H(), row.allowancePercent);
    log.Line(Str("margin template %d: own place (%d, %d) has %d bad pixels; the best other place (%d, %d) has %d, the search "
                 "allows %d",
                 static_cast<int>(row.templateId), own.x, own.y, BadPixels(pic, tpl, own.x, own.y, tolerance, 1 << 30), where.x, where.y, best,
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

constexpr tw::GameButton kButtons[] = {tw::GameButton::Classic, tw::GameButton::Continue, tw::GameButton::Next,
                                       tw::GameButton::StillHere, tw::GameButton::Rematch, tw::GameButton::Collect,
                                       tw::GameButton::Close, tw::GameButton::Play,  tw::GameButton::Recall,
                                       tw::GameButton::List};

// Every template the searches and detectors above can ask for.
std::vector<tw::TemplateId> TemplatesUsed() {
  std::vector<tw::TemplateId> ids{kHomeIconTemplate, tw::kWideBarTemplate};
  for (const tw::AreaSearchRow& row : tw::kAreaSearchRows) ids.push_back(row.templateId);
  for (const tw::GameButton button : kButtons)
    for (const tw::TemplateId id : tw::DetectorFor(button).templates) ids.push_back(id);
  return ids;
}

// Each picture's options stand before it and apply to it alone: the command line is read a picture
// at a time, up to and including the picture's path. The run's options may stand anywhere.
struct CommandLine {
  std::string templateDir;
  int jobs = 1;
  bool picturesOnStdin = false;
  std::vector<Shot> shots;
};

// None when the help was asked for (and printed).
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args) {
  cxxopts::Options spec("tw_check_practice", "Checks screenshots of the practice page as the assistant sees them.");
  spec.add_options()                                                                                  //
      ("templates", "the template pictures", cxxopts::value<std::string>(), "DIR")                       //
      ("jobs", "threads", cxxopts::value<std::string>(), "N")                                            //
      ("verbose", "report the checks that hold too")                                                  //
      ("pictures-on-stdin", "read a picture only when a line of the standard input names it")          //
      ("kind", "the screen kind the picture shows, 1 to 7", cxxopts::value<std::string>(), "K")          //
      ("gem", "(kind 6) the gem shown", cxxopts::value<std::string>()->default_value("989"), "ID")       //
      ("wide", "(kind 6) the wide Collect all bar")                                                     //
      ("board", "(kind 7) 15 rows joined by /", cxxopts::value<std::string>(), "ROWS")                  //
      ("rack", "(kind 7) the 7 rack slots", cxxopts::value<std::string>(), "SLOTS")                     //
      ("turn", "(kind 7) player or opponent", cxxopts::value<std::string>()->default_value("player"), "WHO")  //
      ("notice", "(kind 7) whether the notice shows, 0 or 1", cxxopts::value<std::string>(), "0|1")     //
      ("play", "(kind 7) whether Play is lit, 0 or 1", cxxopts::value<std::string>(), "0|1")            //
      ("frame", "also check the picture framed so, DX,DY (repeatable)", cxxopts::value<std::vector<int>>(), "DX,DY")  //
      ("margins", "print how near the best wrong place comes")                                          //
      ("picture", "the screenshot", cxxopts::value<std::string>(), "SHOT.png")                          //
      ("h,help", "show this help");
  spec.parse_positional({"picture"});
  // The options whose value is the argument after them.
  std::set<std::string> withValue;
  for (const cxxopts::HelpOptionDetails& option : spec.group_help("").options)
    if (!option.is_boolean) withValue.insert("--" + option.l.front());

  CommandLine line;
  const auto takeRunOptions = [&line](const cxxopts::ParseResult& parsed) {
    if (parsed.count("templates")) line.templateDir = parsed["templates"].as<std::string>();
    if (parsed.count("jobs")) line.jobs = tw::cli::WholeNumber(parsed, "jobs", 1);
    if (parsed.count("verbose")) verbose = true;
    if (parsed.count("pictures-on-stdin")) line.picturesOnStdin = true;
  };
  std::vector<std::string> group;
  for (std::size_t k = 0; k < args.size(); ++k) {
    group.push_back(args[k]);
    if (withValue.contains(args[k]) && k + 1 < args.size()) {
      group.push_back(args[++k]);
      continue;
    }
    if (args[k].starts_with("--")) continue;
    const std::optional<cxxopts::ParseResult> found = tw::cli::Parse(spec, group, std::cout);
    if (!found) return std::nullopt;
    const cxxopts::ParseResult& parsed = *found;
    group.clear();
    takeRunOptions(parsed);
    if (!parsed.count("kind")) throw tw::cli::UsageError{"no --kind K for " + args[k]};
    Options o;
    o.kind = tw::cli::WholeNumber(parsed, "kind", 1);
    if (o.kind > 7) throw tw::cli::UsageError{"--kind is 1 to 7"};
    o.gem = tw::cli::WholeNumber(parsed, "gem", 0);
    o.wide = parsed.count("wide") > 0;
    o.margins = parsed.count("margins") > 0;
    if (parsed.count("board")) o.board = parsed["board"].as<std::string>();
    if (parsed.count("rack")) o.rack = parsed["rack"].as<std::string>();
    o.turn = parsed["turn"].as<std::string>();
    if (parsed.count("notice")) o.notice = tw::cli::WholeNumber(parsed, "notice", 0);
    if (parsed.count("play")) o.play = tw::cli::WholeNumber(parsed, "play", 0);
    const std::vector<int> frames = parsed.count("frame") ? parsed["frame"].as<std::vector<int>>() : std::vector<int>{};
    if (frames.size() % 2 != 0) throw tw::cli::UsageError{"--frame takes DX,DY"};
    for (std::size_t f = 0; f < frames.size(); f += 2) o.frames.push_back({frames[f], frames[f + 1]});
    if (o.frames.empty()) o.frames.push_back({0, 0});
    line.shots.push_back({std::move(o), args[k], {}});
  }
  // Options after the last picture are the run's alone.
  if (!group.empty()) {
    const std::optional<cxxopts::ParseResult> found = tw::cli::Parse(spec, group, std::cout);
    if (!found) return std::nullopt;
    const cxxopts::ParseResult& parsed = *found;
    if (parsed.count("kind")) throw tw::cli::UsageError{"--kind names no picture after it"};
    takeRunOptions(parsed);
  }
  if (line.templateDir.empty()) throw tw::cli::UsageError{"no --templates DIR given"};
  if (line.shots.empty()) throw tw::cli::UsageError{"no picture given"};
  return line;
}

int RunProgram(int argc, char* argv[]) {
  CommandLine line;
  try {
    std::optional<CommandLine> parsed = ParseCommandLine({argv + 1, argv + argc});
    if (!parsed) return 0;
    line = std::move(*parsed);
  } catch (const tw::cli::UsageError& e) {
    return tw::cli::ReportUsageError("tw_check_practice", e, std::cerr);
  }
  const std::string& templateDir = line.templateDir;
  for (const tw::TemplateId id : TemplatesUsed()) {
    std::string error;
    if (!tw::ReadPng(templateDir + "/" + std::to_string(static_cast<int>(id)) + ".png", g_templates[id].image, &error)) {
      std::fprintf(stderr, "tw_check_practice: %s\n", error.c_str());
      return 2;
    }
  }

  std::vector<Shot>& shots = line.shots;
  const int jobs = line.jobs;
  const bool picturesOnStdin = line.picturesOnStdin;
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

}  // namespace

int main(int argc, char* argv[]) {
  return tw::RunReportingExceptions("tw_check_practice", [&] { return RunProgram(argc, argv); });
}
