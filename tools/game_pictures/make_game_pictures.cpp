// tw_make_game_pictures SOURCE_ROOT [--look 2]: draws the practice game's pictures into
// SOURCE_ROOT/practice/pictures (screen backgrounds, button faces in their states, tile sprite
// sheets, bitmap fonts and layout.js, which tells the page where each goes) and the assistant's
// template pictures into SOURCE_ROOT/resources/templates/<id>.png.
//
// With --look 2 it draws the page's second look (#look=2) into practice/pictures/look2 and the
// templates cut from it into practice/pictures/look2/templates: the same places, another letter
// font on the tiles and other colours for everything but what the assistant's colour tests hold
// fixed (the inks, the tile face and the two turn markers). The assistant does not ship these
// templates: a look for them is learned from recordings of the page (tilewright-learn).
//
// Every template is cut out of the very picture the page draws at that place, so a screenshot
// of the page holds each template pixel for pixel. The page draws the template files over
// those places too, so the templates stay the one source of those pixels.
//
// Positions come from layout.h, which derives them from the assistant's anchor offsets.

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <QColorSpace>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "base/top_level.h"
#include "layout.h"
#include "model/board.h"

namespace {


// ---- Fonts ---------------------------------------------------------------------------------

// Loaded from the files rather than matched by family name, so that every machine draws the
// same pixels (fonts-dejavu-core).
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
};
QString g_sans, g_serif, g_mono;

bool LoadFonts() {
  for (const char* file : kFontFiles) {
    if (!QFile::exists(file)) {
      std::fprintf(stderr, "tw_make_game_pictures: font file %s is missing (install fonts-dejavu-core)\n", file);
      return false;
    }
    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0) {
      std::fprintf(stderr, "tw_make_game_pictures: cannot load font file %s\n", file);
      return false;
    }
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
    (family.contains("Mono") ? g_mono : family.contains("Serif") ? g_serif : g_sans) = family;
  }
  return true;
}

QFont Font(int px, bool bold, bool serif = false) {
  QFont font(serif ? g_serif : g_sans);
  font.setPixelSize(px);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setKerning(false);
  return font;
}

QRect Ink(const QFont& font, const QString& text) { return QFontMetrics(font).tightBoundingRect(text); }
int CapHeight(const QFont& font) { return Ink(font, "H").height(); }

// Text whose ink is centred across `box` and whose capitals are centred down it.
void TextCentred(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& colour) {
  p.setFont(font);
  p.setPen(colour);
  const QRect ink = Ink(font, text);
  const int x = static_cast<int>(std::floor(box.left() + (box.width() - ink.width()) / 2.0)) - ink.left();
  const int base = static_cast<int>(std::floor(box.top() + (box.height() + CapHeight(font)) / 2.0));
  p.drawText(QPoint(x, base), text);
}

void Text(QPainter& p, int x, int baseline, const QString& text, const QFont& font, const QColor& colour) {
  p.setFont(font);
  p.setPen(colour);
  p.drawText(QPoint(x, baseline), text);
}

// ---- Colours -------------------------------------------------------------------------------
//
// The assistant reads a board cell as a tile when it finds ink: 5 pixels within 35 of the dark
// ink (36,34,32) or 10 within 15 of the blank ink (155,52,0). So empty cells, premium labels,
// tile edges and values keep every channel well away from both; the checker counts them.

const QColor kDarkInk(36, 34, 32);   // letters on board tiles
const QColor kRackInk(36, 33, 32);   // letters on rack tiles
const QColor kBlankInk(155, 52, 0);  // letters on blank tiles (board only)
const QColor kFace(251, 207, 152);   // tile face: the rack's blank test counts it
const QColor kFaceLight(255, 231, 194);
const QColor kFaceDark(222, 168, 104);
const QColor kFaceEdge(196, 140, 78);
const QColor kValueInk(132, 88, 48);

const QColor kBackTop(40, 47, 68), kBackBottom(27, 31, 47);
const QColor kPanel(238, 233, 222), kPanelEdge(196, 186, 166), kPanelInk(52, 58, 74);
const QColor kPanelHead(110, 82, 48);
const QColor kLight(236, 240, 248), kMuted(160, 170, 192);

const QColor kGreen(52, 172, 25);  // the player's plate on the player's turn (turn test)
const QColor kCyan(0, 174, 201);   // the turn lamp on the player's turn (turn test)

struct Premium {
  QColor fill, label;
  const char* text;
};
Premium PremiumLook(int code) {
  switch (code) {
    case tw::TripleWord: return {QColor(206, 62, 52), QColor(255, 240, 232), "TW"};
    case tw::DoubleWord: return {QColor(243, 174, 166), QColor(160, 46, 46), "DW"};
    case tw::TripleLetter: return {QColor(92, 84, 180), QColor(240, 240, 255), "TL"};
    case tw::DoubleLetter: return {QColor(158, 208, 234), QColor(28, 92, 152), "DL"};
    default: return {QColor(231, 221, 196), QColor(), ""};
  }
}

QColor Shade(const QColor& c, int delta) {
  return QColor(std::clamp(c.red() + delta, 0, 255), std::clamp(c.green() + delta, 0, 255),
                std::clamp(c.blue() + delta, 0, 255));
}

// ---- Drawing helpers -------------------------------------------------------------------------

QRectF F(const tw::Rect& b) { return QRectF(b.left, b.top, b.Width(), b.Height()); }
QRect R(const tw::Rect& b) { return QRect(b.left, b.top, b.Width(), b.Height()); }

QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  return g;
}

// A rounded panel: fill, a one-pixel outline and a light line just inside the top edge.
void Panel(QPainter& p, const QRectF& r, double radius, const QBrush& fill, const QColor& outline,
           const QColor& highlight = QColor()) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(outline);
  p.drawRoundedRect(r, radius, radius);
  p.setBrush(fill);
  p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
  if (highlight.isValid()) {
    p.setClipRect(r.adjusted(0, 0, 0, -(r.height() - 3)));
    p.setBrush(highlight);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    p.setClipping(false);
    p.setBrush(fill);
    p.drawRoundedRect(r.adjusted(1, 2, -1, -1), radius - 1, radius - 1);
  }
  p.restore();
}

void Backdrop(QImage& image) {
  QPainter p(&image);
  p.fillRect(image.rect(), Vertical(image.rect(), kBackTop, kBackBottom));
  // A faint lattice of tile outlines, as if the table were tiled.
  p.setPen(QColor(255, 255, 255, 9));
  for (int x = 0; x < image.width(); x += 24) p.drawLine(x, 0, x, image.height());
  for (int y = 0; y < image.height(); y += 24) p.drawLine(0, y, image.width(), y);
}

QImage NewScreen() {
  QImage image(gp::kCanvasW, gp::kCanvasH, QImage::Format_RGB32);
  Backdrop(image);
  return image;
}

// The bare backdrop under `box`: what a lit plate or lamp is drawn over, so that the rounded
// corners of its unlit look never show through.
QImage Fresh(const tw::Rect& box) { return NewScreen().copy(box.left, box.top, box.Width(), box.Height()); }

// ---- Buttons ---------------------------------------------------------------------------------

struct ButtonLook {
  QColor top, bottom, outline, ink;
};
const ButtonLook kTeal{QColor(22, 140, 148), QColor(10, 108, 116), QColor(6, 70, 76), Qt::white};
const ButtonLook kTealHover{QColor(40, 170, 178), QColor(18, 134, 142), QColor(6, 80, 86), Qt::white};
const ButtonLook kGreenButton{QColor(50, 172, 76), QColor(30, 134, 54), QColor(16, 84, 32), Qt::white};
const ButtonLook kGreenHover{QColor(72, 198, 98), QColor(44, 160, 72), QColor(16, 96, 40), Qt::white};
const ButtonLook kGreyButton{QColor(104, 110, 122), QColor(84, 90, 102), QColor(58, 62, 72), QColor(168, 174, 184)};
const ButtonLook kRed{QColor(208, 48, 56), QColor(166, 28, 38), QColor(110, 16, 22), Qt::white};
const ButtonLook kRedHover{QColor(232, 72, 78), QColor(190, 40, 48), QColor(120, 20, 26), Qt::white};
const ButtonLook kBlue{QColor(38, 124, 222), QColor(38, 124, 222), QColor(20, 74, 150), Qt::white};
const ButtonLook kBlueHover{QColor(66, 148, 238), QColor(66, 148, 238), QColor(24, 86, 166), Qt::white};
const ButtonLook kRoyal{QColor(56, 64, 196), QColor(56, 64, 196), QColor(30, 34, 120), Qt::white};
const ButtonLook kRoyalHover{QColor(80, 88, 220), QColor(80, 88, 220), QColor(36, 40, 136), Qt::white};

