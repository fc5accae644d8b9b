#include "recognition/text_recog.h"

#include <algorithm>
#include <vector>

namespace tw {

TextRecog::TextRecog(const ImageMatcher& matcher, const GlyphTable& table) : matcher_(matcher), table_(table) {}

void TextRecog::SetSource(WindowId window, int32_t sectionId) {
  source_ = window;
  sectionId_ = sectionId;
}

template <typename Visit>
void TextRecog::ForEachGlyph(int x0, int y0, int x1, int y1, Colour ink, Colour background, int tolerance, int step,
                             bool trim, Visit&& visit) const {
  Image reduced;
  ReduceToTwoColours(matcher_.GrabRegion(source_, x0, y0, x1, y1), ink, background, tolerance, reduced);
  const int width = reduced.Width();
  const int height = reduced.Height();

  std::vector<bool> inkColumn(width, false);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (reduced.Pixel(x, y) == ink) inkColumn[x] = true;
    }
  }

  // A step below 0 would send the scan back over the glyph just read, for ever.
  step = std::max(step, 0);
  int scan = 0;
  for (;;) {
    // Past any ink the scan starts in, then to the next ink: the glyph starts at the empty
    // column before it.
    int column = scan;
    while (column < width && inkColumn[column]) ++column;
    while (column < width && !inkColumn[column]) ++column;
    if (column >= width) return;
    const int start = column - 1;
    int end = start + 1;
    while (end < width && inkColumn[end]) ++end;
    if (end >= width) return;

    int top = 0;
    int bottom = height - 1;
    if (trim) {
      // The trim never looks at the last row of the picture.
      Point first;
      Point last;
      const bool found = matcher_.FindColourRow(reduced, ink, first, start, 0, end, height - 1, false);
      matcher_.FindColourRow(reduced, ink, last, start, 0, end, height - 1, true);
      // A glyph whose only ink lies in that last row keeps the full height.
      if (found) {
        top = first.y;
        bottom = last.y;
      }
    }
    Glyph glyph{CopyRegion(reduced, start, top, end, bottom), start + x0, top + y0, end + x0, bottom + y0};
    if (visit(std::move(glyph))) return;
    scan = end + step - 1;
  }
}

std::vector<TextRecog::Glyph> TextRecog::CutGlyphs(int x0, int y0, int x1, int y1, Colour ink, Colour background,
                                                   int tolerance, int step, bool trim) const {
  std::vector<Glyph> glyphs;
  ForEachGlyph(x0, y0, x1, y1, ink, background, tolerance, step, trim, [&](Glyph glyph) {
    glyphs.push_back(std::move(glyph));
    return false;
  });
  return glyphs;
}

std::string TextRecog::ReadText(int x0, int y0, int x1, int y1, Colour ink, Colour background, int tolerance,
                                int step, bool trim) const {
  std::string text;
  ForEachGlyph(x0, y0, x1, y1, ink, background, tolerance, step, trim, [&](Glyph glyph) {
    text += ClassifyGlyph(glyph.picture, background);
    return false;
  });
  return text;
}

Point TextRecog::FindLetter(int x0, int y0, int x1, int y1, char wanted, Colour ink, Colour background,
                            int tolerance, int step, bool trim) const {
  Point found{-1, -1};
  ForEachGlyph(x0, y0, x1, y1, ink, background, tolerance, step, trim, [&](Glyph glyph) {
    if (ClassifyGlyph(glyph.picture, background) != wanted) return false;
    found = {glyph.left + (glyph.right - glyph.left + 1) / 2, glyph.top + (glyph.bottom - glyph.top + 1) / 2};
    return true;
  });
  return found;
}

char TextRecog::ClassifyGlyph(const Image& glyph, Colour background) const {
  const GlyphSection* section = table_.Section(sectionId_);
  if (section == nullptr) return '.';
  const std::vector<int32_t> code = GlyphRunCode(glyph, background);
  GlyphShape shape;
  std::size_t pos = 0;
  DecodeGlyph(code, pos, shape);

  int best = 0;
  char result = '.';
  for (const GlyphShape& entry : section->entries) {
    const int score = GlyphScore(shape, entry);
    if (score >= section->minimumScore && score > best) {
      best = score;
      result = entry.character;
    }
  }
  return result;
}

}  // namespace tw
