#pragma once
// Builds the glyph table from pictures of the game: every tile whose letter a sample names is cut
// out exactly as the readers cut it (same inks, tolerances and glyph cutting), encoded as a glyph
// run code and filed under its letter, lower case for the rack (section 2004) and upper case for
// the board, whichever ink (section 2005).

#include <string>
#include <vector>

#include "platform/image.h"
#include "recognition/glyph_table.h"
#include "recognition/matching.h"
#include "screen_sample.h"

namespace tw {

class GlyphTableBuilder {
 public:
  // Adds the tiles of one sample of the board screen, `window` being the picture cut to the game
  // window and `anchor` the sample's anchor. What cannot be used is said in `problems`.
  void AddSample(const Image& window, Point anchor, const ScreenSample& sample, const std::string& name,
                 std::vector<std::string>& problems);

  // Sections 2004 (minimum score 60) and 2005 (minimum 65), entries by character, each distinct
  // picture once.
  std::vector<GlyphTableSection> Sections() const;

  // What is wrong with the table built so far: an entry whose rows do not all have the same width
  // or an odd number of runs, a character with no entry, the same picture under two characters,
  // and any collected glyph that does not read back as its own character. `report` receives
  // figures: glyph counts and the narrowest margins between a glyph's own score and its rivals'.
  std::vector<std::string> Check(std::string& report) const;

 private:
  struct Sample {
    int32_t section;
    char character;
    std::vector<int32_t> code;
    Image picture;
    std::string where;
  };
  std::vector<Sample> samples_;
};

}  // namespace tw
