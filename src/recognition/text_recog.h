#pragma once
// Reads a line of glyphs drawn in one ink inside a rectangle: the rectangle is reduced to ink and
// background, cut into glyphs at columns without ink, each glyph trimmed to the rows it uses,
// encoded as a glyph run code and matched against one section of the glyph table.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "recognition/glyph_table.h"
#include "recognition/matching.h"

namespace tw {

// A line of glyphs to read and how it is drawn: the rectangle it lies in (source window pixels),
// the ink and how far a pixel's channels may stray from it and still count as ink, the
// background, and how the glyphs are cut: the search for the next glyph resumes `step` columns
// after the last ink column of the one before (a step below 0 counts as 0), and with `trim` each
// glyph keeps only the rows its ink uses.
struct GlyphLine {
  Rect area;
  Colour ink = 0;
  Colour background = 0;
  int tolerance = 0;
  int step = 1;
  bool trim = true;
};

class TextRecog {
 public:
  explicit TextRecog(const ImageMatcher& matcher, const GlyphTable& table = BuiltInGlyphTable());
  virtual ~TextRecog() = default;

  // The window every read is cut from, and the table section the classifier uses. Called
  // before every reading.
  void SetSource(WindowId window, int32_t sectionId);

  // One character per glyph, left to right, "." for a glyph not recognised. A glyph that
  // touches the left edge of the area is skipped (no empty column precedes it); one that
  // touches the right edge ends the reading unread (no empty column follows it).
  std::string ReadText(const GlyphLine& line) const;

  // The centre (Rect::Centre of its box) of the first glyph read as `wanted`.
  std::optional<Point> FindLetter(const GlyphLine& line, char wanted) const;

  // One glyph as the reader cuts it: its two-colour picture (with the empty column on each side,
  // trimmed to its rows) and the box it was cut from, in source window pixels.
  struct Glyph {
    Image picture;
    Rect box;
  };
  // The glyphs ReadText would classify, left to right.
  std::vector<Glyph> CutGlyphs(const GlyphLine& line) const;

  // The character of the best entry of the current section that scores at least the section's
  // minimum; on equal scores the earlier entry wins. "." when none qualifies.
  char ClassifyGlyph(const Image& glyph, Colour background) const;

 private:
  // Walks the glyphs of the line; `visit` returns true to stop.
  template <typename Visit>
  void ForEachGlyph(const GlyphLine& line, Visit&& visit) const;

  const ImageMatcher& matcher_;
  const GlyphTable& table_;
  WindowId source_ = 0;
  int32_t sectionId_ = 0;
};

}  // namespace tw
