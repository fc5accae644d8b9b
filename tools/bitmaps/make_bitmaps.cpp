// tw_make_bitmaps OUTPUT_FOLDER: draws the program's bitmaps (icon, board, tiles and the button
// strips) and writes each as <resource id>.png into OUTPUT_FOLDER, and the icon once more, at the
// sizes Windows shows, as 128.ico for the Windows program's file.
//
// A button strip holds four images of equal height stacked vertically: normal, pressed,
// focused, disabled (the AUTO PLAY switch: off, pressed, on, disabled).

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/top_level.h"
#include "model/board.h"

namespace {

enum class Look { Normal, Pressed, Focused, Disabled };

// Fonts are loaded from files instead of being matched by family name, so that every machine
// draws the same pixels (the files come with Debian's fonts-dejavu-core).
constexpr const char* kSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSansBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

QString g_family;  // the family of the two files above, set once by LoadFonts

bool LoadFonts() {
  for (const char* file : {kSansFile, kSansBoldFile}) {
    if (!QFile::exists(file)) {
      std::fprintf(stderr, "tw_make_bitmaps: font file %s is missing (install fonts-dejavu-core)\n", file);
      return false;
    }
    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0) {
      std::fprintf(stderr, "tw_make_bitmaps: cannot load font file %s\n", file);
      return false;
    }
    g_family = QFontDatabase::applicationFontFamilies(id).value(0);
  }
  return true;
}

QFont Font(int pixelSize, bool bold, bool antialias = true) {
  QFont font(g_family);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferFullHinting);
  if (!antialias) font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// Labels are all capitals, so they are centred on their ink rather than on the font's ascent
// and descent, which would put them visibly low in a 13-pixel button.
void DrawCentredText(QPainter& p, const QRect& box, const QString& text) {
  const QRect ink = QFontMetrics(p.font()).tightBoundingRect(text);
  p.drawText(QPoint(box.left() + (box.width() - ink.width()) / 2 - ink.left(),
                    box.top() + (box.height() - ink.height()) / 2 - ink.top()),
             text);
}

