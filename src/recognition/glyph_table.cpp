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

char GlyphCharacter(int32_t terminator) {
  if (terminator == -9999) return '0';
  if (terminator >= -9 && terminator <= -1) return static_cast<char>('0' - terminator);
  return static_cast<char>(-terminator);
}

bool DecodeGlyph(std::span<const int32_t> code, std::size_t& pos, GlyphShape& shape) {
  shape = {};
  while (pos < code.size()) {
    const int32_t first = code[pos++];
    if (first < 0) {
      shape.character = GlyphCharacter(first);
      return true;
    }
    // A row: its opening background run, then ink and background runs in turn up to the 0.
    std::vector<GlyphShape::Run> runs;
    int32_t x = first;
    bool ink = true;
    for (;;) {
      if (pos >= code.size()) return false;
      const int32_t length = code[pos++];
      if (length == 0) break;
      if (length < 0) return false;
      if (ink) {
        runs.push_back({x, x + length});
        shape.ink += length;
      }
      x += length;
      ink = !ink;
    }
    shape.rows.push_back(std::move(runs));
  }
  return false;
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

bool ParseGlyphTableText(std::string_view text, std::vector<int32_t>& values, std::string* error) {
  std::vector<int32_t> parsed;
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
      i = end;
    } else {
      if (error) *error = "line " + std::to_string(line) + ": unexpected \"" + std::string(1, c) + "\"";
      return false;
    }
  }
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