using Content = std::function<void(QPainter&, const QRectF&, const ButtonLook&)>;

// Draws a button over a copy of what lies under it, so the rounded corners blend into the
// screen exactly as they will on the page.
QImage Button(const QImage& screen, const tw::Rect& box, const ButtonLook& look, double radius, const Content& content) {
  QImage image = screen.copy(R(box));
  QPainter p(&image);
  const QRectF r(0, 0, box.Width(), box.Height());
  Panel(p, r, radius, Vertical(r, look.top, look.bottom), look.outline, Shade(look.top, 28));
  if (content) content(p, r.adjusted(1, 1, -1, -1), look);
  return image;
}

Content Label(const QString& text, const QFont& font) {
  return [=](QPainter& p, const QRectF& r, const ButtonLook& look) { TextCentred(p, r, text, font, look.ink); };
}

// Where a part of a button's label lies: the ink of `part`, the `skip` characters of `text`
// that precede it taken into account. Used to cut a template around part of a label.
QRect PartInk(const QRectF& area, const QString& text, int skip, const QString& part, const QFont& font) {
  const QRect ink = Ink(font, text);
  const int x = static_cast<int>(std::floor(area.left() + (area.width() - ink.width()) / 2.0)) - ink.left();
  const int base = static_cast<int>(std::floor(area.top() + (area.height() + CapHeight(font)) / 2.0));
  const int partX = x + QFontMetrics(font).horizontalAdvance(text.left(skip));
  return Ink(font, part).translated(partX, base);
}

// A w x h box centred on `ink` (integer halves towards the top-left).
QRect AroundInk(const QRect& ink, int w, int h) {
  return QRect(ink.left() + (ink.width() - w) / 2, ink.top() + (ink.height() - h) / 2, w, h);
}

// ---- Icons -----------------------------------------------------------------------------------

void PlusIcon(QPainter& p, const QRectF& r) {  // template 157: white plus on a blue square
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(8, 66, 150), 1));
  p.setBrush(Vertical(r, QColor(20, 138, 255), QColor(4, 106, 226)));
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  p.setRenderHint(QPainter::Antialiasing, false);
  const int cx = static_cast<int>(r.left()) + 9, cy = static_cast<int>(r.top()) + 9;
  p.fillRect(cx - 1, cy - 6, 3, 13, Qt::white);
  p.fillRect(cx - 6, cy - 1, 13, 3, Qt::white);
  p.restore();
}

void ClockIcon(QPainter& p, const QRectF& r) {  // template 215: dark clock face on a light ground
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c = r.center();
  p.setPen(QPen(QColor(24, 26, 34), 1.5));
  p.setBrush(QColor(52, 56, 70));
  p.drawEllipse(c, 8.2, 8.2);
  p.setPen(QPen(QColor(250, 214, 110), 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c, c + QPointF(0, -5.5));
  p.drawLine(c, c + QPointF(4.0, 1.5));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(210, 214, 226));
  for (int i = 0; i < 12; i += 3) {
    const double a = i * std::numbers::pi / 6;
    p.drawEllipse(c + QPointF(6.3 * std::sin(a), -6.3 * std::cos(a)), 0.9, 0.9);
  }
  p.restore();
}

// A light rim and a fat mark, so that no stretch of the dark backdrop passes for it.
void AlertIcon(QPainter& p, const QRectF& r) {  // template 985: white exclamation mark on a dark square
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(214, 208, 196), 1));
  p.setBrush(QColor(30, 30, 36));
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  p.setRenderHint(QPainter::Antialiasing, false);
  const int x = static_cast<int>(r.left()) + 7, y = static_cast<int>(r.top());
  p.fillRect(x, y + 3, 5, 9, Qt::white);
  p.fillRect(x + 1, y + 12, 3, 1, Qt::white);
  p.fillRect(x, y + 14, 5, 3, Qt::white);
  p.restore();
}

void CloseIcon(QPainter& p, const QRectF& r, const QColor& red) {  // templates 223/224
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Shade(red, -70), 1));
  p.setBrush(red);
  p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
  p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::FlatCap));
  const QPointF c = r.center();
  p.drawLine(c + QPointF(-4.2, -4.2), c + QPointF(4.2, 4.2));
  p.drawLine(c + QPointF(-4.2, 4.2), c + QPointF(4.2, -4.2));
  p.restore();
}

void TriangleIcon(QPainter& p, const QRectF& r, const ButtonLook&) {  // inside the kind-2 button
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  const QPointF c = r.center() + QPointF(1.5, 0);
  p.drawPolygon(QPolygonF({c + QPointF(-5, -7), c + QPointF(7, 0), c + QPointF(-5, 7)}));
  p.restore();
}