// Tile values and premium labels are 5 pixels high: at that size a drawn font loses strokes
// to hinting or blurs, a fixed pixel pattern stays sharp.
struct PixelGlyph {
  char ch;
  std::array<const char*, 5> rows;
};
constexpr PixelGlyph kPixelFont[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#", "##", ".#", ".#", ".#"}},
    {'2', {"###", "..#", "###", "#..", "###"}}, {'3', {"###", "..#", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", "..#", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "###"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}}, {'W', {"#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
};

const PixelGlyph& Glyph(char ch) {
  for (const PixelGlyph& glyph : kPixelFont)
    if (glyph.ch == ch) return glyph;
  return kPixelFont[0];
}

int PixelTextWidth(std::string_view text) {
  int width = -1;
  for (char ch : text) width += static_cast<int>(std::strlen(Glyph(ch).rows[0])) + 1;
  return width;
}

void DrawPixelText(QPainter& p, int x, int y, std::string_view text, const QColor& colour) {
  for (char ch : text) {
    const PixelGlyph& glyph = Glyph(ch);
    for (int row = 0; row < 5; ++row)
      for (int col = 0; glyph.rows[row][col]; ++col)
        if (glyph.rows[row][col] == '#') p.fillRect(x + col, y + row, 1, 1, colour);
    x += static_cast<int>(std::strlen(glyph.rows[0])) + 1;
  }
}

// ---- Board -------------------------------------------------------------------------------

constexpr int kCell = 16;  // cell pitch: a 15-pixel interior plus one grid line

struct PremiumStyle {
  QColor fill;
  QColor label;
  const char* text;
};

PremiumStyle StyleOf(int32_t premium) {
  switch (premium) {
    case tw::TripleWord: return {QColor(204, 46, 40), QColor(255, 236, 230), "TW"};
    case tw::DoubleWord: return {QColor(241, 166, 166), QColor(130, 24, 24), "DW"};
    case tw::TripleLetter: return {QColor(38, 86, 172), QColor(232, 240, 255), "TL"};
    case tw::DoubleLetter: return {QColor(156, 204, 238), QColor(20, 60, 130), "DL"};
    default: return {QColor(212, 204, 178), QColor(), ""};
  }
}

QImage Board() {
  const int side = tw::kBoardSize * kCell + 1;
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(QColor(96, 88, 70));  // the grid lines
  QPainter p(&image);
  for (int row = 0; row < tw::kBoardSize; ++row) {
    for (int col = 0; col < tw::kBoardSize; ++col) {
      const PremiumStyle style = StyleOf(tw::PremiumAt(row, col));
      const QRect interior(col * kCell + 1, row * kCell + 1, kCell - 1, kCell - 1);
      p.fillRect(interior, style.fill);
      if (row == tw::kCentre && col == tw::kCentre) continue;
      DrawPixelText(p, interior.left() + (interior.width() - PixelTextWidth(style.text)) / 2,
                    interior.top() + 5, style.text, style.label);
    }
  }
  // The centre cell, where the first word must go, carries a star instead of its label.
  QPolygonF star;
  const QPointF centre(tw::kCentre * kCell + 8.5, tw::kCentre * kCell + 9.0);
  for (int i = 0; i < 10; ++i) {
    const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const double radius = i % 2 ? 2.6 : 6.5;
    star << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
  }
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(130, 24, 24));
  p.drawPolygon(star);
  return image;
}

// ---- Tiles -------------------------------------------------------------------------------

// A tile is 15 x 15: a face lit from the top left, the value's 3 x 5 digits in the bottom right
// corner (rows 9 to 13), and the letter left of them with one clear column between, so that the
// two never touch. Only W is too wide for that; it takes the clear column, which its open lower
// right leaves empty where the digits are.
void DrawTile(QPainter& p, int x, int y, char letter, int value, bool blank) {
  p.fillRect(x, y, 15, 15, QColor(243, 224, 176));
  p.fillRect(x, y, 15, 1, QColor(252, 245, 222));
  p.fillRect(x, y, 1, 15, QColor(252, 245, 222));
  p.fillRect(x, y + 14, 15, 1, QColor(180, 146, 92));
  p.fillRect(x + 14, y, 1, 15, QColor(180, 146, 92));
  const std::string digits = std::to_string(value);
  const int digitsLeft = 14 - PixelTextWidth(digits);
  DrawPixelText(p, x + digitsLeft, y + 9, digits, QColor(40, 30, 20));

  // Unsmoothed bold keeps two-pixel stems; smoothed, the 8-pixel capitals turn to a blur.
  p.setFont(Font(11, true, false));
  // Blanks keep the tile face so they still read as tiles, but their letter is red so that a
  // blank is told from a real tile at a glance.
  p.setPen(blank ? QColor(180, 20, 20) : QColor(40, 30, 20));
  const QString text = QChar(letter);
  const QRect ink = QFontMetrics(p.font()).tightBoundingRect(text);
  const int lastColumn = digitsLeft - 2;
  const int left =
      std::max(0, std::min(1 + (lastColumn - ink.width()) / 2, lastColumn - ink.width() + 1));
  p.drawText(QPoint(x + left - ink.left(), y + 10), text);
}

QImage Tiles() {
  QImage image(26 * 15, 2 * 15, QImage::Format_RGB32);
  QPainter p(&image);
  for (int i = 0; i < 26; ++i) {
    const char letter = static_cast<char>('a' + i);
    DrawTile(p, i * 15, 0, static_cast<char>('A' + i), tw::LetterValue(letter), false);
    DrawTile(p, i * 15, 15, static_cast<char>('A' + i), 0, true);
  }
  return image;
}

// ---- Buttons -----------------------------------------------------------------------------

const QColor kInk(22, 42, 108);
const QColor kOnInk(200, 24, 24);

// A disabled button shows the same picture washed out towards grey.
QColor Tone(const QColor& colour, Look look) {
  if (look != Look::Disabled) return colour;
  const int grey = 100 + qGray(colour.rgb()) * 45 / 100;
  return QColor(grey, grey, grey, colour.alpha());
}

void DrawButtonFace(QPainter& p, const QRect& r, Look look) {
  QLinearGradient fill(r.topLeft(), r.bottomLeft());
  switch (look) {
    case Look::Pressed:
      fill.setColorAt(0, QColor(168, 186, 216));
      fill.setColorAt(1, QColor(204, 216, 236));
      break;
    case Look::Disabled:
      fill.setColorAt(0, QColor(226, 226, 226));
      fill.setColorAt(1, QColor(212, 212, 212));
      break;
    default:
      fill.setColorAt(0, QColor(252, 253, 255));
      fill.setColorAt(1, QColor(198, 213, 236));
  }
  p.fillRect(r, fill);
  const QRect inner = r.adjusted(1, 1, -1, -1);
  if (look == Look::Pressed) {  // sunk: shadow along the top and left only
    p.fillRect(inner.left(), inner.top(), inner.width(), 1, QColor(110, 128, 168));
    p.fillRect(inner.left(), inner.top(), 1, inner.height(), QColor(110, 128, 168));
  } else if (look == Look::Focused) {
    p.setPen(QColor(242, 146, 0));
    p.drawRect(inner.adjusted(0, 0, -1, -1));
  } else {
    p.fillRect(inner.left(), inner.top(), inner.width(), 1, Tone(Qt::white, look));
    p.fillRect(inner.left(), inner.top(), 1, inner.height(), Tone(Qt::white, look));
    p.fillRect(inner.left(), inner.bottom(), inner.width(), 1, Tone(QColor(140, 158, 194), look));
    p.fillRect(inner.right(), inner.top(), 1, inner.height(), Tone(QColor(140, 158, 194), look));
  }
  p.setPen(look == Look::Disabled ? QColor(160, 160, 160) : QColor(38, 58, 112));
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

// Draws a button's content into the area inside its bevel.
using Content = std::function<void(QPainter&, const QRect&, Look)>;

QImage ButtonImage(QSize size, Look look, const Content& content) {
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  DrawButtonFace(p, image.rect(), look);
  QRect area = image.rect().adjusted(2, 2, -2, -2);
  if (look == Look::Pressed) area.translate(1, 1);  // the content moves with the pushed face
  p.setClipRect(image.rect().adjusted(2, 2, -2, -2));
  content(p, area, look);
  return image;
}

QImage Stack(const std::array<QImage, 4>& images) {
  const QSize size = images[0].size();
  QImage strip(size.width(), size.height() * 4, QImage::Format_RGB32);
  QPainter p(&strip);
  for (int i = 0; i < 4; ++i) p.drawImage(0, i * size.height(), images[i]);
  return strip;
}

QImage Strip(QSize size, const Content& content) {
  return Stack({ButtonImage(size, Look::Normal, content), ButtonImage(size, Look::Pressed, content),
                ButtonImage(size, Look::Focused, content), ButtonImage(size, Look::Disabled, content)});
}

Content Label(const QString& text, int pixelSize, QColor ink = kInk) {
  return [=](QPainter& p, const QRect& area, Look look) {
    p.setFont(Font(pixelSize, true, false));
    p.setPen(Tone(ink, look));
    DrawCentredText(p, area, text);
  };
}

// Small icons are drawn as pixel patterns so that their edges stay crisp:
// o outline, y and b the light and dark yellow of a folder, w paper, l a printed line; anything
// else is left unpainted.
QColor ArtColour(char code) {
  switch (code) {
    case 'o': return QColor(70, 52, 20);
    case 'y': return QColor(255, 214, 90);
    case 'b': return QColor(214, 160, 40);
    case 'w': return QColor(255, 255, 255);
    case 'l': return QColor(140, 150, 170);
    default: return QColor();
  }
}

Content PixelArt(std::initializer_list<const char*> rows) {
  const std::vector<const char*> art(rows);
  return [art](QPainter& p, const QRect& area, Look look) {
    const int width = static_cast<int>(std::strlen(art[0]));
    const int x = area.left() + (area.width() - width) / 2;
    const int y = area.top() + (area.height() - static_cast<int>(art.size())) / 2;
    for (int row = 0; row < static_cast<int>(art.size()); ++row)
      for (int col = 0; col < width; ++col)
        if (const QColor colour = ArtColour(art[row][col]); colour.isValid())
          p.fillRect(x + col, y + row, 1, 1, Tone(colour, look));
  };
}

const Content kOpenFolder = PixelArt({
    "..oooo..........",
    ".obbbbo.........",
    ".obbbbbooooooo..",
    ".obbbbbbbbbbbo..",
    ".obbbooooooooooo",
    ".obboyyyyyyyyyyo",
    ".oboyyyyyyyyyyo.",
    ".oboyyyyyyyyyyo.",
    ".ooyyyyyyyyyyo..",
    ".ooyyyyyyyyyyo..",
    ".oyyyyyyyyyyo...",
    ".oooooooooooo...",
});

// A page rising out of an open folder: another word-list file is opened in place of this one.
const Content kOpenFile = PixelArt({
    "......ooooooo...",
    "......owwwwwo...",
    "..oooowlllllo...",
    ".obbbbowwwwwoo..",
    ".obbbbolllllobo.",
    ".obbbbowwwwwobo.",
    ".obbbooooooooooo",
    ".obboyyyyyyyyyyo",
    ".oboyyyyyyyyyyo.",
    ".oboyyyyyyyyyyo.",
    ".ooyyyyyyyyyyo..",
    ".ooyyyyyyyyyyo..",
    ".oyyyyyyyyyyo...",
    ".oooooooooooo...",
});

void PlayTriangle(QPainter& p, const QRect& area, Look look) {
  const QPointF c = QRectF(area).center();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Tone(QColor(16, 80, 26), look), 1.0));
  p.setBrush(Tone(QColor(52, 170, 64), look));
  p.drawPolygon(QPolygonF({c + QPointF(-3.5, -5.5), c + QPointF(5.5, 0), c + QPointF(-3.5, 5.5)}));
}

