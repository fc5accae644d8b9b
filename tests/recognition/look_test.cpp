/*
 * Tests Look::Load on a temporary folder filled from the shipped resources, and Look::Shipped. The
 * fixture's SetUp copies one PNG per entry of kLookTemplates plus the glyph table text. Tests that
 * run several cases call TearDown and SetUp before each one, so every damage is applied to a
 * fresh, whole folder. Failures must come back as one message that starts by naming the folder and
 * then lists every fault found. The pipe and device cases run Load on a second thread with a time
 * limit, so a load that blocks fails the test instead of hanging it.
 */
#include "recognition/look.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/image.h"

namespace tw {
namespace {

using ::testing::HasSubstr;

// TW_SOURCE_DIR is a macro holding the source tree's path.
const std::filesystem::path kResources = std::filesystem::path(TW_SOURCE_DIR) / "resources";

// A look folder made of the shipped templates and the shipped glyph table's text.
class LookFolderTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The folder is named after the running test so tests do not share files. remove_all first
    // clears what an aborted run left behind, since copy_file with default options fails when the
    // target exists.
    dir_ = std::filesystem::temp_directory_path() /
           ("tw_look_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    for (const LookTemplate& t : kLookTemplates) {
      const std::string name = std::to_string(t.id) + ".png";
      std::filesystem::copy_file(kResources / "templates" / name, dir_ / name);
    }
    std::filesystem::copy_file(kResources / "glyph_table.txt", dir_ / kLookGlyphTableFile);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string TableText() const {
    std::ifstream in(dir_ / kLookGlyphTableFile);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The temporary stream truncates the file and closes at the end of the statement, so the whole
  // text is on disk before Load reads it.
  void WriteTable(const std::string& text) const { std::ofstream(dir_ / kLookGlyphTableFile) << text; }

  std::filesystem::path dir_;
};

TEST_F(LookFolderTest, AWholeFolderLoadsWithItsPicturesAndTable) {
  std::string error;
  const std::optional<Look> look = Look::Load(dir_, &error);
  ASSERT_TRUE(look) << error;
  EXPECT_FALSE(look->IsShipped());
  // A look loaded from a folder is named by the folder's path; the shipped look is named
  // "shipped".
  EXPECT_EQ(look->Name(), dir_.string());
  // Read whole at loading: a file changed afterwards is not seen.
  std::filesystem::remove(dir_ / "228.png");
  const Image* corner = look->Templates().Find(228);
  ASSERT_NE(corner, nullptr);
  // The width of 19 comes from the picture read at loading, although its file is already gone.
  EXPECT_EQ(corner->Width(), 19);
  // An empty string means that no letter lacks a glyph.
  EXPECT_EQ(MissingGlyphLetters(look->Glyphs()), "");
}

// Each damage is refused, and the message names what is wrong.
TEST_F(LookFolderTest, AnIncompleteFolderIsRefusedNamingWhatIsWrong) {
  struct Case {
    const char* name;
    std::function<void(LookFolderTest&)> damage;
    std::vector<std::string> said;
  };
  // Each case damages the folder in its own way; every string in `said` must appear in the error.
  const std::vector<Case> cases = {
      {"missing template", [](LookFolderTest& t) { std::filesystem::remove(t.dir_ / "171.png"); },
       {"templates missing or unreadable: 171.png"}},
      {"unreadable template", [](LookFolderTest& t) { std::ofstream(t.dir_ / "985.png") << "not a picture"; },
       {"985.png"}},
      {"wrong size", [](LookFolderTest& t) { WritePng(t.dir_ / "228.png", Image(19, 18)); },
       {"228.png is 19 x 18, not 19 x 19"}},
      {"table missing", [](LookFolderTest& t) { std::filesystem::remove(t.dir_ / kLookGlyphTableFile); },
       {"glyph_table.txt is missing"}},
      {"table damaged", [](LookFolderTest& t) { t.WriteTable("2004, 60, 0, 5, x"); }, {"glyph_table.txt: line 1"}},
      {"letters missing",
       [](LookFolderTest& t) {
         // The rack's q and the board's Z go.
         std::istringstream in(t.TableText());
         std::string kept;
         for (std::string line; std::getline(in, line);)
           if (!line.ends_with("// q") && !line.ends_with("// Z")) kept += line + "\n";
         t.WriteTable(kept);
       },
       {"glyph_table.txt has no glyph for qZ"}},
      {"two faults at once",
       [](LookFolderTest& t) {
         std::filesystem::remove(t.dir_ / "157.png");
         std::filesystem::remove(t.dir_ / "992.png");
         // One picture is written at a wrong size beside the two removed ones, so one message must
         // report both missing files and wrong sizes.
         WritePng(t.dir_ / "981.png", Image(371, 9));
       },
       {"157.png, 992.png", "981.png is 371 x 9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the folder whole, so each case sees only its own damage.
    TearDown();
    SetUp();
    c.damage(*this);
    std::string error;
    EXPECT_FALSE(Look::Load(dir_, &error));
    // Every refusal starts with the folder's path, whichever fault caused it.
    EXPECT_THAT(error, HasSubstr("the look in " + dir_.string() + " is incomplete"));
    for (const std::string& said : c.said) EXPECT_THAT(error, HasSubstr(said));
  }
}

// A look folder's files are read only when they are regular files: a pipe would hang the start
// for ever, and a link to an endless device would fill the memory before any limit was seen.
TEST_F(LookFolderTest, PipesAndDevicesInAFolderAreRefusedAtOnce) {
  struct Case {
    const char* name;
    const char* file;
    bool pipe;  // else a link to /dev/zero
    const char* said;
  };
  const Case cases[] = {
      {"the table a pipe", kLookGlyphTableFile, true, "glyph_table.txt: cannot read"},
      {"a template a pipe", "171.png", true, "171.png"},
      {"the table a link to an endless device", kLookGlyphTableFile, false, "not a regular file"},
      {"a template a link to an endless device", "985.png", false, "985.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const std::filesystem::path path = dir_ / c.file;
    std::filesystem::remove(path);
    if (c.pipe) {
      // A named pipe: opening it for reading blocks until a writer opens it, which is what the
      // load must never wait on.
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else {
      // Reading through this link never reaches an end of file.
      std::filesystem::create_symlink("/dev/zero", path);
    }
    std::string error;
    // Load runs on its own thread so that a blocked read shows up as a timeout here. `error` is
    // written by that thread and is read only after get() has waited for it.
    auto loading = std::async(std::launch::async, [&] { return Look::Load(dir_, &error).has_value(); });
    if (loading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      // Let a read that waits on the pipe go, so that the test can end.
      if (c.pipe) close(open(path.c_str(), O_WRONLY | O_NONBLOCK));
      ADD_FAILURE() << "the load still waits after 20 s";
    }
    // get() waits for the load even after a timeout, which is why the pipe is released first.
    EXPECT_FALSE(loading.get());
    EXPECT_THAT(error, HasSubstr("is incomplete"));
    EXPECT_THAT(error, HasSubstr(c.said));
  }
}

TEST(LookTest, TheShippedLookHasTheBuiltInTableAndEveryTemplateAtItsSize) {
  // The shipped look takes its pictures from this folder and its glyphs from the built-in table.
  const Look look = Look::Shipped(kResources / "templates");
  EXPECT_TRUE(look.IsShipped());
  EXPECT_EQ(look.Name(), "shipped");
  EXPECT_EQ(MissingGlyphLetters(look.Glyphs()), "");
  for (const LookTemplate& t : kLookTemplates) {
    const Image* picture = look.Templates().Find(t.id);
    ASSERT_NE(picture, nullptr) << t.id;
    EXPECT_EQ(picture->Width(), t.size.width) << t.id;
    EXPECT_EQ(picture->Height(), t.size.height) << t.id;
  }
}

}  // namespace
}  // namespace tw