void RecallIcon(QPainter& p, const QRectF& r, const ButtonLook& look) {  // circular arrow
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c = r.center();
  p.setPen(QPen(look.ink, 3.0, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(c.x() - 8, c.y() - 8, 16, 16), 100 * 16, 290 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(look.ink);
  // The arrow head at the arc's start (top), pointing left.
  const QPointF tip = c + QPointF(-6.5, -8.0);
  p.drawPolygon(QPolygonF({tip, tip + QPointF(7.5, -5.0), tip + QPointF(7.5, 5.0)}));
  p.restore();
}

void ListIcon(QPainter& p, const QRectF& r, const ButtonLook& look) {
  const int x = static_cast<int>(r.center().x()) - 9, y = static_cast<int>(r.center().y()) - 7;
  for (int i = 0; i < 3; ++i) {
    p.fillRect(x, y + 6 * i, 3, 3, look.ink);
    p.fillRect(x + 6, y + 6 * i, 13, 3, look.ink);
  }
}

void HouseIcon(QPainter& p, const QRectF& r) {  // template 988: white house on dark grey
  p.fillRect(r, QColor(62, 64, 70));
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  const double x = r.left(), y = r.top();
  p.drawPolygon(QPolygonF({{x + 11.5, y + 3}, {x + 21, y + 11.5}, {x + 2, y + 11.5}}));
  p.drawRect(QRectF(x + 5, y + 11, 13, 9));
  p.setBrush(QColor(62, 64, 70));
  p.drawRect(QRectF(x + 10, y + 14, 4, 6));
  p.restore();
}

// Four cut gems, facets in cyans, each on the card colour. `kind` is the template id.
void GemIcon(QPainter& p, const QRectF& r, int kind) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Neighbouring facets differ by more than the search's tolerance (70), so a gem shifted by a
  // pixel no longer passes for itself.
  const QColor light(176, 248, 255), mid(0, 192, 222), deep(0, 108, 148), edge(0, 64, 92);
  const double x = r.left(), y = r.top(), w = r.width(), h = r.height();
  auto poly = [&](std::initializer_list<QPointF> points, const QColor& fill) {
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPolygon(QPolygonF(QList<QPointF>(points)));
  };
  switch (kind) {
    case 982: {  // brilliant: a crown over a pointed pavilion
      poly({{x + 4, y + 2.5}, {x + 15, y + 2.5}, {x + 18.5, y + 7}, {x + 9.5, y + 17.5}, {x + 0.5, y + 7}}, edge);
      poly({{x + 4.6, y + 3.3}, {x + 14.4, y + 3.3}, {x + 17.3, y + 7}, {x + 1.7, y + 7}}, light);
      poly({{x + 1.7, y + 7.6}, {x + 17.3, y + 7.6}, {x + 9.5, y + 16.4}}, mid);
      poly({{x + 9.5, y + 7.6}, {x + 17.3, y + 7.6}, {x + 9.5, y + 16.4}}, deep);
      poly({{x + 7, y + 3.3}, {x + 12, y + 3.3}, {x + 13.5, y + 7}, {x + 5.5, y + 7}}, Qt::white);
      break;
    }
    case 983: {  // emerald cut: an octagon with a table
      poly({{x + 4, y + 1}, {x + 13, y + 1}, {x + 16, y + 4}, {x + 16, y + 13}, {x + 13, y + 16}, {x + 4, y + 16},
            {x + 1, y + 13}, {x + 1, y + 4}},
           edge);
      poly({{x + 4.5, y + 2}, {x + 12.5, y + 2}, {x + 15, y + 4.5}, {x + 15, y + 12.5}, {x + 12.5, y + 15},
            {x + 4.5, y + 15}, {x + 2, y + 12.5}, {x + 2, y + 4.5}},
           deep);
      poly({{x + 5, y + 5}, {x + 12, y + 5}, {x + 12, y + 12}, {x + 5, y + 12}}, mid);
      poly({{x + 5, y + 5}, {x + 12, y + 5}, {x + 5, y + 12}}, light);
      break;
    }
    case 989: {  // round cabochon with a highlight
      p.setPen(QPen(edge, 1));
      QRadialGradient g(QPointF(x + 5.5, y + 5), 10);
      g.setColorAt(0, light);
      g.setColorAt(0.5, mid);
      g.setColorAt(1, deep);
      p.setBrush(g);
      p.drawEllipse(QRectF(x + 1, y + 1, w - 2, h - 2));
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawEllipse(QRectF(x + 3.5, y + 3.5, 3, 2.5));
      break;
    }
    case 990: {  // a drop standing on its point
      poly({{x + 8.5, y + 0.5}, {x + 14.5, y + 8}, {x + 8.5, y + 16.5}, {x + 2.5, y + 8}}, edge);
      poly({{x + 8.5, y + 1.8}, {x + 13.3, y + 8}, {x + 8.5, y + 8}}, light);
      poly({{x + 8.5, y + 1.8}, {x + 3.7, y + 8}, {x + 8.5, y + 8}}, mid);
      poly({{x + 3.7, y + 8}, {x + 13.3, y + 8}, {x + 8.5, y + 15.2}}, deep);
      poly({{x + 8.5, y + 3.5}, {x + 10.5, y + 6.5}, {x + 8.5, y + 6.5}}, Qt::white);
      break;
    }
  }
  (void)w;
  (void)h;
  p.restore();
}

// ---- Tiles -----------------------------------------------------------------------------------

// The face with a soft bevel: lighter along the top and left, darker along the bottom and
// right. Every pixel is opaque; the corners take the edge colour.
void TileFace(QPainter& p, const QRect& r, int bevel) {
  p.fillRect(r, kFace);
  for (int i = 0; i < bevel; ++i) {
    const QColor light = Shade(kFaceLight, -i * 3), dark = Shade(kFaceDark, i * 8);
    p.fillRect(r.left() + i, r.top() + i, r.width() - 2 * i, 1, light);
    p.fillRect(r.left() + i, r.top() + i, 1, r.height() - 2 * i, light);
    p.fillRect(r.left() + i, r.bottom() - i, r.width() - 2 * i, 1, dark);
    p.fillRect(r.right() - i, r.top() + i, 1, r.height() - 2 * i, dark);
  }
  for (const QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
    p.fillRect(corner.x(), corner.y(), 1, 1, kFaceEdge);
}

// Draws `letter` with its ink box's left edge at `left` and its capitals' top at `top`.
void Letter(QPainter& p, int left, int top, QChar letter, const QFont& font, const QColor& ink, double squeeze = 1.0) {
  const QRect box = Ink(font, letter);
  p.save();
  p.setFont(font);
  p.setPen(ink);
  p.translate(left, top);
  p.scale(squeeze, 1.0);
  p.drawText(QPoint(-box.left(), CapHeight(font)), QString(letter));
  p.restore();
}

// Board tiles are one cell, 29 x 29. Letter in the middle, capitals 16 pixels high; the value
// sits in the bottom right corner below the capitals, so the two never share a row. Letters
// that reach down (J, Q) keep clear of the value by moving left.
// The second look draws the tile letters in the monospaced face.
bool g_secondLook = false;

QFont TileFont(int px) {
  if (!g_secondLook) return Font(px, true);
  QFont font = Font(px, true);
  font.setFamily(g_mono);
  return font;
}

const QFont& BoardLetterFont() {
  static const QFont font = TileFont(22);
  return font;
}
const QFont& BoardValueFont() {
  static const QFont font = Font(8, true);
  return font;
}

QImage BoardTile(QChar letter, bool blank) {
  QImage image(29, 29, QImage::Format_RGB32);
  QPainter p(&image);
  TileFace(p, image.rect(), 2);
  if (letter.isNull()) return image;
  const QFont& font = BoardLetterFont();
  const QRect ink = Ink(font, letter);
  constexpr int kTop = 5;  // the capitals' top row; they end at row 20
  int left = (29 - ink.width()) / 2;
  if (!blank) {
    // The value's ink ends at column 25 and row 26 and starts at row 21.
    const QString value = QString::number(tw::LetterValue(letter.toLower().toLatin1()));
    const QRect vink = Ink(BoardValueFont(), value);
    const int vx = 26 - vink.width();
    Text(p, vx - vink.left(), 26 - vink.bottom(), value, BoardValueFont(), kValueInk);
    const int lowest = kTop + CapHeight(font) + ink.bottom();
    if (lowest >= 21) left = std::min(left, vx - 2 - ink.width());
  }
  left = std::max(left, 2);
  Letter(p, left, kTop, letter, font, blank ? kBlankInk : kDarkInk);
  return image;
}

// Rack tiles are 52 x 52, centred on their slots; capitals 32 pixels high, at most 40 wide.
const QFont& RackLetterFont() {
  static const QFont font = TileFont(44);
  return font;
}
const QFont& RackValueFont() {
  static const QFont font = Font(12, true);
  return font;
}

QImage RackTile(const QImage& under, QChar letter) {
  QImage image = under.copy();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kFaceEdge);
  p.drawRoundedRect(QRectF(0, 0, 52, 52), 5, 5);
  p.setBrush(kFaceDark);
  p.drawRoundedRect(QRectF(1, 1, 50, 50), 4, 4);
  p.setBrush(kFaceLight);
  p.drawRoundedRect(QRectF(1, 1, 48, 48), 4, 4);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(3, 3, 46, 45, kFace);
  if (letter.isNull()) return image;
  const QFont& font = RackLetterFont();
  const QRect ink = Ink(font, letter);
  const double squeeze = ink.width() > 40 ? 40.0 / ink.width() : 1.0;
  const int width = static_cast<int>(std::ceil(ink.width() * squeeze));
  const int left = std::max(3, (48 - width) / 2);
  Letter(p, left, 7, letter, font, kRackInk, squeeze);
  const QString value = QString::number(tw::LetterValue(letter.toLower().toLatin1()));
  const QRect vink = Ink(RackValueFont(), value);
  Text(p, 47 - vink.right(), 47 - vink.bottom(), value, RackValueFont(), kValueInk);
  return image;
}

// ---- The board screen (kind 7) --------------------------------------------------------------

void Star(QPainter& p, const QPointF& centre, double outer, double inner, const QColor& colour) {
  QPolygonF star;
  for (int i = 0; i < 10; ++i) {
    const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const double radius = i % 2 ? inner : outer;
    star << centre + QPointF(radius * std::cos(a), radius * std::sin(a));
  }
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(star);
  p.restore();
}

void Rivet(QPainter& p, const QPointF& c) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(96, 60, 20), 1));
  QRadialGradient g(c + QPointF(-1, -1), 4);
  g.setColorAt(0, QColor(255, 236, 170));
  g.setColorAt(1, QColor(196, 150, 62));
  p.setBrush(g);
  p.drawEllipse(c, 3.2, 3.2);
  p.restore();
}