// A magnifier beside the word CHECK: the same button looks a word up in both word-list dialogs.
void CheckWord(QPainter& p, const QRect& area, Look look) {
  p.setFont(Font(11, true, false));
  const QString text = "CHECK";
  const int textWidth = QFontMetrics(p.font()).tightBoundingRect(text).width();
  const int iconWidth = 12, gap = 4;
  const int left = area.left() + (area.width() - iconWidth - gap - textWidth) / 2;
  const QPointF lens(left + 4.5, area.center().y() - 0.5);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Tone(QColor(60, 60, 70), look), 3.0, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(lens + QPointF(3.5, 3.5), lens + QPointF(6.5, 6.5));
  p.setPen(QPen(Tone(kInk, look), 1.6));
  p.setBrush(Tone(QColor(200, 228, 255), look));
  p.drawEllipse(lens, 3.8, 3.8);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Tone(kInk, look));
  DrawCentredText(p, QRect(left + iconWidth + gap, area.top(), textWidth + 2, area.height()), text);
}

// The AUTO PLAY switch has an "on" picture where other buttons have a focused one.
QImage AutoPlayStrip(QSize size) {
  const Content off = Label("AUTO PLAY", 9);
  return Stack({ButtonImage(size, Look::Normal, off), ButtonImage(size, Look::Pressed, off),
                ButtonImage(size, Look::Normal, Label("STOP AUTO PLAY", 9, kOnInk)),
                ButtonImage(size, Look::Disabled, off)});
}

