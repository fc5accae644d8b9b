#pragma once
// A look: how the game draws itself, as the assistant needs to know it. The template pictures
// that find its screens and buttons and the glyph table that reads its tiles. The program ships
// one look, made from the practice page; a user whose game draws other pixels teaches the
// assistant that game's look (tilewright-learn writes a look folder), and the program loads that
// folder at start-up in place of the shipped one.
//
// A look folder holds "<id>.png" for every template below, at its size, and "glyph_table.txt"
// (the text form of the glyph table, see glyph_table.h) with the rack letters "a" to "z" in
// section 2004 and the board letters "A" to "Z" in section 2005.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "recognition/glyph_table.h"
#include "recognition/template_library.h"

namespace tw {

// Every template the game-area search and the button detectors use, with its size.
struct LookTemplate {
  int id;
  Size size;
};
extern const std::array<LookTemplate, 34> kLookTemplates;
inline constexpr char kLookGlyphTableFile[] = "glyph_table.txt";

// The letters a glyph table misses: the rack letters ("a".."z") with no entry in section 2004 and
// the board letters ("A".."Z") with none in section 2005, in that order.
std::string MissingGlyphLetters(const GlyphTable& table);

class Look {
 public:
  // The shipped look: the template pictures in `templates` (read when first used) and the glyph
  // table built into the program.
  static Look Shipped(std::filesystem::path templates = TemplateLibrary::DefaultFolder());

  // Reads a look folder whole. None, with what is wrong in `error` (the missing or unreadable
  // templates, those of a wrong size, a table that cannot be read or misses letters), when the
  // folder is no complete look; nothing of it is then used.
  static std::optional<Look> Load(const std::filesystem::path& folder, std::string* error);

  const TemplateLibrary& Templates() const { return templates_; }
  const GlyphTable& Glyphs() const { return glyphs_; }
  // "shipped" for the shipped look, else the folder it was read from.
  const std::string& Name() const { return name_; }
  bool IsShipped() const { return shipped_; }

 private:
  Look(TemplateLibrary templates, GlyphTable glyphs, std::string name, bool shipped)
      : templates_(std::move(templates)), glyphs_(std::move(glyphs)), name_(std::move(name)), shipped_(shipped) {}

  TemplateLibrary templates_;
  GlyphTable glyphs_;
  std::string name_;
  bool shipped_;
};

}  // namespace tw
