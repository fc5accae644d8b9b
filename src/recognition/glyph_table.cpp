#include "recognition/glyph_table.h"

#include <algorithm>

#include <cctype>
#include <cstdlib>
#include <string>

namespace {
// The table is kept as text beside the other resources, so that the table builder can rewrite
// it, and compiled in from there.
constexpr int32_t kBuiltInGlyphValues[] = {
#include "glyph_table.txt"
};
}  // namespace

namespace tw {

std::vector<int32_t> GlyphRunCode(const Image& picture, Colour background, int32_t terminator) {
  std::vector<int32_t> code;
  for (int y = 0; y < picture.Height(); ++y) {
    bool ink = false;  // every row opens with a background run, maybe empty
    int32_t run = 0;
    for (int x = 0; x < picture.Width(); ++x) {
      const bool pixelInk = picture.Pixel(x, y) != background;
      if (pixelInk != ink) {
        code.push_back(run);
        run = 0;
        ink = pixelInk;
      }
      ++run;
    }
    code.push_back(run);
    code.push_back(0);
  }
  code.push_back(terminator);
  return code;
}

int32_t GlyphTerminator(char character) {
  if (character == '0') return -9999;
  if (character >= '1' && character <= '9') return -(character - '0');
  return -static_cast<int32_t>(static_cast<unsigned char>(character));
}

bool IsGlyphTerminator(int32_t value) { return value == -9999 || (value >= -255 && value <= -1); }

char GlyphCharacter(int32_t terminator) {
  if (!IsGlyphTerminator(terminator)) return '.';
  if (terminator == -9999) return '0';
  if (terminator >= -9) return static_cast<char>('0' - terminator);
  return static_cast<char>(-terminator);
}

namespace {

bool Refuse(GlyphShape& shape, std::string* problem, std::string why) {
  shape = {};
  if (problem) *problem = std::move(why);
  return false;
}

}  // namespace

bool DecodeGlyph(std::span<const int32_t> code, std::size_t& pos, GlyphShape& shape, std::string* problem) {
  shape = {};
  // Every value is checked against the glyph limits before it is added, so the column position
  // and the ink count stay within kMaxGlyphWidth and kMaxGlyphWidth * kMaxGlyphRows.
  while (pos < code.size()) {
    const int32_t first = code[pos++];
    if (first < 0) {
      if (!IsGlyphTerminator(first)) {
        return Refuse(shape, problem,
                      "terminator " + std::to_string(first) + " is no character (-1 to -255, or -9999 for \"0\")");
      }
      shape.character = GlyphCharacter(first);
      return true;
    }
    if (shape.rows.size() == kMaxGlyphRows) {
      return Refuse(shape, problem, "more than " + std::to_string(kMaxGlyphRows) + " rows");
    }
    // A row: its opening background run, then ink and background runs in turn up to the 0.
    std::vector<GlyphShape::Run> runs;
    int32_t x = 0;
    int32_t length = first;
    bool ink = false;
    for (;;) {
      if (length > kMaxGlyphWidth - x) {
        return Refuse(shape, problem,
                      "run of " + std::to_string(length) + " pixels makes row " + std::to_string(shape.rows.size() + 1) +
                          " wider than " + std::to_string(kMaxGlyphWidth));
      }
      if (ink) {
        runs.push_back({x, x + length});
        shape.ink += length;
      }
      x += length;
      ink = !ink;
      if (pos >= code.size()) return Refuse(shape, problem, "the values end inside the entry");
      length = code[pos++];
      if (length == 0) break;
      if (length < 0) return Refuse(shape, problem, "negative run " + std::to_string(length));
    }
    shape.rows.push_back(std::move(runs));
  }
  return Refuse(shape, problem, "the values end inside the entry");
}

int GlyphScore(const GlyphShape& glyph, const GlyphShape& entry) {
  const int32_t larger = std::max(glyph.ink, entry.ink);
  if (larger == 0) return 0;
  int32_t overlap = 0;
  const std::size_t rows = std::min(glyph.rows.size(), entry.rows.size());
  for (std::size_t r = 0; r < rows; ++r) {
    const auto& a = glyph.rows[r];
    const auto& b = entry.rows[r];
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
      overlap += std::max(0, std::min(a[i].end, b[j].end) - std::max(a[i].begin, b[j].begin));
      if (a[i].end < b[j].end) {
        ++i;
      } else {
        ++j;
      }
    }
  }
  return static_cast<int>(static_cast<float>(overlap) / static_cast<float>(larger) * 100.0f);
}