// ---- Program icon ------------------------------------------------------------------------

// Drawn on a 64-pixel grid and scaled, so that every size is drawn rather than resampled.
QImage ProgramIcon(int size = 64) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(size / 64.0, size / 64.0);
  const QRectF tile(3, 3, 58, 58);
  QLinearGradient face(tile.topLeft(), tile.bottomRight());
  face.setColorAt(0, QColor(255, 240, 200));
  face.setColorAt(1, QColor(226, 196, 134));
  p.setPen(QPen(QColor(120, 88, 40), 2.5));
  p.setBrush(face);
  p.drawRoundedRect(tile, 9, 9);
  p.setPen(QColor(40, 30, 20));
  p.setFont(Font(46, true));
  DrawCentredText(p, QRect(3, 4, 52, 52), "T");
  p.setFont(Font(17, true));
  p.drawText(QRect(40, 38, 17, 19), Qt::AlignRight | Qt::AlignBottom, "1");
  return image;
}

// An icon file whose images are PNG data, which Windows reads since Vista: a 6-byte header, a
// 16-byte entry per image (a size of 256 is written as 0), then the images.
QByteArray IconFile(std::initializer_list<int> sizes) {
  std::vector<QByteArray> images;
  for (int size : sizes) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ProgramIcon(size).save(&buffer, "PNG");
    images.push_back(png);
  }
  QByteArray file;
  const auto put16 = [&file](uint32_t value) { file.append(char(value & 0xFF)).append(char(value >> 8 & 0xFF)); };
  const auto put32 = [&put16](uint32_t value) {
    put16(value & 0xFFFF);
    put16(value >> 16);
  };
  put16(0);  // reserved
  put16(1);  // an icon, not a cursor
  put16(static_cast<uint32_t>(images.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  auto size = sizes.begin();
  for (const QByteArray& png : images) {
    const char side = static_cast<char>(*size++ & 0xFF);
    file.append(side).append(side).append('\0').append('\0');  // width, height, no palette, reserved
    put16(1);   // planes
    put16(32);  // bits per pixel
    put32(static_cast<uint32_t>(png.size()));
    put32(offset);
    offset += static_cast<uint32_t>(png.size());
  }
  for (const QByteArray& png : images) file.append(png);
  return file;
}

bool Save(const QImage& image, const QDir& folder, int id) {
  const QString path = folder.filePath(QString::number(id) + ".png");
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "tw_make_bitmaps: cannot write %s\n", qPrintable(path));
  return false;
}

