#pragma once
// Where the practice game draws everything, in canvas pixels (the canvas is 848 x 600 at the
// page's top-left corner, so canvas pixels are page pixels).
//
// The assistant finds each screen by a template picture and then reads and clicks at fixed
// offsets from an anchor point. Everything here is placed from those offsets, so the numbers
// below are derived, not chosen, wherever the assistant looks:
//
//   board screen (kind 7), anchor A = (845, 595):
//     template 228 centre   A + (-670, -582)            -> top-left (166, 4)
//     template 157 centre   A + (-146, -397)            -> top-left (690, 189)
//     cell (r, c)           A + (-651 + 30c - c/4, -564 + 30r - r/4), 29 x 29
//     rack                  A + (-640, -86) .. A + (-225, -23)
//     rack slot k           A + (-631 + 59k, -79) .. A + (-588 + 59k, -39)
//     list button region    A + (-829, -64) .. A + (-793, -31)
//     recall button region  A + (-709, -67) .. A + (-667, -26)
//     play button region    A + (-195, -66) .. A + (-137, -29)
//     close button region   A + (-807, -292) .. A + (-722, -260)
//     green turn patch      A + (-843, -518) .. A + (-682, -456)   >= 300 px of (52,172,25) +-50
//     cyan turn patch       A + (-774, -78) .. A + (-662, -16)     >= 20 px of (0,174,201) +-75
//   other screens: the anchor is the centre of the screen's template (offset 0, 0) and the
//   button regions are fixed offsets from it (see each screen below).
//
// The page checks these same relations again, from its own copy of the offsets, in its debug
// mode (#debug=1), and tw_check_practice checks them on real screenshots.

#include "platform/geometry.h"