GlyphTable::GlyphTable(std::span<const int32_t> values) {
  std::size_t pos = 0;
  while (pos + 3 <= values.size()) {
    GlyphSection section;
    section.id = values[pos];
    section.minimumScore = values[pos + 1];
    pos += 3;
    bool closed = false;
    while (pos < values.size()) {
      if (values[pos] == kGlyphSectionEnd) {
        ++pos;
        closed = true;
        break;
      }
      GlyphShape shape;
      if (!DecodeGlyph(values, pos, shape)) break;
      section.entries.push_back(std::move(shape));
    }
    if (!closed) break;
    sections_.push_back(std::move(section));
  }
}

const GlyphSection* GlyphTable::Section(int32_t id) const {
  for (const GlyphSection& section : sections_) {
    if (section.id == id) return &section;
  }
  return nullptr;
}

namespace {

// Walks the sections of a parsed table as GlyphTable reads them and names the first fault: the
// line of the value at fault, the section and the entry (counted from 1), and what is wrong.
bool CheckGlyphSections(std::span<const int32_t> values, const std::vector<std::size_t>& lines, std::string* error) {
  auto fail = [&](std::size_t at, const std::string& where, const std::string& why) {
    if (error) *error = "line " + std::to_string(lines[std::min(at, lines.size() - 1)]) + ": " + where + why;
    return false;
  };
  std::size_t pos = 0;
  while (pos < values.size()) {
    const int32_t id = values[pos];
    const std::string section = "section " + std::to_string(id) + ": ";
    if (values.size() - pos < 3) return fail(values.size(), section, "the table ends inside its heading");
    if (values[pos + 1] < 0 || values[pos + 1] > 100) {
      return fail(pos + 1, section, "minimum score " + std::to_string(values[pos + 1]) + " is not 0 to 100");
    }
    if (values[pos + 2] != 0) return fail(pos + 2, section, "the minimum score is not followed by 0");
    pos += 3;
    for (int entry = 1;; ++entry) {
      if (pos == values.size()) return fail(pos, section, "not closed by " + std::to_string(kGlyphSectionEnd));
      if (values[pos] == kGlyphSectionEnd) break;
      GlyphShape shape;
      std::string problem;
      if (!DecodeGlyph(values, pos, shape, &problem)) {
        return fail(pos == 0 ? 0 : pos - 1, section + "entry " + std::to_string(entry) + ": ", problem);
      }
    }
    ++pos;
  }
  return true;
}

}  // namespace

bool ParseGlyphTableText(std::string_view text, std::vector<int32_t>& values, std::string* error) {
  std::vector<int32_t> parsed;
  std::vector<std::size_t> lines;  // the line of each value, for the messages
  std::size_t line = 1;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
      ++i;
    } else if (text.substr(i, 2) == "//") {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      std::size_t end = i + 1;
      while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
      const std::string number(text.substr(i, end - i));
      char* stop = nullptr;
      const long long value = std::strtoll(number.c_str(), &stop, 10);
      if (number == "-" || value < INT32_MIN || value > INT32_MAX) {
        if (error) *error = "line " + std::to_string(line) + ": bad number \"" + number + "\"";
        return false;
      }
      parsed.push_back(static_cast<int32_t>(value));
      lines.push_back(line);
      i = end;
    } else {
      if (error) *error = "line " + std::to_string(line) + ": unexpected \"" + std::string(1, c) + "\"";
      return false;
    }
  }
  if (!CheckGlyphSections(parsed, lines, error)) return false;
  values = std::move(parsed);
  return true;
}

std::string FormatGlyphTable(const std::vector<GlyphTableSection>& sections) {
  std::string text =
      "// The glyph table the recogniser is built with: sections of glyph run codes, in the format that\n"
      "// src/recognition/glyph_table.h describes. Written by tilewright-glyphs; do not edit by hand.\n";
  for (const GlyphTableSection& section : sections) {
    text += std::to_string(section.id) + ", " + std::to_string(section.minimumScore) + ", 0,\n";
    for (const std::vector<int32_t>& entry : section.entries) {
      std::string line;
      for (int32_t value : entry) line += std::to_string(value) + ",";
      if (!entry.empty()) line += "  // " + std::string(1, GlyphCharacter(entry.back()));
      text += line + "\n";
    }
    text += "2000,\n";
  }
  return text;
}

std::span<const int32_t> BuiltInGlyphValues() { return kBuiltInGlyphValues; }

const GlyphTable& BuiltInGlyphTable() {
  static const GlyphTable table(kBuiltInGlyphValues);
  return table;
}

}  // namespace tw
