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
void TextRecog::ForEachGlyph(const GlyphLine& line, Visit&& visit) const {
  Image reduced;
  ReduceToTwoColours(matcher_.GrabRegion(source_, line.area), line.ink, line.background, line.tolerance, reduced);
  const int width = reduced.Width();
  const int height = reduced.Height();

  std::vector<bool> inkColumn(width, false);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (reduced.Pixel(x, y) == line.ink) inkColumn[x] = true;
    }
  }

  // A step below 0 would send the scan back over the glyph just read, for ever.
  const int step = std::max(line.step, 0);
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

    // The glyph's columns run from the empty one before its ink to the empty one after.
    Rect box{start, 0, end, height - 1};
    if (line.trim) {
      // The trim never looks at the last row of the picture, nor at the empty column after.
      const Rect searched{start, 0, end - 1, height - 2};
      Point first;
      Point last;
      // The reduced picture holds the ink colour exactly.
      const bool found = FindColourRow(reduced, line.ink, 0, searched, false, first);
      FindColourRow(reduced, line.ink, 0, searched, true, last);
      // A glyph whose only ink lies in that last row keeps the full height.
      if (found) {
        box.top = first.y;
        box.bottom = last.y;
      }
    }
    if (visit(Glyph{reduced.Copy(box), box.Translated(line.area.left, line.area.top)})) return;
    scan = end + step - 1;
  }
}

std::vector<TextRecog::Glyph> TextRecog::CutGlyphs(const GlyphLine& line) const {
  std::vector<Glyph> glyphs;
  ForEachGlyph(line, [&](Glyph glyph) {
    glyphs.push_back(std::move(glyph));
    return false;
  });
  return glyphs;
}

std::string TextRecog::ReadText(const GlyphLine& line) const {
  std::string text;
  ForEachGlyph(line, [&](Glyph glyph) {
    text += ClassifyGlyph(glyph.picture, line.background);
    return false;
  });
  return text;
}

std::optional<Point> TextRecog::FindLetter(const GlyphLine& line, char wanted) const {
  std::optional<Point> found;
  ForEachGlyph(line, [&](Glyph glyph) {
    if (ClassifyGlyph(glyph.picture, line.background) != wanted) return false;
    found = glyph.box.Centre();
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
