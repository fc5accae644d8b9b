#pragma once
// Reads a line of glyphs drawn in one ink inside a rectangle: the rectangle is reduced to ink and
// background, cut into glyphs at columns without ink, each glyph trimmed to the rows it uses,
// encoded as a glyph run code and matched against one section of the glyph table.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "recognition/glyph_table.h"
#include "recognition/matching.h"

namespace tw {

class TextRecog {
 public:
  explicit TextRecog(const ImageMatcher& matcher, const GlyphTable& table = BuiltInGlyphTable());
  virtual ~TextRecog() = default;

  // The window every read is cut from, and the table section the classifier uses. Called
  // before every reading.
  void SetSource(WindowId window, int32_t sectionId);

  // One character per glyph, left to right, "." for a glyph not recognised. A glyph that
  // touches the left edge of the rectangle is skipped (no empty column precedes it); one that
  // touches the right edge ends the reading unread (no empty column follows it).
  std::string ReadText(int x0, int y0, int x1, int y1, Colour ink, Colour background, int tolerance, int step,
                       bool trim) const;

  // The centre, in the rectangle's frame, of the first glyph read as `wanted`; (-1, -1) if none.
  Point FindLetter(int x0, int y0, int x1, int y1, char wanted, Colour ink, Colour background, int tolerance,
                   int step, bool trim) const;

  // One glyph as the reader cuts it: its two-colour picture (with the empty column on each side,
  // trimmed to its rows) and its box in the rectangle's frame, corners included.
  struct Glyph {
    Image picture;
    int left, top, right, bottom;
  };
  // The glyphs ReadText would classify, left to right.
  std::vector<Glyph> CutGlyphs(int x0, int y0, int x1, int y1, Colour ink, Colour background, int tolerance,
                               int step, bool trim) const;

  // The character of the best entry of the current section that scores at least the section's
  // minimum; on equal scores the earlier entry wins. "." when none qualifies.
  char ClassifyGlyph(const Image& glyph, Colour background) const;

 private:
  // Walks the glyphs of the rectangle; `visit` returns true to stop.
  template <typename Visit>
  void ForEachGlyph(int x0, int y0, int x1, int y1, Colour ink, Colour background, int tolerance, int step,
                    bool trim, Visit&& visit) const;

  const ImageMatcher& matcher_;
  const GlyphTable& table_;
  WindowId source_ = 0;
  int32_t sectionId_ = 0;
};

}  // namespace tw