void Board(QPainter& p) {
  const QRectF frame = F(gp::kFrame);
  Panel(p, frame, 7, Vertical(frame, QColor(190, 110, 50), QColor(156, 84, 34)), QColor(84, 42, 16),
        QColor(234, 166, 100));
  // Wood grain: long faint streaks.
  p.save();
  p.setClipRect(frame.adjusted(3, 3, -3, -3));
  for (int i = 0; i < 40; ++i) {
    const int y = gp::kFrame.top + 6 + i * 12 + (i * 7) % 5;
    p.setPen(QColor(120, 60, 20, 26 + (i * 13) % 20));
    p.drawLine(gp::kFrame.left, y, gp::kFrame.right, y + (i % 3) - 1);
  }
  p.restore();
  for (const QPointF c : {QPointF(gp::kFrame.left + 9.5, gp::kFrame.top + 9.5),
                          QPointF(gp::kFrame.right - 8.5, gp::kFrame.top + 9.5),
                          QPointF(gp::kFrame.left + 9.5, gp::kFrame.bottom - 8.5),
                          QPointF(gp::kFrame.right - 8.5, gp::kFrame.bottom - 8.5)})
    Rivet(p, c);

  // The well under the cells, whose colour shows in the one-pixel gaps between them.
  const tw::Rect first = gp::Cell(0, 0), last = gp::Cell(14, 14);
  const QRect well(first.left - 2, first.top - 2, last.right - first.left + 5, last.bottom - first.top + 5);
  p.fillRect(well, QColor(74, 40, 18));
  p.fillRect(well.adjusted(1, 1, -1, -1), QColor(122, 80, 46));

  const QFont labelFont = Font(10, true);
  for (int r = 0; r < 15; ++r) {
    for (int c = 0; c < 15; ++c) {
      const tw::Rect cell = gp::Cell(r, c);
      const Premium look = PremiumLook(tw::PremiumAt(r, c));
      const QRect q = R(cell);
      p.fillRect(q, look.fill);
      p.fillRect(q.left(), q.top(), q.width(), 1, Shade(look.fill, 14));
      p.fillRect(q.left(), q.top(), 1, q.height(), Shade(look.fill, 14));
      p.fillRect(q.left(), q.bottom(), q.width(), 1, Shade(look.fill, -16));
      p.fillRect(q.right(), q.top(), 1, q.height(), Shade(look.fill, -16));
      if (r == tw::kCentre && c == tw::kCentre) {
        Star(p, QPointF(cell.left + 14.5, cell.top + 15), 10.5, 4.4, QColor(178, 60, 52));
      } else if (*look.text) {
        TextCentred(p, QRectF(cell.left, cell.top, 29, 29), look.text, labelFont, look.label);
      }
    }
  }
}

void RackTray(QPainter& p) {
  const QRectF tray = F(gp::kRack);
  Panel(p, tray, 6, Vertical(tray, QColor(140, 86, 46), QColor(118, 70, 36)), QColor(86, 50, 24),
        QColor(170, 116, 70));
  // The ledge the tiles stand on.
  const QRectF ledge(tray.left() + 1, gp::RackTile(0).bottom + 1, tray.width() - 2, tray.bottom() - gp::RackTile(0).bottom - 1);
  p.fillRect(ledge, Vertical(ledge, QColor(176, 118, 68), QColor(146, 94, 52)));
  p.fillRect(QRectF(ledge.left(), ledge.top(), ledge.width(), 1), QColor(200, 146, 92));
  // Shallow hollows where the tiles stand, identical in every slot.
  for (int k = 0; k < 7; ++k) {
    const tw::Rect t = gp::RackTile(k);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(104, 60, 30), 1));
    p.setBrush(QColor(128, 78, 40));
    p.drawRoundedRect(QRectF(t.left + 3.5, t.top + 3.5, t.Width() - 7, t.Height() - 7), 4, 4);
    p.restore();
  }
}

QImage BoardScreenBackground() {
  QImage image = NewScreen();
  QPainter p(&image);
  // Logo.
  {
    const QRectF r = F(gp::kLogo);
    const QRect tile(gp::kLogo.left + 4, gp::kLogo.top + 10, 29, 29);
    p.drawImage(tile.topLeft(), BoardTile('T', false));
    Text(p, tile.right() + 8, gp::kLogo.top + 26, "Tile", Font(21, true, true), QColor(252, 236, 200));
    Text(p, tile.right() + 8, gp::kLogo.top + 44, "Practice", Font(15, true, true), QColor(252, 236, 200));
    (void)r;
  }
  // Both name plates, off; the page draws the one whose turn it is lit.
  for (const tw::Rect& plate : {gp::kPlayerPlate, gp::kOpponentPlate}) {
    const QRectF r = F(plate);
    Panel(p, r, 6, Vertical(r, QColor(72, 80, 102), QColor(58, 64, 84)), QColor(34, 38, 52), QColor(98, 108, 134));
  }
  Board(p);
  // The right-hand panel: bag, opponent, moves.
  {
    const QRectF r = F(gp::kRightPanel);
    Panel(p, r, 6, kPanel, kPanelEdge, Qt::white);
    const QFont head = Font(10, true);
    auto heading = [&](int y, const char* text) {
      Text(p, r.left() + 10, y, text, head, kPanelHead);
      p.fillRect(QRectF(r.left() + 10, y + 4, r.width() - 20, 1), kPanelEdge);
    };
    heading(gp::kRightPanel.top + 20, "TILES IN THE BAG");
    heading(gp::kT157.top - 20, "YOUR OPPONENT");
    heading(gp::kT157.top + 48, "MOVES");
    PlusIcon(p, F(gp::kT157));
    p.fillRect(QRectF(r.left() + 10, gp::kRightPanel.bottom - 34, r.width() - 20, 1), kPanelEdge);
  }
  RackTray(p);
  // Button captions and the lamp, off.
  const QFont caption = Font(10, true);
  TextCentred(p, QRectF(gp::kListButton.left - 10, gp::kListButton.bottom + 3, gp::kListButton.Width() + 20, 12), "PASS",
              caption, kMuted);
  TextCentred(p, QRectF(gp::kRecallButton.left - 10, gp::kRecallButton.bottom + 2, gp::kRecallButton.Width() + 20, 12),
              "RECALL", caption, kMuted);
  {
    const QRectF r = F(gp::kTurnLamp);
    Panel(p, r, 8, Vertical(r, QColor(62, 68, 84), QColor(50, 56, 70)), QColor(30, 34, 44), QColor(80, 88, 106));
    TextCentred(p, r, "WAIT", Font(11, true), QColor(130, 138, 156));
  }
  TextCentred(p, QRectF(gp::kRack.left, gp::kRack.bottom + 4, gp::kRack.Width(), 14),
              "Drag tiles onto the board, then press Play.", Font(11, false), kMuted);
  return image;
}

// ---- The other screens -----------------------------------------------------------------------

QImage TableChoiceScreen() {  // kind 1
  QImage image = NewScreen();
  QPainter p(&image);
  const QRectF outer = F(gp::kPanel1);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(120, 18, 26));
  p.drawRoundedRect(outer, 9, 9);
  p.setBrush(Vertical(outer, QColor(214, 52, 60), QColor(176, 32, 42)));
  p.drawRoundedRect(outer.adjusted(1, 1, -1, -1), 8, 8);
  const QRectF inner = outer.adjusted(9, 9, -9, -9);
  p.setBrush(QColor(255, 255, 255));
  p.drawRoundedRect(inner, 11, 11);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QColor grey(54, 54, 54);
  Text(p, static_cast<int>(inner.left()) + 24, static_cast<int>(inner.top()) + 30, "Choose your table", Font(22, true, true),
       QColor(176, 32, 42));
  // The dark grey text runs through the rectangle the assistant checks for this grey.
  const QFont body = Font(14, false);
  const int x = static_cast<int>(inner.left()) + 24;
  Text(p, x, gp::kGreyCheck1.top + 22, "How would you like to play this game?", body, grey);
  Text(p, x, gp::kGreyCheck1.top + 44, "Classic: no clock, take all the time you need.", body, grey);
  Text(p, x, gp::kGreyCheck1.top + 66, "Blitz: three minutes a side (coming soon).", body, grey);
  const QRectF blitz(gp::kButton1.left - 170, gp::kButton1.top, 150, gp::kButton1.Height());
  Panel(p, blitz, 6, Vertical(blitz, kGreyButton.top, kGreyButton.bottom), kGreyButton.outline);
  TextCentred(p, blitz, "Blitz", Font(16, true), kGreyButton.ink);
  return image;
}