namespace gp {

// Rectangles are the assistant's tw::Rect (both corners included); a box given by its top-left
// corner and size is RectFromExtent, as Qt's QRect takes it.
using tw::Rect;
using tw::RectFromExtent;

// A template of w x h pixels whose centre (x + w/2, y + h/2, integer halves) must be (cx, cy).
constexpr Rect CentredAt(int cx, int cy, int w, int h) { return RectFromExtent(cx - w / 2, cy - h / 2, w, h); }

constexpr int kCanvasW = 848;
constexpr int kCanvasH = 600;

// ---- Board screen (kind 7) -----------------------------------------------------------------

constexpr int kAX = 845, kAY = 595;  // the anchor
constexpr Rect A(int l, int t, int r, int b) { return {kAX + l, kAY + t, kAX + r, kAY + b}; }

constexpr Rect kT228 = CentredAt(kAX - 670, kAY - 582, 19, 19);
constexpr Rect kT157 = CentredAt(kAX - 146, kAY - 397, 19, 19);

constexpr Rect Cell(int r, int c) {
  return RectFromExtent(kAX - 651 + 30 * c - c / 4, kAY - 564 + 30 * r - r / 4, 29, 29);
}
constexpr Rect kRack = A(-640, -86, -225, -23);
constexpr Rect Slot(int k) { return A(-631 + 59 * k, -79, -588 + 59 * k, -39); }

constexpr Rect kListRegion = A(-829, -64, -793, -31);
constexpr Rect kRecallRegion = A(-709, -67, -667, -26);
constexpr Rect kPlayRegion = A(-195, -66, -137, -29);
constexpr Rect kCloseRegion = A(-807, -292, -722, -260);
constexpr Rect kGreenPatch = A(-843, -518, -682, -456);
constexpr Rect kCyanPatch = A(-774, -78, -662, -16);

// The board's wooden frame: its top-left corner lies inside template 228.
constexpr Rect kFrame{170, 8, 663, 499};

// Rack tiles are 52 x 52, centred on their slots.
constexpr int kRackTile = 52;
constexpr Rect RackTile(int k) {
  const Rect slot = Slot(k);
  return RectFromExtent(slot.left + slot.Width() / 2 - kRackTile / 2, slot.top + slot.Height() / 2 - kRackTile / 2, kRackTile,
                        kRackTile);
}

// Buttons, each inside its region with a margin; the template of each is a crop of its face.
constexpr Rect kPlayButton = RectFromExtent(652, 531, 55, 34);
constexpr Rect kRecallButton = RectFromExtent(138, 529, 38, 38);
constexpr Rect kListButton = RectFromExtent(18, 532, 33, 32);
constexpr Rect kCloseButton = RectFromExtent(46, 306, 70, 26);
constexpr Rect kPlusButton = kT157;  // the whole button is the template

// The two turn markers and the panels around them.
constexpr Rect kLogo = RectFromExtent(4, 8, 158, 64);
constexpr Rect kPlayerPlate = RectFromExtent(4, 79, 158, 59);
constexpr Rect kOpponentPlate = RectFromExtent(4, 145, 158, 59);
constexpr Rect kNotice = RectFromExtent(4, 212, 158, 128);
constexpr Rect kTurnLamp = RectFromExtent(79, 528, 50, 44);
constexpr Rect kRightPanel{674, 8, 843, 499};

// ---- Screen kind 1: table choice (template 227, search step 1) -------------------------------
// Anchor = centre of 227. Extra test: a pixel of (54,54,54) +-50 in anchor + (64,39)..(147,100).
// Button (169/170, exact) in anchor + (270, 152)..(349, 191).
constexpr Rect kT227 = RectFromExtent(196, 136, 19, 19);
constexpr int k1X = kT227.Centre().x, k1Y = kT227.Centre().y;
constexpr Rect kGreyCheck1{k1X + 64, k1Y + 39, k1X + 147, k1Y + 100};
constexpr Rect kRegion1{k1X + 270, k1Y + 152, k1X + 349, k1Y + 191};
constexpr Rect kPanel1{198, 138, 649, 389};
constexpr Rect kButton1 = RectFromExtent(478, 300, 74, 34);

// ---- Screen kind 2: advertisement (template 223/224, search step 3) -------------------------
// Button (167/168) in anchor + (0, -116)..(40, -75).
constexpr Rect kT223 = RectFromExtent(260, 440, 19, 19);
constexpr int k2X = kT223.Centre().x, k2Y = kT223.Centre().y;
constexpr Rect kRegion2{k2X, k2Y - 116, k2X + 40, k2Y - 75};
constexpr Rect kButton2 = RectFromExtent(274, 339, 30, 30);

// ---- Screen kind 3: next-game lobby (template 220, search step 1) ---------------------------
// Button (221/222) in anchor + (287, 436)..(421, 483).
constexpr Rect kT220 = RectFromExtent(186, 40, 19, 19);
constexpr int k3X = kT220.Centre().x, k3Y = kT220.Centre().y;
constexpr Rect kRegion3{k3X + 287, k3Y + 436, k3X + 421, k3Y + 483};
constexpr Rect kPanel3{188, 42, 659, 559};
constexpr Rect kButton3 = RectFromExtent(500, 490, 100, 38);

// ---- Screen kind 4: are you still there (template 985, search step 2) -----------------------
// Extra test: no pixel of (91,160,253) +-35 in anchor + (-29,-42)..(29,19).
// Button (987/986) in anchor + (-339, 464)..(26, 540).
constexpr Rect kT985 = RectFromExtent(560, 30, 19, 19);
constexpr int k4X = kT985.Centre().x, k4Y = kT985.Centre().y;
constexpr Rect kBlueCheck4{k4X - 29, k4Y - 42, k4X + 29, k4Y + 19};
constexpr Rect kRegion4{k4X - 339, k4Y + 464, k4X + 26, k4Y + 540};
constexpr Rect kCard4{180, 16, 667, 583};
constexpr Rect kButton4 = RectFromExtent(260, 516, 328, 44);

// ---- Screen kind 5: game over (template 215, search step 4) ---------------------------------
// Button (216/217) in anchor + (-301, 41)..(-190, 80).
constexpr Rect kT215 = RectFromExtent(610, 380, 19, 19);
constexpr int k5X = kT215.Centre().x, k5Y = kT215.Centre().y;
constexpr Rect kRegion5{k5X - 301, k5Y + 41, k5X - 190, k5Y + 80};
constexpr Rect kCard5{150, 40, 697, 559};
constexpr Rect kButton5 = RectFromExtent(322, 433, 104, 34);

// ---- Screen kind 6: gem reward (template 989, 990, 982 or 983, search step 2) ----------------
// Every gem shares this top-left corner, so the anchor is (700 + w/2, 120 + h/2).
// Buttons: 991/992 in anchor + (-501, 76)..(-106, 186); 981 in anchor + (-560, 74)..(-68, 181).
constexpr int kGemX = 700, kGemY = 120;
constexpr Rect kCard6{110, 50, 737, 349};
constexpr Rect kButton6 = RectFromExtent(360, 240, 130, 40);      // "Collect", templates 991 / 992
constexpr Rect kButton6Wide = RectFromExtent(230, 240, 384, 40);  // "Collect all", template 981

}  // namespace gp
