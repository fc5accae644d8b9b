// The buttons around the game's screens, found where the detectors look for them, and the turn
// test.

#include "capture/game_buttons.h"

#include <algorithm>

namespace tw {
namespace {

using enum TemplateId;

// One row per GameButton, each button once. Classic's allowance of -1 selects the strict search,
// and only StillHere and Collect narrow their region after a hit.
constexpr std::array<ButtonDetector, 10> kDetectors = {{
    {GameButton::Classic, kClassicButtonRegion, 45, {ClassicButton, ClassicButtonHover}, -1, std::nullopt,
     ClickStyle::PressAndSlide},
    {GameButton::Continue, kContinueButtonRegion, 45, {ContinueButton, ContinueButtonHover}, 10, std::nullopt,
     ClickStyle::PressAndSlide},
    {GameButton::Next, kNextButtonRegion, 55, {NextButton, NextButtonHover}, 20, std::nullopt, ClickStyle::Tap},
    {GameButton::StillHere, kStillHereButtonRegion, 55, {StillHereButton, StillHereButtonHover}, 20,
     Rect{-25, -5, 110, 21}, ClickStyle::Tap},
    {GameButton::Rematch, kRematchButtonRegion, 55, {RematchButton, RematchButtonHover}, 10, std::nullopt,
     ClickStyle::PressAndSlide},
    {GameButton::Collect, kCollectButtonRegion, 55, {CollectButton, CollectButtonHover}, 15, Rect{-50, -4, 70, 29},
     ClickStyle::Tap},
    {GameButton::Close, kCloseButtonRegion, 55, {CloseButton, CloseButtonHover}, 20, std::nullopt, ClickStyle::Tap},
    {GameButton::Play, kPlayButtonRegion, 45, {PlayButton, PlayButtonHover}, 10, std::nullopt,
     ClickStyle::PressAndSlide},
    {GameButton::Recall, kRecallButtonRegion, 45, {RecallButton, RecallButtonHover}, 10, std::nullopt,
     ClickStyle::PressAndSlide},
    {GameButton::List, kListButtonRegion, 55, {ListButton, ListButtonHover}, 20, std::nullopt, ClickStyle::Tap},
}};

// The turn colours: the green of the player's name plate and the cyan of the rack's frame.
constexpr Colour kTurnGreen = Rgb(52, 172, 25);
constexpr Colour kTurnCyan = Rgb(0, 174, 201);
constexpr uint32_t kTurnHoldMs = 4000;

}  // namespace

// Every GameButton has a row in kDetectors, so the find_if result can be dereferenced without a
// check.
const ButtonDetector& DetectorFor(GameButton button) {
  return *std::find_if(kDetectors.begin(), kDetectors.end(), [&](const ButtonDetector& d) { return d.button == button; });
}

std::optional<Point> GameControls::Find(TemplateId templateId, const Rect& area, int tolerance,
                                        int allowancePercent) const {
  // A negative allowance means no bad pixels are tolerated, so the strict matcher is used.
  if (allowancePercent < 0) return matcher_.FindTemplate(window_.Id(), templateId, area, tolerance);
  return matcher_.FindTemplateLoose(window_.Id(), templateId, area, tolerance, allowancePercent);
}

std::optional<Point> GameControls::FindButton(GameButton button) {
  const ButtonDetector& d = DetectorFor(button);
  std::optional<Point> hit;
  // The plain template is tried first, then the hover one; the first hit stops the loop.
  for (const TemplateId id : d.templates) {
    if ((hit = Find(id, area_.Region(d.region), d.tolerance, d.allowancePercent))) break;
  }
  const Point anchor = area_.Anchor();
  // Collect alone has a third try, the wide bar in its own rectangle around the anchor, with
  // Collect's tolerance and allowance.
  if (!hit && button == GameButton::Collect)
    hit = Find(kWideBarTemplate, kWideBarOffsets.Translated(anchor.x, anchor.y), d.tolerance, d.allowancePercent);
  if (!hit) return std::nullopt;
  // Later searches then look only near this hit: a Collect hit at (400, 300) narrows its region to
  // (350, 296, 470, 329).
  if (d.narrowing) area_.SetRegion(d.region, d.narrowing->Translated(hit->x, hit->y));
  // Hits are in page pixels; the caller presses in window pixels.
  return area_.Scale().ToWindow(*hit);
}

bool GameControls::TurnTest() {
  const uint32_t now = desktop_.TickCount();
  if (!turnTested_) {
    // Setting the last miss a full hold back lets the colours pass at once on the very first test.
    turnTested_ = true;
    lastMiss_ = now - kTurnHoldMs;
  }
  // Until SaveAnchor runs, the colours are not looked at and every test counts as a miss.
  if (savedAnchor_ != Point{-1, -1}) {
    const int X = area_.Anchor().x, Y = area_.Anchor().y;
    area_.SetRegion(kTurnRegion, {X - 843, Y - 518, X - 682, Y - 456});
    // At least 300 name-plate green pixels (tolerance 50) and at least 20 rack-frame cyan pixels
    // (tolerance 75) must show together.
    if (matcher_.CountColourPixels(window_.Id(), kTurnGreen, area_.Region(kTurnRegion), 50) >= 300 &&
        matcher_.CountColourPixels(window_.Id(), kTurnCyan, {X - 774, Y - 78, X - 662, Y - 16}, 75) >= 20)
      return now - lastMiss_ >= kTurnHoldMs;
  }
  // Any miss restarts the 4-second hold.
  lastMiss_ = now;
  return false;
}

}  // namespace tw
