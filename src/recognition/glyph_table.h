#pragma once
// Glyph run codes and the glyph table.
//
// A glyph run code describes a two-colour glyph picture as signed 32-bit values. Rows are taken
// from the top down; along each row, from left to right, the picture is cut into maximal runs of
// background pixels and of ink pixels (every pixel that is not exactly the background colour),
// and the length of each run is written in order, the first run of every row being a background
// run (of length 0 when the row starts with ink). A 0 closes each row. After the last row's 0
// comes one negative terminator: -1 for a glyph being read, the character's code for a table
// entry (-9999 for "0", -1 to -9 for "1" to "9", -c for any other character of code c).
//
// The glyph table is one array of sections one after another. A section is its id, its minimum
// score, a 0, then its entries (glyph run codes ending in their character), then 2000.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"

namespace tw {

inline constexpr int32_t kRackGlyphSection = 2004;
inline constexpr int32_t kBoardGlyphSection = 2005;
inline constexpr int32_t kGlyphSectionEnd = 2000;

std::vector<int32_t> GlyphRunCode(const Image& picture, Colour background, int32_t terminator = -1);

int32_t GlyphTerminator(char character);
char GlyphCharacter(int32_t terminator);

// A glyph decoded from its run code: the ink runs of each row as [begin, end) columns.
struct GlyphShape {
  struct Run {
    int32_t begin;
    int32_t end;
  };
  std::vector<std::vector<Run>> rows;
  int32_t ink = 0;
  char character = '.';
};

// Decodes one run code starting at `code[pos]`; `pos` ends just past its terminator. Returns
// false, with `pos` past what was read, when the code ends early or a run is negative.
bool DecodeGlyph(std::span<const int32_t> code, std::size_t& pos, GlyphShape& shape);

// How alike two glyphs are, laid on each other by their top-left corners: the ink pixels both
// share over the larger of the two ink counts, as a whole percentage computed in single
// precision and truncated; 0 when neither has ink.
int GlyphScore(const GlyphShape& glyph, const GlyphShape& entry);

struct GlyphSection {
  int32_t id = 0;
  int32_t minimumScore = 0;
  std::vector<GlyphShape> entries;
};

class GlyphTable {
 public:
  // Parses the sections of `values`; a malformed tail is dropped, never read past.
  explicit GlyphTable(std::span<const int32_t> values);

  // The first section with this id, or nullptr.
  const GlyphSection* Section(int32_t id) const;
  const std::vector<GlyphSection>& Sections() const { return sections_; }

 private:
  std::vector<GlyphSection> sections_;
};

// The table as text: the values separated by commas or white space, "//" comments to the end of
// the line. This is how the table is kept in the program's resources and how the table builder
// writes it.
bool ParseGlyphTableText(std::string_view text, std::vector<int32_t>& values, std::string* error = nullptr);

// A section as the table builder makes it: each entry a whole glyph run code ending in its
// character.
struct GlyphTableSection {
  int32_t id = 0;
  int32_t minimumScore = 0;
  std::vector<std::vector<int32_t>> entries;
};
std::string FormatGlyphTable(const std::vector<GlyphTableSection>& sections);

// The program's own table: the rack letters (section 2004, "a" to "z") and the board letters
// (section 2005, "A" to "Z") as the game draws them.
const GlyphTable& BuiltInGlyphTable();
std::span<const int32_t> BuiltInGlyphValues();

}  // namespace tw