QImage AdvertScreen() {  // kind 2
  QImage image = NewScreen();
  QPainter p(&image);
  const QFont body = Font(13, false);
  Text(p, 40, 80, "A short break", Font(22, true, true), QColor(252, 236, 200));
  Text(p, 40, 108, "Your game continues", body, kLight);
  Text(p, 40, 126, "after this message.", body, kLight);
  Text(p, 40, 160, "Thanks for playing!", body, kMuted);
  const QRectF controls(40, gp::kButton2.top - 40, gp::kButton2.right + 18 - 40, gp::kT223.bottom + 26 - (gp::kButton2.top - 40));
  Panel(p, controls, 10, QColor(50, 58, 82), QColor(70, 80, 108));
  Text(p, 56, gp::kButton2.top - 16, "SKIP THE AD", Font(10, true), kMuted);
  Text(p, 56, gp::kButton2.top + 20, "Back to the game", Font(14, true), kLight);
  Text(p, 56, gp::kT223.top + 14, "Close the ad", Font(13, false), kLight);
  p.fillRect(QRectF(56, (gp::kButton2.bottom + gp::kT223.top) / 2.0, controls.width() - 32, 1), QColor(70, 80, 108));

  // The advertisement: an invented berry soda, in purples and creams.
  const QRectF ad(340, 50, 470, 500);
  Text(p, static_cast<int>(ad.left()), static_cast<int>(ad.top()) - 10, "ADVERTISEMENT", Font(10, true), kMuted);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(ad, QColor(92, 38, 96), QColor(54, 20, 66)));
  p.drawRoundedRect(ad, 12, 12);
  // Bubbles.
  for (int i = 0; i < 26; ++i) {
    const double bx = ad.left() + 30 + (i * 73) % 410, by = ad.top() + 40 + (i * 131) % 420, br = 3 + (i * 7) % 9;
    p.setBrush(QColor(255, 220, 240, 30 + (i * 11) % 40));
    p.drawEllipse(QPointF(bx, by), br, br);
  }
  // The bottle.
  const QPointF base(ad.left() + 330, ad.top() + 440);
  QPainterPath bottle;
  bottle.moveTo(base + QPointF(-48, 0));
  bottle.lineTo(base + QPointF(-48, -200));
  bottle.cubicTo(base + QPointF(-48, -250), base + QPointF(-16, -260), base + QPointF(-16, -300));
  bottle.lineTo(base + QPointF(-16, -340));
  bottle.lineTo(base + QPointF(16, -340));
  bottle.lineTo(base + QPointF(16, -300));
  bottle.cubicTo(base + QPointF(16, -260), base + QPointF(48, -250), base + QPointF(48, -200));
  bottle.lineTo(base + QPointF(48, 0));
  bottle.closeSubpath();
  p.setBrush(Vertical(QRectF(base.x() - 48, base.y() - 340, 96, 340), QColor(232, 120, 170), QColor(150, 40, 96)));
  p.drawPath(bottle);
  p.setBrush(QColor(250, 236, 210));
  p.drawRoundedRect(QRectF(base.x() - 48, base.y() - 170, 96, 70), 4, 4);
  p.setBrush(QColor(96, 30, 70));
  p.drawRect(QRectF(base.x() - 18, base.y() - 352, 36, 14));
  p.setRenderHint(QPainter::Antialiasing, false);
  TextCentred(p, QRectF(base.x() - 48, base.y() - 160, 96, 26), "BRAMBLE", Font(15, true, true), QColor(120, 30, 80));
  TextCentred(p, QRectF(base.x() - 48, base.y() - 134, 96, 22), "FIZZ", Font(15, true, true), QColor(120, 30, 80));
  const QColor cream(252, 236, 214);
  Text(p, static_cast<int>(ad.left()) + 30, static_cast<int>(ad.top()) + 70, "Bramblefizz", Font(32, true, true), cream);
  Text(p, static_cast<int>(ad.left()) + 30, static_cast<int>(ad.top()) + 100, "The sparkling", Font(17, false), cream);
  Text(p, static_cast<int>(ad.left()) + 30, static_cast<int>(ad.top()) + 122, "berry soda.", Font(17, false), cream);
  Text(p, static_cast<int>(ad.left()) + 30, static_cast<int>(ad.bottom()) - 60, "Now in", Font(14, false), cream);
  Text(p, static_cast<int>(ad.left()) + 30, static_cast<int>(ad.bottom()) - 38, "blackcurrant.", Font(14, true), cream);
  return image;
}

QImage LobbyScreen() {  // kind 3
  QImage image = NewScreen();
  QPainter p(&image);
  const QRectF panel = F(gp::kPanel3);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(196, 222, 255));  // the light rim
  p.drawRoundedRect(panel, 13, 13);
  p.setBrush(QColor(20, 52, 120));
  p.drawRoundedRect(panel.adjusted(3, 3, -3, -3), 10, 10);
  p.setBrush(Vertical(panel, QColor(34, 86, 176), QColor(22, 58, 134)));
  p.drawRoundedRect(panel.adjusted(4, 4, -4, -4), 9, 9);
  p.setRenderHint(QPainter::Antialiasing, false);
  const int x = gp::kPanel3.left + 36;
  Text(p, x, gp::kPanel3.top + 58, "Next game", Font(28, true, true), Qt::white);
  Text(p, x, gp::kPanel3.top + 88, "A new table is ready for you.", Font(15, false), QColor(214, 228, 250));
  const QFont label = Font(13, true), value = Font(14, false);
  const QColor labelInk(160, 190, 236), valueInk(Qt::white);
  const char* rows[][2] = {{"Opponent", ""}, {"Board", "Classic, 15 x 15"}, {"Word list", "Practice list"}, {"Rack", "7 tiles"}};
  for (int i = 0; i < 4; ++i) {
    Text(p, x, gp::kPanel3.top + 150 + 34 * i, rows[i][0], label, labelInk);
    Text(p, x + 120, gp::kPanel3.top + 150 + 34 * i, rows[i][1], value, valueInk);
  }
  // A word laid out in tiles, as a greeting.
  const QString word = "READY";
  const int tilesLeft = gp::kPanel3.left + (gp::kPanel3.Width() - (5 * 58 - 6)) / 2;
  for (int i = 0; i < word.size(); ++i) {
    const QRect at(tilesLeft + i * 58, gp::kPanel3.top + 310, gp::kRackTile, gp::kRackTile);
    p.drawImage(at.topLeft(), RackTile(image.copy(at), word[i]));
  }
  Text(p, x, gp::kButton3.top + 24, "Press Next when you are ready to play.", Font(13, false), QColor(200, 216, 244));
  return image;
}

QImage StillThereScreen() {  // kind 4
  QImage image = NewScreen();
  QPainter p(&image);
  const QRectF card = F(gp::kCard4);
  Panel(p, card, 12, QColor(250, 247, 240), QColor(180, 172, 156), Qt::white);
  p.fillRect(QRectF(card.left() + 1, card.top() + 58, card.width() - 2, 1), QColor(222, 214, 198));
  Text(p, gp::kCard4.left + 28, gp::kCard4.top + 38, "Are you still there?", Font(22, true, true), QColor(60, 52, 44));
  AlertIcon(p, F(gp::kT985));
  const QFont body = Font(15, false);
  const QColor ink(70, 66, 60);
  const int x = gp::kCard4.left + 40;
  Text(p, x, 150, "You have not moved for a while.", body, ink);
  Text(p, x, 176, "Tables are held for players who are away", body, ink);
  Text(p, x, 202, "for a few minutes only.", body, ink);
  // A tile asleep.
  p.drawImage(QPoint(398, 276), RackTile(image.copy(398, 276, gp::kRackTile, gp::kRackTile), 'Z'));
  Text(p, 458, 286, "z", Font(16, true), QColor(150, 140, 126));
  Text(p, 472, 270, "z", Font(20, true), QColor(150, 140, 126));
  Text(p, 488, 250, "z", Font(24, true), QColor(150, 140, 126));
  TextCentred(p, QRectF(card.left(), 420, card.width(), 20), "Press the button below to keep your seat.", body, ink);
  return image;
}

