// The learning tool's inputs: a recording and the screen sample text beside it, learned from as
// tilewright-learn learns, with the look written into a scratch folder.
//
// Input: byte 0 picks the picture beside the recording (even: a board screen of the practice
// page's second look, odd: its advertisement screen), bytes 1 and 2 the length of the sample
// text (little-endian, at most what follows), then the text (NAME.txt), and the rest is the
// window list (NAME.json).
//
// The tool ends with 0 (a look written, which then loads whole) or 1 (nothing written, and
// every line of its message names it); the scratch look folder holds a look or nothing.

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "look_learner.h"
#include "recognition/look.h"

using namespace tw;

namespace {

namespace fs = std::filesystem;

const fs::path kLook2 = TW_SOURCE_DIR "/tests/data/looks/practice-2";
const fs::path kShipped = TW_SOURCE_DIR "/resources/templates";

const fs::path& Folder() {
  static const fs::path folder = [] {
    const fs::path made = fuzz::ScratchFolder() / "learn";
    fs::create_directories(made);
    fs::copy_file(kLook2 / "learn-letters-1.png", made / "board.png");
    fs::copy_file(kLook2 / "learn-screen-2.png", made / "advert.png");
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const fs::path& folder = Folder();
  const std::string name = data[0] % 2 == 0 ? "board" : "advert";
  const std::size_t length = std::min<std::size_t>(data[1] | data[2] << 8, size - 3);
  fuzz::WriteBytes(folder / (name + ".txt"), fuzz::AsText(data + 3, length));
  fuzz::WriteBytes(folder / (name + ".json"), fuzz::AsText(data + 3 + length, size - 3 - length));
  const fs::path look = folder / "look";
  std::error_code ec;
  fs::remove_all(look, ec);

  std::ostringstream out, err;
  const std::vector<std::string> args{"--out", look.string(), (folder / (name + ".json")).string()};
  const int status = RunLearnCommand(args, kShipped, out, err);
  TW_FUZZ_CHECK(status == 0 || status == 1);
  if (status == 0) {
    std::string error;
    TW_FUZZ_CHECK(Look::Load(look, &error).has_value());
  } else {
    TW_FUZZ_CHECK(err.str().ends_with("tilewright-learn: nothing written\n"));
    TW_FUZZ_CHECK(!fs::exists(look));
  }
  // Nothing of a write is left beside the folder.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    TW_FUZZ_CHECK(entry.path().filename().string().find("look.") != 0);
  return 0;
}
