// The look folder's loader, on a folder of the shipped templates in which the input gives one
// template's picture and the glyph table's text.
//
// Input: byte 0 picks the template whose file the input gives (b % 35, in the order of
// kLookTemplates; 34 gives none), bytes 1 and 2 the length of that file (little-endian, at most
// what follows), then the file, and the rest is glyph_table.txt.
//
// A folder the loader takes is a whole look: every template there at its size, and a glyph for
// every letter on the rack and on the board. One it refuses says so, naming the folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "recognition/look.h"

using namespace tw;

namespace {

namespace fs = std::filesystem;

const fs::path kShipped = TW_SOURCE_DIR "/resources/templates";

// The folder, made once with every shipped template; each run puts back the file the last one
// changed.
const fs::path& Folder() {
  static const fs::path folder = [] {
    const fs::path made = fuzz::ScratchFolder() / "look";
    fs::create_directories(made);
    for (const LookTemplate& t : kLookTemplates) {
      const std::string name = std::to_string(t.id) + ".png";
      fs::copy_file(kShipped / name, made / name, fs::copy_options::overwrite_existing);
    }
    return made;
  }();
  return folder;
}

std::optional<std::string> changed;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const fs::path& folder = Folder();
  if (changed) {
    fs::copy_file(kShipped / *changed, folder / *changed, fs::copy_options::overwrite_existing);
    changed.reset();
  }
  const std::size_t which = data[0] % (kLookTemplates.size() + 1);
  const std::size_t length = std::min<std::size_t>(data[1] | data[2] << 8, size - 3);
  const std::string_view picture = fuzz::AsText(data + 3, length);
  const std::string_view table = fuzz::AsText(data + 3 + length, size - 3 - length);
  if (which < kLookTemplates.size()) {
    changed = std::to_string(kLookTemplates[which].id) + ".png";
    fuzz::WriteBytes(folder / *changed, picture);
  }
  fuzz::WriteBytes(folder / kLookGlyphTableFile, table);

  std::string error;
  const std::optional<Look> look = Look::Load(folder, &error);
  if (!look) {
    TW_FUZZ_CHECK(error.starts_with("the look in " + folder.string() + " is incomplete: "));
    return 0;
  }
  TW_FUZZ_CHECK(!look->IsShipped());
  TW_FUZZ_CHECK(MissingGlyphLetters(look->Glyphs()).empty());
  for (const LookTemplate& t : kLookTemplates) {
    const Image* found = look->Templates().Find(t.id);
    TW_FUZZ_CHECK(found && found->Width() == t.size.width && found->Height() == t.size.height);
  }
  return 0;
}