QImage GameOverScreen() {  // kind 5
  QImage image = NewScreen();
  QPainter p(&image);
  const QRectF card = F(gp::kCard5);
  Panel(p, card, 12, QColor(250, 247, 240), QColor(180, 172, 156), Qt::white);
  TextCentred(p, QRectF(card.left(), card.top() + 20, card.width(), 40), "Game over", Font(30, true, true), QColor(60, 52, 44));
  p.fillRect(QRectF(card.left() + 40, card.top() + 74, card.width() - 80, 1), QColor(222, 214, 198));
  // The statistics box in which the clock sits.
  const QRectF stats(gp::kT215.left - 16, gp::kT215.top - 12, 96, 44);
  Panel(p, stats, 6, QColor(236, 232, 222), QColor(206, 198, 182));
  ClockIcon(p, F(gp::kT215));
  Text(p, gp::kT215.left - 16, static_cast<int>(stats.top()) - 8, "GAME TIME", Font(10, true), QColor(140, 130, 116));
  Text(p, 190, 460, "Play again?", Font(15, true), QColor(90, 84, 76));
  return image;
}

QImage GemScreen() {  // kind 6
  QImage image = NewScreen();
  QPainter p(&image);
  const QRectF card = F(gp::kCard6);
  Panel(p, card, 12, QColor(250, 247, 240), QColor(180, 172, 156), Qt::white);
  Text(p, gp::kCard6.left + 28, gp::kCard6.top + 42, "Daily reward", Font(24, true, true), QColor(60, 52, 44));
  Text(p, gp::kCard6.left + 28, gp::kCard6.top + 72, "Thanks for playing today!", Font(15, false), QColor(90, 84, 76));
  Text(p, gp::kGemX - 44, gp::kGemY - 10, "YOUR GEMS", Font(10, true), QColor(140, 130, 116));
  // Three large gems on the left, the same cut as the small ones, drawn big.
  for (int i = 0; i < 3; ++i) {
    p.save();
    p.translate(gp::kCard6.left + 40 + i * 56, 150);
    p.scale(48.0 / 19, 48.0 / 19);
    GemIcon(p, QRectF(0, 0, 19, 19), 982);
    p.restore();
  }
  return image;
}

// ---- Bitmap fonts for the page's own text ----------------------------------------------------

// The page writes names, scores and messages with these, so that its text looks the same in
// every browser. One strip per style: each character in a cell 4 pixels wider than its
// advance on each side, white with the coverage in alpha; the page tints it.
struct FontStyle {
  const char* name;
  int px;
  bool bold, serif;
};
constexpr FontStyle kFontStyles[] = {
    {"small", 11, false, false}, {"smallbold", 11, true, false}, {"body", 13, false, false}, {"bold", 13, true, false},
    {"label", 15, true, false},  {"big", 24, true, false},   {"title", 22, true, true},
};
const QString kFontChars = [] {
  QString s;
  for (int c = 32; c < 127; ++c) s += QChar(c);
  s += QString::fromUtf8("×–·…’");
  return s;
}();

struct FontStrip {
  QImage image;
  int ascent = 0, height = 0;
  std::vector<std::array<int, 3>> cells;  // x in the strip, width of the cell, advance
};

FontStrip MakeFontStrip(const FontStyle& style) {
  const QFont font = Font(style.px, style.bold, style.serif);
  const QFontMetrics m(font);
  FontStrip strip;
  strip.ascent = m.ascent() + 2;
  strip.height = m.height() + 4;
  int width = 0;
  for (QChar ch : kFontChars) {
    const int advance = m.horizontalAdvance(ch);
    strip.cells.push_back({width, advance + 8, advance});
    width += advance + 8;
  }
  strip.image = QImage(width, strip.height, QImage::Format_ARGB32);
  strip.image.fill(Qt::transparent);
  QPainter p(&strip.image);
  p.setFont(font);
  p.setPen(Qt::white);
  for (int i = 0; i < kFontChars.size(); ++i) p.drawText(QPoint(strip.cells[i][0] + 4, strip.ascent), QString(kFontChars[i]));
  return strip;
}

// ---- Output ----------------------------------------------------------------------------------

// The second look's colours: red, green and blue turned one place round, so every panel, button,
// frame and backdrop changes hue, and green taken down the more the lighter it is, so light greys
// turn lilac while dark ones (the text the table choice is told by) stay nearly as they are. The
// drawing stays as it is. The pictures that carry the colours the assistant tests (the tile
// sheets with their inks and face, the lit name plate, the lit lamp) and the white font strips
// are kept as drawn.
QImage Recoloured(const QImage& image) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const int green = qBlue(line[x]) - 3 * qBlue(line[x]) * qBlue(line[x]) / (10 * 255);
      line[x] = qRgba(qGreen(line[x]), green, qRed(line[x]), qAlpha(line[x]));
    }
  }
  return out.convertToFormat(image.format());
}

bool KeepsItsColours(const QString& name) {
  return name.startsWith("font-") || name == "board-tiles.png" || name == "rack-tiles.png" ||
         name == "plate-player.png" || name == "lamp-on.png";
}

// The backdrop under `box` in this look's colours, for the pictures that keep their colours.
QImage FreshAsShown(const tw::Rect& box) { return g_secondLook ? Recoloured(Fresh(box)) : Fresh(box); }

struct Output {
  QDir pictures, templates;
  bool ok = true;
  QString js;  // layout.js, written last

  void Picture(const QString& name, const QImage& image) {
    // The page's text keeps its fonts in both looks.
    if (g_secondLook && name.startsWith("font-")) return;
    // Saved without colour-space chunks so no browser adjusts the colours.
    QImage plain = g_secondLook && !KeepsItsColours(name) ? Recoloured(image) : image;
    plain.setColorSpace(QColorSpace());
    if (!plain.save(pictures.filePath(name), "PNG")) {
      std::fprintf(stderr, "tw_make_game_pictures: cannot write %s\n", qPrintable(pictures.filePath(name)));
      ok = false;
    }
  }
  void Template(int id, const QImage& image) {
    // The home button is the site's, outside the game: the second look keeps it.
    if (g_secondLook && id == 988) return;
    QImage plain = (g_secondLook ? Recoloured(image) : image).convertToFormat(QImage::Format_RGB32);
    plain.setColorSpace(QColorSpace());
    const QString path = templates.filePath(QString::number(id) + ".png");
    if (!plain.save(path, "PNG")) {
      std::fprintf(stderr, "tw_make_game_pictures: cannot write %s\n", qPrintable(path));
      ok = false;
    }
  }
};

QString JsBox(const tw::Rect& b) { return QString("[%1, %2, %3, %4]").arg(b.left).arg(b.top).arg(b.Width()).arg(b.Height()); }

// A button of the page: a face per state, and for the normal and hover faces the template cut
// from them at `normalCut` and `hoverCut` (relative to the button).
struct ButtonSpec {
  QString name;
  int screen;
  tw::Rect box;
  ButtonLook normal, hover;
  double radius;
  Content content;
  int normalId, hoverId;
  QRect normalCut, hoverCut;
  bool hasDisabled = false;
};

