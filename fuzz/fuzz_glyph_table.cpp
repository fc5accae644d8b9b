// The glyph table as text: parsed into values, cut into sections of glyphs, and each glyph
// scored against itself and its neighbours as the recogniser scores a glyph read off the screen.
// A glyph small enough to draw is drawn, encoded again as the recogniser encodes a glyph, and
// must decode to the same shape.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "recognition/glyph_table.h"

using namespace tw;

namespace {

constexpr Colour kInk = Rgb(0, 0, 0);
constexpr Colour kPaper = Rgb(255, 255, 255);
// Larger glyphs are scored but not drawn: a picture of them would only cost time.
constexpr int32_t kLargestDrawn = 64;
// Enough entries to reach every kind of neighbour, few enough to keep a run fast.
constexpr std::size_t kEntriesScored = 64;

void CheckRedrawn(const GlyphShape& shape) {
  int32_t width = 0;
  for (const auto& row : shape.rows)
    for (const GlyphShape::Run& run : row) width = std::max(width, run.end);
  if (width > kLargestDrawn || shape.rows.size() > static_cast<std::size_t>(kLargestDrawn)) return;

  Image picture(width + 1, static_cast<int>(shape.rows.size()), kPaper);
  for (std::size_t y = 0; y < shape.rows.size(); ++y)
    for (const GlyphShape::Run& run : shape.rows[y])
      for (int32_t x = run.begin; x < run.end; ++x) picture.SetPixel(x, static_cast<int>(y), kInk);
  if (picture.Empty()) return;

  const std::vector<int32_t> code = GlyphRunCode(picture, kPaper);
  std::size_t pos = 0;
  GlyphShape redrawn;
  TW_FUZZ_CHECK(DecodeGlyph(code, pos, redrawn));
  TW_FUZZ_CHECK(pos == code.size());
  TW_FUZZ_CHECK(redrawn.ink == shape.ink);
  TW_FUZZ_CHECK(redrawn.rows.size() == shape.rows.size());
  for (std::size_t y = 0; y < shape.rows.size(); ++y) {
    TW_FUZZ_CHECK(redrawn.rows[y].size() == shape.rows[y].size());
    for (std::size_t i = 0; i < shape.rows[y].size(); ++i) {
      TW_FUZZ_CHECK(redrawn.rows[y][i].begin == shape.rows[y][i].begin);
      TW_FUZZ_CHECK(redrawn.rows[y][i].end == shape.rows[y][i].end);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::vector<int32_t> values;
  std::string error;
  if (!ParseGlyphTableText(fuzz::AsText(data, size), values, &error)) {
    TW_FUZZ_CHECK(!error.empty());
    return 0;
  }
  const GlyphTable table(values);
  std::size_t scored = 0;
  for (const GlyphSection& section : table.Sections()) {
    const GlyphShape* previous = nullptr;
    for (const GlyphShape& entry : section.entries) {
      if (++scored > kEntriesScored) return 0;
      // Every glyph with ink is wholly like itself.
      TW_FUZZ_CHECK(GlyphScore(entry, entry) == (entry.ink > 0 ? 100 : 0));
      if (previous) {
        const int score = GlyphScore(entry, *previous);
        TW_FUZZ_CHECK(score >= 0 && score <= 100);
        TW_FUZZ_CHECK(score == GlyphScore(*previous, entry));
      }
      CheckRedrawn(entry);
      previous = &entry;
    }
  }
  return 0;
}
