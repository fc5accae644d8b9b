/*
 * Checks and loads a look folder. Load reads every template that kLookTemplates lists as
 * "<id>.png" and checks its size, then reads, parses and checks the glyph table text, including
 * that it has all 26 rack and 26 board letters. It gathers every problem before answering, so one
 * message names them all, and returns a Look only when nothing is wrong. Shipped pairs the
 * template folder with the built-in table and does no checking.
 */
#include "recognition/look.h"

#include <system_error>

#include "base/paths.h"
#include "model/text_file.h"
#include "platform/image.h"

namespace tw {

// Load refuses a picture whose width and height differ from the size given here.
const std::array<LookTemplate, 34> kLookTemplates = {{
    // The game-area search: one template for each screen (four gems for the reward screen) and
    // the home icon at the window's edge.
    {157, {19, 19}}, {215, {19, 19}}, {220, {19, 19}}, {223, {19, 19}}, {224, {19, 19}},
    {227, {19, 19}}, {228, {19, 19}}, {982, {19, 19}}, {983, {17, 17}}, {985, {19, 19}},
    {988, {23, 23}}, {989, {15, 15}}, {990, {17, 17}},
    // The buttons, each in two shades.
    {167, {21, 22}}, {168, {21, 22}}, {169, {34, 15}}, {170, {34, 15}}, {171, {43, 14}}, {172, {43, 14}},
    {173, {25, 25}}, {174, {25, 25}}, {216, {46, 17}}, {217, {39, 20}}, {218, {28, 14}}, {219, {26, 16}},
    {221, {32, 17}}, {222, {32, 17}}, {225, {25, 20}}, {226, {25, 20}}, {981, {372, 9}}, {986, {83, 17}},
    {987, {83, 17}}, {991, {123, 8}}, {992, {120, 7}},
}};

namespace {

// A glyph table is a few hundred kilobytes at most; anything far larger is no table, and is
// refused as soon as that much has been read. A pipe or a device is no table either.
constexpr ReadLimit kTableLimit{std::size_t{8} << 20, "a glyph table", true};

bool ReadTableFile(const std::filesystem::path& path, std::string& text, std::string& error) {
  std::error_code ec;
  // With an error_code, symlink_status does not throw; an unreadable status counts as missing. A
  // dangling link passes here and fails in ReadWholeFile instead.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    error = kLookGlyphTableFile + std::string(" is missing or cannot be read");
    return false;
  }
  // ReadWholeFile's own message is kept after the file name.
  if (!ReadWholeFile(path, text, kTableLimit, &error)) {
    error = kLookGlyphTableFile + std::string(": ") + error;
    return false;
  }
  return true;
}

// Joins the items with ", "; no items give an empty string.
std::string IdList(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

}  // namespace

std::string MissingGlyphLetters(const GlyphTable& table) {
  std::string missing;
  const struct {
    int32_t section;
    char first;
  } sections[] = {{kRackGlyphSection, 'a'}, {kBoardGlyphSection, 'A'}};
  for (const auto& [id, first] : sections) {
    const GlyphSection* section = table.Section(id);
    // With no such section, all 26 of its letters count as missing. A table whose rack section
    // lacks only 'q' and that has no board section gives "q" followed by "A" to "Z".
    for (char c = first; c < first + 26; ++c) {
      bool found = false;
      if (section)
        for (const GlyphShape& entry : section->entries) found = found || entry.character == c;
      if (!found) missing += c;
    }
  }
  return missing;
}

Look Look::Shipped(std::filesystem::path templates) {
  // The built-in table is passed unchecked, and "shipped" marks it for Name and IsShipped.
  return Look(TemplateLibrary(std::move(templates)), BuiltInGlyphTable(), "shipped", true);
}

std::optional<Look> Look::Load(const std::filesystem::path& folder, std::string* error) {
  std::vector<std::string> problems;
  TemplateLibrary templates(folder);
  std::vector<std::string> missing, wrongSize;
  for (const LookTemplate& t : kLookTemplates) {
    const std::string name = std::to_string(t.id) + ".png";
    Image picture;
    // An unreadable file is reported with the missing ones, as ReadPng's failure does not say
    // which.
    if (!ReadPng(folder / name, picture)) {
      missing.push_back(name);
    } else if (picture.Width() != t.size.width || picture.Height() != t.size.height) {
      wrongSize.push_back(name + " is " + std::to_string(picture.Width()) + " x " + std::to_string(picture.Height()) +
                          ", not " + std::to_string(t.size.width) + " x " + std::to_string(t.size.height));
    } else {
      templates.Add(t.id, std::move(picture));
    }
  }
  if (!missing.empty()) problems.push_back("templates missing or unreadable: " + IdList(missing));
  if (!wrongSize.empty()) problems.push_back("templates of the wrong size: " + IdList(wrongSize));

  // Stays empty whenever reading or parsing fails, and each such failure adds a problem.
  std::optional<GlyphTable> glyphs;
  std::string text, problem;
  std::vector<int32_t> values;
  if (!ReadTableFile(folder / kLookGlyphTableFile, text, problem)) {
    problems.push_back(problem);
  } else if (!ParseGlyphTableText(text, values, &problem)) {
    problems.push_back(std::string(kLookGlyphTableFile) + ": " + problem);
  } else {
    // Parsing has already checked every section, so the table keeps them all.
    glyphs.emplace(values);
    const std::string letters = MissingGlyphLetters(*glyphs);
    if (!letters.empty()) problems.push_back(std::string(kLookGlyphTableFile) + " has no glyph for " + letters);
  }

  if (!problems.empty()) {
    if (error) {
      *error = "the look in " + PathToUtf8(folder) + " is incomplete: ";
      for (std::size_t i = 0; i < problems.size(); ++i) *error += (i ? "; " : "") + problems[i];
    }
    return std::nullopt;
  }
  // Reached only with no problems, so glyphs holds the parsed table here.
  return Look(std::move(templates), std::move(*glyphs), PathToUtf8(folder), false);
}

}  // namespace tw