QString MakeButton(Output& out, const QImage& screen, const ButtonSpec& b) {
  const QImage normal = Button(screen, b.box, b.normal, b.radius, b.content);
  const QImage hover = Button(screen, b.box, b.hover, b.radius, b.content);
  out.Picture(b.name + "-normal.png", normal);
  out.Picture(b.name + "-hover.png", hover);
  if (b.normalId) out.Template(b.normalId, normal.copy(b.normalCut));
  if (b.hoverId) out.Template(b.hoverId, hover.copy(b.hoverCut));
  if (b.hasDisabled) out.Picture(b.name + "-disabled.png", Button(screen, b.box, kGreyButton, b.radius, b.content));
  QString js = QString("    %1: {screen: %2, box: %3, disabled: %4,\n").arg(b.name).arg(b.screen).arg(JsBox(b.box)).arg(b.hasDisabled ? "true" : "false");
  const auto at = [&](int id, const QRect& cut) {
    return id ? QString("{id: %1, at: [%2, %3]}").arg(id).arg(b.box.left + cut.x()).arg(b.box.top + cut.y()) : QString("null");
  };
  js += QString("      normalTemplate: %1, hoverTemplate: %2},\n").arg(at(b.normalId, b.normalCut), at(b.hoverId, b.hoverCut));
  return js;
}

// The cut of a w x h template around part of a button's label, relative to the button.
QRect LabelCut(const tw::Rect& box, const QString& text, int skip, const QString& part, const QFont& font, int w, int h) {
  return AroundInk(PartInk(QRectF(1, 1, box.Width() - 2, box.Height() - 2), text, skip, part, font), w, h);
}

