/*
 * Turns pictures of the game window into glyph table sections and then checks that table against
 * the same pictures. AddSample cuts each named board tile and rack letter with the cutter the
 * readers use. It keeps each glyph's section, character, run code, picture and a place label in
 * `samples_`. Sections groups the distinct codes under their characters. Check packs those
 * sections into one flat list of values, builds a GlyphTable from it and reads every kept picture
 * back through that table. It gathers problems and score figures as it goes. Sections and Check
 * only read `samples_`, so they see only the samples added before them.
 */
#include "glyph_builder.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/ascii.h"
#include "platform/recorded/recorded_desktop.h"
#include "recognition/game_layout.h"
#include "recognition/text_recog.h"

namespace tw {

namespace {

// The readers' glyph cutting on a picture of the game window.
struct WindowReader {
  // The initialisers rely on declaration order: `desktop` and `templates` are built before
  // `matcher` uses them, and `matcher` before `reader`. Reordering the fields would hand out
  // members that are not yet constructed.
  explicit WindowReader(const Image& window) : matcher(desktop, templates), reader(matcher) {
    matcher.SetAreaCapture(window);
  }
  // Every matcher and reader call here passes this window id, so the captured picture is found
  // under it.
  static constexpr WindowId kGame = 2;
  RecordedDesktop desktop;
  TemplateLibrary templates{std::filesystem::path()};
  ImageMatcher matcher;
  TextRecog reader;
};

// For example, CellName(3, 14) gives "cell (3, 14)". It is used to label problems and samples.
std::string CellName(int row, int column) {
  return "cell (" + std::to_string(row) + ", " + std::to_string(column) + ")";
}

// Whether every row of the code opens and closes with background (an odd number of runs, the
// first not empty) and all rows have the same width.
bool WellFormed(const std::vector<int32_t>& code) {
  // A code is a list of rows, each a run of positive lengths closed by 0, then one negative
  // terminator as the last value. For example, {2, 1, 2, 0, 1, 3, 1, 0, t} with t < 0 passes: both
  // rows have 3 runs and width 5. {2, 2, 0, t} fails on its even run count.
  std::size_t pos = 0;
  int32_t width = -1;
  // A negative value ends the rows; the return below demands that it is the final element.
  while (pos < code.size() && code[pos] >= 0) {
    if (code[pos] == 0) return false;
    int32_t rowWidth = 0;
    int runs = 0;
    while (pos < code.size() && code[pos] > 0) {
      rowWidth += code[pos++];
      ++runs;
    }
    if (pos >= code.size() || code[pos] != 0) return false;
    ++pos;
    if (runs % 2 == 0 || (width >= 0 && rowWidth != width)) return false;
    width = rowWidth;
  }
  return width > 0 && pos + 1 == code.size();
}

}  // namespace

void GlyphTableBuilder::AddSample(const Image& window, Point anchor, const ScreenSample& sample,
                                  const std::string& name, std::vector<std::string>& problems) {
  // A fresh reader per sample captures only this window, so samples never share a capture.
  WindowReader in(window);
  if (sample.board) {
    for (int row = 0; row < 15; ++row) {
      for (int column = 0; column < 15; ++column) {
        const char letter = (*sample.board)[row][column];
        // An empty cell, or a tile whose letter the sample does not know.
        if (letter == '.' || letter == '-') continue;
        const std::string where = name + " " + CellName(row, column);
        const Rect cell = BoardCellRegion(anchor, row, column);
        // The ink and tolerance are judged cell by cell, so blank and letter tiles can be cut with
        // different colours. No ink at all is reported rather than guessed.
        const std::optional<CellInk> ink = BoardCellInk(in.matcher, WindowReader::kGame, cell);
        if (!ink) {
          problems.push_back(where + ": no tile ink there");
          continue;
        }
        in.reader.SetSource(WindowReader::kGame, kBoardGlyphSection);
        auto glyphs = in.reader.CutGlyphs(
            {.area = cell, .ink = ink->ink, .background = kWhite, .tolerance = ink->tolerance, .step = 1, .trim = true});
        if (glyphs.empty()) {
          problems.push_back(where + ": no glyph could be cut");
          continue;
        }
        // Board tiles file under the upper-case letter whichever ink (a blank's letter or a
        // letter tile's): the readers tell the two apart by the ink, not by the table.
        const char character = AsciiUpper(letter);
        Image& picture = glyphs.front().picture;
        // Only the first cut glyph is kept. The braced list is evaluated left to right, so the run
        // code is taken from `picture` before `std::move` empties it.
        samples_.push_back({kBoardGlyphSection, character, GlyphRunCode(picture, kWhite, GlyphTerminator(character)),
                            std::move(picture), where});
      }
    }
  }

  if (sample.rack.empty()) return;
  // The rack is cut once over its whole region with a fixed ink and tolerance 30. The glyphs are
  // then shared out to the slots by position.
  in.reader.SetSource(WindowReader::kGame, kRackGlyphSection);
  auto glyphs = in.reader.CutGlyphs(
      {.area = RackRegion(anchor), .ink = kRackInk, .background = kWhite, .tolerance = 30, .step = 1, .trim = true});
  for (int slot = 0; slot < static_cast<int>(sample.rack.size()); ++slot) {
    const char letter = sample.rack[slot];
    // Empty slots ('.') and blanks ('?') give no sample. Rack letters stay lower case, as the
    // sample writes them.
    if (letter == '.' || letter == '?') continue;
    const std::string where = name + " rack slot " + std::to_string(slot);
    const Rect area = RackSlotRegion(anchor, slot);
    // The letter is the leftmost glyph centred in the slot; its point value lies to its right.
    auto it = std::find_if(glyphs.begin(), glyphs.end(), [&](const TextRecog::Glyph& g) {
      const int centre = g.box.Centre().x;
      return centre >= area.left && centre <= area.right;
    });
    if (it == glyphs.end()) {
      problems.push_back(where + ": no glyph could be cut");
      continue;
    }
    samples_.push_back({kRackGlyphSection, letter, GlyphRunCode(it->picture, kWhite, GlyphTerminator(letter)),
                        it->picture, where});
  }
}

std::vector<GlyphTableSection> GlyphTableBuilder::Sections() const {
  // Minimum scores: 60 for the rack section, 65 for the board section.
  std::vector<GlyphTableSection> sections = {{kRackGlyphSection, 60, {}}, {kBoardGlyphSection, 65, {}}};
  for (GlyphTableSection& section : sections) {
    std::map<char, std::vector<std::vector<int32_t>>> byCharacter;
    for (const Sample& s : samples_) {
      if (s.section != section.id) continue;
      auto& codes = byCharacter[s.character];
      // An identical code under the same character is stored once. The same code under two
      // characters is kept in both, and Check reports it.
      if (std::find(codes.begin(), codes.end(), s.code) == codes.end()) codes.push_back(s.code);
    }
    // The map visits characters in ascending order, so entries come out grouped by character, each
    // group in first-seen order.
    for (auto& [character, codes] : byCharacter) {
      for (auto& code : codes) section.entries.push_back(std::move(code));
    }
  }
  return sections;
}

std::vector<std::string> GlyphTableBuilder::Check(std::string& report) const {
  std::vector<std::string> problems;
  const std::vector<GlyphTableSection> sections = Sections();
  std::vector<int32_t> values;
  for (const GlyphTableSection& section : sections) {
    // Each section is laid out as id, minimum score and 0, then its entries, each ending in its
    // terminator, and then kGlyphSectionEnd.
    values.insert(values.end(), {section.id, section.minimumScore, 0});
    std::map<std::vector<int32_t>, char> pictures;
    std::set<char> characters;
    for (const std::vector<int32_t>& entry : section.entries) {
      // The character is recovered from the entry's terminator, its last value.
      const char character = GlyphCharacter(entry.back());
      characters.insert(character);
      if (!WellFormed(entry)) {
        problems.push_back("section " + std::to_string(section.id) + ": an entry for '" + character +
                           "' has rows of unequal width or an even number of runs");
      }
      // The terminator is dropped so that one picture under two characters compares equal.
      // `emplace` keeps the first character that was seen.
      std::vector<int32_t> shape(entry.begin(), entry.end() - 1);
      auto [it, inserted] = pictures.emplace(shape, character);
      if (!inserted && it->second != character) {
        problems.push_back("section " + std::to_string(section.id) + ": the same picture stands for '" +
                           it->second + "' and '" + character + "'");
      }
      values.insert(values.end(), entry.begin(), entry.end());
    }
    // Every letter must appear: a to z in the rack section, A to Z in the board section.
    const char first = section.id == kRackGlyphSection ? 'a' : 'A';
    for (char c = first; c < first + 26; ++c) {
      if (!characters.count(c)) {
        problems.push_back("section " + std::to_string(section.id) + ": no entry for '" + std::string(1, c) + "'");
      }
    }
    values.push_back(kGlyphSectionEnd);
    report += "section " + std::to_string(section.id) + ": " + std::to_string(section.entries.size()) +
              " entries for " + std::to_string(characters.size()) + " characters\n";
  }

  // Every collected glyph must read back as itself through the table just built.
  const GlyphTable table(values);
  // An empty picture suffices here because the pictures are classified directly; the reader only
  // needs a matcher to build on.
  WindowReader in{Image()};
  TextRecog reader(in.matcher, table);
  std::map<int32_t, int> lowestOwn;
  std::map<int32_t, int> highestRival;
  for (const Sample& s : samples_) {
    reader.SetSource(WindowReader::kGame, s.section);
    const char read = reader.ClassifyGlyph(s.picture, kWhite);
    if (read != s.character) {
      problems.push_back(s.where + ": '" + std::string(1, s.character) + "' reads back as '" + std::string(1, read) + "'");
    }
    GlyphShape glyph;
    std::size_t pos = 0;
    // The code is taken without a terminator and decoded into a shape, which is scored against
    // every entry in the sample's section.
    const std::vector<int32_t> code = GlyphRunCode(s.picture, kWhite);
    DecodeGlyph(code, pos, glyph);
    int own = 0;
    int rival = 0;
    for (const GlyphShape& entry : table.Section(s.section)->entries) {
      const int score = GlyphScore(glyph, entry);
      // `own` ends as the best score among entries of the sample's own character, `rival` as the
      // best among all others. Both start at 0.
      int& slot = entry.character == s.character ? own : rival;
      slot = std::max(slot, score);
    }
    // `emplace` stores the first sample's value, and min/max then fold in each later one. For
    // example, own scores of 90 and then 72 leave 72.
    auto low = lowestOwn.emplace(s.section, own).first;
    low->second = std::min(low->second, own);
    auto high = highestRival.emplace(s.section, rival).first;
    high->second = std::max(high->second, rival);
  }
  // Both maps get the same section keys for each sample, so `highestRival[section]` always finds
  // an existing value.
  for (const auto& [section, own] : lowestOwn) {
    report += "section " + std::to_string(section) + ": lowest own score " + std::to_string(own) +
              ", highest score of another character " + std::to_string(highestRival[section]) + "\n";
  }
  report += std::to_string(samples_.size()) + " glyphs collected\n";
  return problems;
}

}  // namespace tw