int RunProgram(int argc, char* argv[]) {
  // Offscreen, so that the tool runs without a display and draws without the desktop's settings.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tw_make_bitmaps OUTPUT_FOLDER\n");
    return 2;
  }
  if (!LoadFonts()) return 1;
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(".")) {
    std::fprintf(stderr, "tw_make_bitmaps: cannot create folder %s\n", argv[1]);
    return 1;
  }

  // Sizes are the dialog-unit sizes of the buttons at 1.5 pixels across and 1.625 down per unit;
  // a strip is four button images high.
  const QSize command(59, 13), wide(120, 13), icon(23, 21), dialog(66, 21);
  const std::pair<int, QImage> bitmaps[] = {
      {128, ProgramIcon()},
      {129, Board()},
      {131, AutoPlayStrip(wide)},
      {135, Tiles()},
      {139, Strip(command, Label("CHECK", 9))},
      {140, Strip(command, Label("SCAN", 9))},
      {141, Strip(command, Label("SOLVE", 9))},
      {142, Strip(command, Label("PLAY", 9))},
      {146, Strip(icon, kOpenFolder)},
      {147, Strip(icon, PlayTriangle)},
      {149, Strip(dialog, CheckWord)},
      {150, Strip(dialog, Label("ADD", 11))},
      {151, Strip(dialog, Label("REMOVE", 11))},
      {152, Strip(wide, Label("CLEAR BOARD", 9))},
      {154, Strip(icon, kOpenFile)},
  };
  bool ok = true;
  for (const auto& [id, image] : bitmaps) ok = Save(image, folder, id) && ok;
  QSaveFile iconFile(folder.filePath("128.ico"));
  if (!iconFile.open(QIODevice::WriteOnly) || iconFile.write(IconFile({16, 20, 24, 32, 40, 48, 64, 256})) < 0 ||
      !iconFile.commit()) {
    std::fprintf(stderr, "tw_make_bitmaps: cannot write %s\n", qPrintable(iconFile.fileName()));
    ok = false;
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  return tw::RunReportingExceptions("tw_make_bitmaps", [&] { return RunProgram(argc, argv); });
}