bool Run(const QString& root) {
  Output out;
  out.pictures = QDir(root + (g_secondLook ? "/practice/pictures/look2" : "/practice/pictures"));
  out.templates = QDir(root + (g_secondLook ? "/practice/pictures/look2/templates" : "/resources/templates"));
  if (!out.pictures.mkpath(".") || !out.templates.mkpath(".")) {
    std::fprintf(stderr, "tw_make_game_pictures: cannot create the output folders under %s\n", qPrintable(root));
    return false;
  }
  QString js;
  QTextStream s(&js);
  s << "// Drawn by tools/game_pictures (target regenerate-game-pictures): do not edit by hand.\n"
    << "// Where the practice page puts each picture; boxes are [x, y, width, height] in canvas\n"
    << "// pixels, and every template is drawn at `at` (its top-left corner).\n"
    << "var PRACTICE_LAYOUT = {\n"
    << "  canvas: [" << gp::kCanvasW << ", " << gp::kCanvasH << "],\n"
    << "  anchor: [" << gp::kAX << ", " << gp::kAY << "],\n";

  // Screens.
  const QImage board = BoardScreenBackground();
  const QImage screens[] = {TableChoiceScreen(), AdvertScreen(), LobbyScreen(), StillThereScreen(), GameOverScreen(),
                            GemScreen(), board};
  for (int k = 1; k <= 7; ++k) out.Picture(QString("screen%1.png").arg(k), screens[k - 1]);

  out.Template(228, board.copy(R(gp::kT228)));
  out.Template(157, board.copy(R(gp::kT157)));
  out.Template(227, screens[0].copy(R(gp::kT227)));
  out.Template(220, screens[2].copy(R(gp::kT220)));
  out.Template(985, screens[3].copy(R(gp::kT985)));
  out.Template(215, screens[4].copy(R(gp::kT215)));
  {
    QImage hover = screens[1].copy();
    QPainter p(&hover);
    CloseIcon(p, F(gp::kT223), QColor(226, 54, 54));
    p.end();
    out.Template(223, hover.copy(R(gp::kT223)));  // the normal shade is drawn into the screen too
    QImage lit = screens[1].copy();
    QPainter q(&lit);
    CloseIcon(q, F(gp::kT223), QColor(250, 96, 86));
    q.end();
    out.Template(224, lit.copy(R(gp::kT223)));
  }
  const int gems[] = {989, 990, 982, 983};
  const int gemSize[] = {15, 17, 19, 17};
  s << "  gemAt: [" << gp::kGemX << ", " << gp::kGemY << "],\n";
  for (int i = 0; i < 4; ++i) {
    QImage with = screens[5].copy();
    QPainter p(&with);
    const tw::Rect box = tw::RectFromExtent(gp::kGemX, gp::kGemY, gemSize[i], gemSize[i]);
    GemIcon(p, F(box), gems[i]);
    p.end();
    out.Template(gems[i], with.copy(R(box)));
  }
  {
    QImage house(23, 23, QImage::Format_RGB32);
    QPainter p(&house);
    HouseIcon(p, QRectF(0, 0, 23, 23));
    p.end();
    out.Template(988, house);
  }
  s << "  screenTemplates: {\n"
    << "    1: [{id: 227, at: [" << gp::kT227.left << ", " << gp::kT227.top << "]}],\n"
    << "    2: [{id: 223, at: [" << gp::kT223.left << ", " << gp::kT223.top << "], hover: 224}],\n"
    << "    3: [{id: 220, at: [" << gp::kT220.left << ", " << gp::kT220.top << "]}],\n"
    << "    4: [{id: 985, at: [" << gp::kT985.left << ", " << gp::kT985.top << "]}],\n"
    << "    5: [{id: 215, at: [" << gp::kT215.left << ", " << gp::kT215.top << "]}],\n"
    << "    6: [],\n"
    << "    7: [{id: 228, at: [" << gp::kT228.left << ", " << gp::kT228.top << "]}, {id: 157, at: [" << gp::kT157.left << ", "
    << gp::kT157.top << "]}]\n  },\n";

  // Buttons.
  s << "  buttons: {\n";
  {
    const QFont playFont = Font(15, true);
    ButtonSpec play{"play", 7, gp::kPlayButton, kGreenButton, kGreenHover, 6, Label("Play", playFont), 171, 172, {}, {}, true};
    play.normalCut = play.hoverCut = LabelCut(play.box, "Play", 0, "Play", playFont, 43, 14);
    s << MakeButton(out, board, play);

    ButtonSpec recall{"recall", 7, gp::kRecallButton, kTeal, kTealHover, 7, RecallIcon, 173, 174, {}, {}, true};
    recall.normalCut = recall.hoverCut = QRect((recall.box.Width() - 25) / 2, (recall.box.Height() - 25) / 2, 25, 25);
    s << MakeButton(out, board, recall);

    ButtonSpec list{"list", 7, gp::kListButton, kTeal, kTealHover, 6, ListIcon, 225, 226, {}, {}, true};
    list.normalCut = list.hoverCut = QRect((list.box.Width() - 25) / 2, (list.box.Height() - 20) / 2, 25, 20);
    s << MakeButton(out, board, list);

    // The notice's Close button lies over the notice box, so its face is drawn over the box.
    QImage withNotice = board.copy();
    {
      QPainter p(&withNotice);
      const QRectF r = F(gp::kNotice);
      Panel(p, r, 8, QColor(250, 247, 240), QColor(170, 160, 140), Qt::white);
    }
    out.Picture("notice.png", withNotice.copy(R(gp::kNotice)));
    const QFont closeFont = Font(14, true);
    ButtonSpec close{"close", 7, gp::kCloseButton, kTeal, kTealHover, 6, Label("Close", closeFont), 218, 219, {}, {}, false};
    close.normalCut = LabelCut(close.box, "Close", 1, "los", closeFont, 28, 14);
    close.hoverCut = LabelCut(close.box, "Close", 1, "los", closeFont, 26, 16);
    s << MakeButton(out, withNotice, close);

    const QFont classicFont = Font(16, true);
    ButtonSpec classic{"classic", 1, gp::kButton1, kRed, kRedHover, 6, Label("Classic", classicFont), 169, 170, {}, {}, false};
    classic.normalCut = classic.hoverCut = LabelCut(classic.box, "Classic", 2, "ass", classicFont, 34, 15);
    s << MakeButton(out, screens[0], classic);

    ButtonSpec resume{"continue", 2, gp::kButton2, kBlue, kBlueHover, 15, TriangleIcon, 167, 168, {}, {}, false};
    resume.normalCut = resume.hoverCut = QRect((resume.box.Width() - 21) / 2, (resume.box.Height() - 22) / 2, 21, 22);
    s << MakeButton(out, screens[1], resume);

    const QFont nextFont = Font(17, true);
    ButtonSpec next{"next", 3, gp::kButton3, kTeal, kTealHover, 7, Label("Next", nextFont), 221, 222, {}, {}, false};
    next.normalCut = next.hoverCut = LabelCut(next.box, "Next", 1, "ext", nextFont, 32, 17);
    s << MakeButton(out, screens[2], next);

    // A wide flat face with its label in the middle, so that its left part is bare face: that
    // part is the template.
    const QFont hereFont = Font(16, true);
    ButtonSpec here{"here", 4, gp::kButton4, kBlue, kBlueHover, 8, Label("I'm still here", hereFont), 987, 986, {}, {}, false};
    here.normalCut = here.hoverCut = QRect(8, 6, 83, 17);
    s << MakeButton(out, screens[3], here);

    const QFont rematchFont = Font(17, true);
    ButtonSpec rematch{"rematch", 5, gp::kButton5, kTeal, kTealHover, 7, Label("Rematch", rematchFont), 216, 217, {}, {}, false};
    rematch.normalCut = LabelCut(rematch.box, "Rematch", 1, "ema", rematchFont, 46, 17);
    rematch.hoverCut = LabelCut(rematch.box, "Rematch", 1, "ema", rematchFont, 39, 20);
    s << MakeButton(out, screens[4], rematch);

    // Flat bars: the top rows of the face, above the label.
    const QFont collectFont = Font(16, true);
    auto lowLabel = [collectFont](const QString& text) {
      return Content([=](QPainter& p, const QRectF& r, const ButtonLook& look) {
        TextCentred(p, r.adjusted(0, 8, 0, 0), text, collectFont, look.ink);
      });
    };
    ButtonSpec collect{"collect", 6, gp::kButton6, kBlue, kBlueHover, 4, lowLabel("Collect"), 991, 992, {}, {}, false};
    collect.normalCut = QRect(3, 1, 123, 8);
    collect.hoverCut = QRect(5, 2, 120, 7);
    s << MakeButton(out, screens[5], collect);
    ButtonSpec wide{"collectAll", 6, gp::kButton6Wide, kRoyal, kRoyalHover, 4, lowLabel("Collect all"), 981, 0, {}, {}, false};
    wide.normalCut = QRect(6, 1, 372, 9);
    s << MakeButton(out, screens[5], wide);
  }
  s << "  },\n";

  // Turn markers and panels.
  {
    QImage plate = FreshAsShown(gp::kPlayerPlate);
    {
      QPainter p(&plate);
      const QRectF r(0, 0, plate.width(), plate.height());
      Panel(p, r, 6, Vertical(r, QColor(64, 186, 40), QColor(44, 160, 18)), QColor(22, 92, 10), QColor(120, 214, 96));
    }
    out.Picture("plate-player.png", plate);
    QImage opp = Fresh(gp::kOpponentPlate);
    {
      QPainter p(&opp);
      const QRectF r(0, 0, opp.width(), opp.height());
      Panel(p, r, 6, Vertical(r, QColor(232, 158, 46), QColor(206, 128, 26)), QColor(120, 70, 10), QColor(252, 204, 120));
    }
    out.Picture("plate-opponent.png", opp);
    QImage lamp = FreshAsShown(gp::kTurnLamp);
    {
      QPainter p(&lamp);
      const QRectF r(0, 0, lamp.width(), lamp.height());
      Panel(p, r, 8, Vertical(r, QColor(40, 200, 224), kCyan), QColor(0, 104, 122), QColor(150, 236, 248));
      TextCentred(p, r, "GO", Font(17, true), Qt::white);
    }
    out.Picture("lamp-on.png", lamp);
  }
  s << "  plates: {player: " << JsBox(gp::kPlayerPlate) << ", opponent: " << JsBox(gp::kOpponentPlate) << "},\n"
    << "  lamp: " << JsBox(gp::kTurnLamp) << ",\n"
    << "  notice: " << JsBox(gp::kNotice) << ",\n"
    << "  rightPanel: " << JsBox(gp::kRightPanel) << ",\n"
    << "  plus: " << JsBox(gp::kPlusButton) << ",\n"
    << "  frame: " << JsBox(gp::kFrame) << ",\n"
    << "  rack: " << JsBox(gp::kRack) << ",\n"
    << "  stats5: " << JsBox(tw::RectFromExtent(gp::kT215.left - 16, gp::kT215.top - 12, 96, 44)) << ",\n"
    << "  cards: {1: " << JsBox(gp::kPanel1) << ", 3: " << JsBox(gp::kPanel3) << ", 4: " << JsBox(gp::kCard4) << ", 5: "
    << JsBox(gp::kCard5) << ", 6: " << JsBox(gp::kCard6) << "},\n";

  // Tiles.
  {
    QImage sheet(27 * 29, 2 * 29, QImage::Format_RGB32);
    QPainter p(&sheet);
    for (int i = 0; i < 26; ++i) {
      p.drawImage(i * 29, 0, BoardTile(QChar('A' + i), false));
      p.drawImage(i * 29, 29, BoardTile(QChar('A' + i), true));
    }
    p.drawImage(26 * 29, 0, BoardTile(QChar(), false));
    p.drawImage(26 * 29, 29, BoardTile(QChar(), true));
    p.end();
    out.Picture("board-tiles.png", sheet);

    // What shows at a rack tile's rounded corners is the tray as this look colours it.
    const QImage under = (g_secondLook ? Recoloured(board) : board).copy(R(gp::RackTile(0)));
    QImage rack(27 * 52, 52, QImage::Format_RGB32);
    QPainter q(&rack);
    for (int i = 0; i < 26; ++i) q.drawImage(i * 52, 0, RackTile(under, QChar('A' + i)));
    q.drawImage(26 * 52, 0, RackTile(under, QChar()));
    q.end();
    out.Picture("rack-tiles.png", rack);
  }
  s << "  boardTiles: {file: \"board-tiles.png\", size: 29, letterRow: 0, blankRow: 1, faceColumn: 26},\n"
    << "  rackTiles: {file: \"rack-tiles.png\", size: " << gp::kRackTile << ", faceColumn: 26, first: ["
    << gp::RackTile(0).left << ", " << gp::RackTile(0).top << "], pitch: 59},\n";

  // Fonts.
  s << "  fontChars: \"";
  for (QChar ch : kFontChars) {
    if (ch == '"' || ch == '\\') s << '\\';
    s << ch;
  }
  s << "\",\n  fonts: {\n";
  for (const FontStyle& style : kFontStyles) {
    const FontStrip strip = MakeFontStrip(style);
    const QString file = QString("font-%1.png").arg(style.name);
    out.Picture(file, strip.image);
    s << "    " << style.name << ": {file: \"" << file << "\", height: " << strip.height << ", ascent: " << strip.ascent
      << ", pad: 4, cells: [";
    for (size_t i = 0; i < strip.cells.size(); ++i)
      s << (i ? "," : "") << strip.cells[i][0] << "," << strip.cells[i][1] << "," << strip.cells[i][2];
    s << "]},\n";
  }
  s << "  }\n};\n";
  s.flush();

  // The second look puts everything where the first does: one layout.js serves both.
  if (g_secondLook) return out.ok;
  QFile file(out.pictures.filePath("layout.js"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(js.toUtf8()) < 0) {
    std::fprintf(stderr, "tw_make_game_pictures: cannot write %s\n", qPrintable(file.fileName()));
    return false;
  }
  return out.ok;
}

int RunProgram(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const bool second = argc == 4 && std::string(argv[2]) == "--look" && std::string(argv[3]) == "2";
  if (argc != 2 && !second) {
    std::fprintf(stderr, "usage: tw_make_game_pictures SOURCE_ROOT [--look 2]\n");
    return 2;
  }
  g_secondLook = second;
  if (!LoadFonts()) return 1;
  return Run(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  return tw::RunReportingExceptions("tw_make_game_pictures", [&] { return RunProgram(argc, argv); });
}
