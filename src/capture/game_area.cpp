// The game area: the search that finds the game in its window and tells its screens apart, and
// the regions that follow from the anchor it finds.

#include "capture/game_area.h"

#include "recognition/game_layout.h"

#include <cmath>

namespace tw {

using enum TemplateId;

const std::array<AreaSearchRow, 12> kAreaSearchRows = {{
    // The table-choice panel's corner, with the dark grey of its table list below it.
    {TableChoiceCorner, 1, 35, 10, kTableChoiceScreen, {0, 0},
     ColourCheck{Rgb(54, 54, 54), 50, {64, 39, 147, 100}, true}},
    {AdvertClose, 3, -1, 10, kAdvertScreen, {0, 0}, std::nullopt},
    {AdvertCloseLit, 3, -1, 10, kAdvertScreen, {0, 0}, std::nullopt},
    {LobbyCorner, 1, -1, 10, kLobbyScreen, {0, 0}, std::nullopt},
    // The alert badge, unless it sits on a blue panel.
    {AlertBadge, 2, -1, 15, kStillThereScreen, {0, 0}, ColourCheck{Rgb(91, 160, 253), 35, {-29, -42, 29, 19}, false}},
    {GameOverClock, 4, 55, 10, kGameOverScreen, {0, 0}, std::nullopt},
    {BoardCorner, 1, 25, 5, kBoardScreen, {670, 582}, std::nullopt},
    {PlusIcon, 2, 60, 15, kBoardScreen, {146, 397}, std::nullopt},
    {RoundGem, 2, 70, 10, kRewardScreen, {0, 0}, std::nullopt},
    {DropGem, 2, -1, 15, kRewardScreen, {0, 0}, std::nullopt},
    {BrilliantGem, 2, -1, 10, kRewardScreen, {0, 0}, std::nullopt},
    {EmeraldGem, 2, -1, 10, kRewardScreen, {0, 0}, std::nullopt},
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
  set(kNextButtonRegion, {X + 287, Y + 436, X + 421, Y + 483});
  set(kCloseButtonRegion, {X - 807, Y - 292, X - 722, Y - 260});
  set(kStillHereButtonRegion, {X - 339, Y + 464, X + 26, Y + 540});
  set(kRematchButtonRegion, {X - 301, Y + 41, X - 190, Y + 80});
  if (resizePending) {
    const int cx = (window.width + 1) / 2;
    set(kCollectButtonRegion, {cx - 150, window.height - 115, cx + 100, window.height});
  } else {
    set(kCollectButtonRegion, {X - 501, Y + 76, X - 106, Y + 186});
  }
  set(kRecallButtonRegion, {X - 709, Y - 67, X - 667, Y - 26});
  set(kPlayButtonRegion, {X - 195, Y - 66, X - 137, Y - 29});
  set(kClassicButtonRegion, {X + 270, Y + 152, X + 349, Y + 191});
  set(kContinueButtonRegion, {X + 0, Y - 116, X + 40, Y - 75});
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

void GameArea::NextStep() {
  if (++searchStep_ > kColdSearchSteps) searchStep_ = 1;
  if (found_) searchStep_ = 7;
}

Point GameArea::PlaceOnGrid(WindowId window, const AreaSearchRow& row, Point hit) {
  // The page starts at a whole window pixel near where the hit puts its top-left corner; the
  // grid offset of each whole pixel around that is tried, and the one under which the template
  // shows closest to its picture kept. A screen whose place on the page moves (the reward
  // screen's gem) keeps the grid at the window's corner.
  const PageScale found = matcher_.Scale();
  scale_ = found;
  const std::optional<Point> onPage = PageAnchor(row.kind);
  if (!onPage || found.IsOne()) return hit;
  const double s = found.Factor();
  const double left = (hit.x + row.anchorOffset.x - onPage->x) * s;
  const double top = (hit.y + row.anchorOffset.y - onPage->y) * s;
  Point best = hit;
  std::optional<int64_t> bestDifference;
  for (const double x : {std::floor(left), std::ceil(left)}) {
    for (const double y : {std::floor(top), std::ceil(top)}) {
      if (x < 0 || y < 0) continue;
      const PageScale phased(s, std::fmod(x, s), std::fmod(y, s));
      matcher_.SetScale(phased);
      // On another grid the template may lie one page pixel off.
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const Point at{hit.x + dx, hit.y + dy};
          const std::optional<int64_t> difference = matcher_.TemplateDifference(window, row.templateId, at);
          if (difference && (!bestDifference || *difference < *bestDifference)) {
            bestDifference = difference;
            best = at;
            scale_ = phased;
          }
        }
      }
    }
  }
  matcher_.SetScale(scale_);
  return best;
}

bool GameArea::Search(WindowId window, const Rect& rect, bool aroundLastHit) {
  Image picture = matcher_.GrabRegion(desktop_.DesktopWindow(), rect);
  // Around the last hit only the scale it was found at; a cold search tries that one first.
  std::vector<PageScale> scales{scale_};
  if (!aroundLastHit)
    for (const double factor : kPageScales)
      if (factor != scale_.Factor()) scales.emplace_back(factor);

  for (std::size_t i = 0; i < scales.size(); ++i) {
    const PageScale scale = scales[i];
    matcher_.SetAreaCapture(i + 1 < scales.size() ? picture : std::move(picture), scale);
    // The step rectangles reach one pixel past the picture on the right and at the bottom; the
    // searches cut them to it.
    const Size size{scale.ToPageLength(rect.Width()), scale.ToPageLength(rect.Height())};
    const Rect area = SearchStepRect(searchStep_, size, lastHit_);
    resizePending_ = matcher_.FindTemplateLoose(window, HomeIcon, HomeIconRect(size), 45, 15).has_value();
    // Every row searches the same rectangle: work it out once.
    matcher_.ShrinkAhead(area);

    int tolerance = 35;
    for (const AreaSearchRow& row : kAreaSearchRows) {
      if (row.tolerance >= 0) tolerance = row.tolerance;
      if (row.step != searchStep_ && searchStep_ != 7) continue;
      const std::optional<Point> hit =
          matcher_.FindTemplateLoose(window, row.templateId, area, tolerance, row.allowancePercent);
      if (!hit) continue;
      const Point p = *hit;
      if (row.check) {
        const ColourCheck& check = *row.check;
        const int count =
            matcher_.CountColourPixels(window, check.colour, check.area.Translated(p.x, p.y), check.tolerance);
        if ((count > 0) != check.present) continue;
      }
      // At a scale that is not the page's own, a template can still pass within its allowance;
      // the page it would belong to then starts left of or above the window, where no browser
      // puts it.
      const Point anchor{p.x + row.anchorOffset.x, p.y + row.anchorOffset.y};
      if (const std::optional<Point> onPage = PageAnchor(row.kind); onPage && !scale.IsOne())
        if (anchor.x < onPage->x || anchor.y < onPage->y) continue;
      // The grid was placed when the area was found; around the last hit it stays.
      const Point at = scale.IsOne() || aroundLastHit ? p : PlaceOnGrid(window, row, p);
      lastHit_ = at;
      anchor_ = {at.x + row.anchorOffset.x, at.y + row.anchorOffset.y};
      regions_ = tw::ComputeRegions(anchor_, resizePending_, size);
      screenKind_ = row.kind;
      if (scale.IsOne() || aroundLastHit) scale_ = scale;
      found_ = true;
      return true;
    }
  }
  Clear();
  return false;
}

}  // namespace tw
