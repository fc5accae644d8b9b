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
// The character of a terminator: -9999, or -1 down to -255. Any other value is no character and
// gives '.'.
char GlyphCharacter(int32_t terminator);
bool IsGlyphTerminator(int32_t value);

// The largest glyph a run code may describe. A glyph lies on one tile, and no tile of the game is
// larger than 44 x 41 pixels; 256 leaves room for a game drawn several times larger and keeps every
// sum over a glyph (its columns, its ink, the overlap of two glyphs: at most 256 x 256) far from
// the integer range. A code that describes more is no glyph and is refused.
inline constexpr int32_t kMaxGlyphWidth = 256;
inline constexpr int32_t kMaxGlyphRows = 256;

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
// false, with `pos` just past the value at fault (or at the end when the code ends early), an
// empty `shape` and, when `problem` is given, what is wrong: the code ends early, a run is
// negative, a row is wider than kMaxGlyphWidth, there are more than kMaxGlyphRows rows, or the
// terminator is no character.
bool DecodeGlyph(std::span<const int32_t> code, std::size_t& pos, GlyphShape& shape, std::string* problem = nullptr);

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
  // Parses the sections of `values`; a malformed tail (from an entry that DecodeGlyph refuses, or
  // a section left open, on) is dropped, never read past.
  explicit GlyphTable(std::span<const int32_t> values);

  // The first section with this id, or nullptr.
  const GlyphSection* Section(int32_t id) const;
  const std::vector<GlyphSection>& Sections() const { return sections_; }

 private:
  std::vector<GlyphSection> sections_;
};

// The table as text: the values separated by commas or white space, "//" comments to the end of
// the line. This is how the table is kept in the program's resources and how the table builder
// writes it. The text must hold whole sections: each its id, a minimum score of 0 to 100, a 0,
// entries that DecodeGlyph accepts, and 2000. Otherwise it returns false, leaves `values` alone
// and says in `error` which line, section and entry are wrong and why.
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
