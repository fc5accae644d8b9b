#include "look_learner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "capture/game_screen.h"
#include "platform/recorded/recorded_desktop.h"
#include "recognition/game_layout.h"
#include "recognition/look.h"
#include "scan_cli.h"
#include "screen_sample.h"

namespace tw {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Recordings of the practice page's second look: learn-* to learn from (twelve), check-* never
// learned from.
const std::filesystem::path kLook2 = std::filesystem::path(TW_TEST_DATA) / "looks/practice-2";
const std::filesystem::path kShipped = std::filesystem::path(TW_SOURCE_DIR) / "resources/templates";
const char* const kLearnSet[] = {"learn-letters-1", "learn-letters-2", "learn-letters-3", "learn-letters-4",
                                 "learn-letters-5", "learn-letters-6", "learn-letters-7", "learn-letters-8",
                                 "learn-board-play", "learn-screen-2", "learn-screen-3", "learn-screen-5"};
const char* const kCheckSet[] = {"check-board-player", "check-board-opponent", "check-board-move",
                                 "check-board-late",   "check-screen-3",       "check-screen-5"};

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome Run(const std::function<int(std::ostream&, std::ostream&)>& command) {
  std::ostringstream out, err;
  const int status = command(out, err);
  return {status, out.str(), err.str()};
}

Outcome Learn(const std::filesystem::path& dir, const std::vector<std::string>& names, const std::filesystem::path& out) {
  std::vector<std::string> args{"--out", out.string()};
  for (const std::string& name : names) args.push_back((dir / (name + ".json")).string());
  return Run([&](std::ostream& o, std::ostream& e) { return RunLearnCommand(args, kShipped, o, e); });
}

Outcome Scan(const std::string& name, const std::vector<std::string>& more) {
  std::vector<std::string> args{"--recording", (kLook2 / (name + ".json")).string()};
  args.insert(args.end(), more.begin(), more.end());
  return Run([&](std::ostream& o, std::ostream& e) { return RunScanCommand(args, kShipped, o, e); });
}

// The lines of a sample text that a scan prints back (what it sees: kind, anchor, rack, board).
std::string Seen(const std::string& text) {
  std::istringstream in(text);
  std::string kept;
  for (std::string line; std::getline(in, line);)
    if (!line.starts_with("#") && !line.starts_with("title:") && !line.starts_with("turn:")) kept += line + "\n";
  return kept;
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class LookLearnerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // In a folder not made yet, as the program's data folder is before its first look.
    const std::filesystem::path top = std::filesystem::temp_directory_path() / "tw_learned_look2";
    std::filesystem::remove_all(top);
    learned_ = top / "data" / "look";
    learnOutcome_ = new Outcome(Learn(kLook2, {std::begin(kLearnSet), std::end(kLearnSet)}, learned_));
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(learned_.parent_path().parent_path());
    delete learnOutcome_;
  }
  void SetUp() override {
    work_ = std::filesystem::temp_directory_path() /
            ("tw_learn_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(work_);
    std::filesystem::create_directories(work_);
  }
  void TearDown() override { std::filesystem::remove_all(work_); }

  // A copy of the learn set to spoil.
  void CopyLearnSet() const {
    for (const char* name : kLearnSet)
      for (const char* ext : {".json", ".png", ".txt"})
        std::filesystem::copy_file(kLook2 / (std::string(name) + ext), work_ / (std::string(name) + ext));
  }

  static inline std::filesystem::path learned_;
  static inline Outcome* learnOutcome_ = nullptr;
  std::filesystem::path work_;
};

TEST_F(LookLearnerTest, TwelveRecordingsOfTheSecondLookMakeAWholeLook) {
  ASSERT_EQ(learnOutcome_->status, 0) << learnOutcome_->err;
  EXPECT_THAT(learnOutcome_->out, HasSubstr("from 12 recordings, every one read back as its text says"));
  // Where the board lies, from which the user works out the other screens' anchors.
  EXPECT_THAT(learnOutcome_->out, HasSubstr("learn-letters-2.json: the board's anchor is at 845 595\n"));
  // The screens no recording shows keep the shipped templates, and the tool says which.
  EXPECT_THAT(learnOutcome_->out, HasSubstr("kept from the shipped look (shown by no recording): 227 982 983 985 "
                                            "988 989 990 169 170 981 986 987 991 992\n"));
  std::string error;
  const std::optional<Look> look = Look::Load(learned_, &error);
  ASSERT_TRUE(look) << error;
  EXPECT_EQ(MissingGlyphLetters(look->Glyphs()), "");
}

TEST_F(LookLearnerTest, RecordingsOfTheOtherScreensTeachTheirTemplatesToo) {
  std::vector<std::string> names(std::begin(kLearnSet), std::end(kLearnSet));
  names.insert(names.end(), {"more-screen-1", "more-screen-4", "more-screen-6"});
  // An earlier look is there, which the new one replaces.
  ASSERT_EQ(learnOutcome_->status, 0) << learnOutcome_->err;
  std::filesystem::copy(learned_, work_ / "look");
  // Named with a slash at its end, as a shell's completion names a folder.
  const Outcome outcome = Learn(kLook2, names, work_ / "look" / "");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // Nothing is left beside it: neither the new folder it was written in nor the old look.
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(work_)) entries.push_back(entry.path().filename().string());
  EXPECT_EQ(entries, std::vector<std::string>{"look"});
  // Only the gems and the wide bar the reward screen did not show, and the site's home button.
  EXPECT_THAT(outcome.out, HasSubstr("kept from the shipped look (shown by no recording): 982 983 988 990 981\n"));
  for (const char* name : {"more-screen-1", "more-screen-4", "more-screen-6"}) {
    const Outcome scanned = Scan(name, {"--look", (work_ / "look").string()});
    EXPECT_EQ(Seen(scanned.out), Seen(FileText(kLook2 / (std::string(name) + ".txt")))) << name;
  }
}

// The same twelve screens with the page drawn at 150 % in a window at (180, 135) on the screen,
// their texts as at 100 % (no scale, no origin): the learner finds the window in the recording
// and the scale from the board's grid, and the look it learns reads the recordings at 100 %.
TEST_F(LookLearnerTest, LearnsAtTheScaleTheRecordingsShowWhereverTheWindowLies) {
  const std::filesystem::path scaled = std::filesystem::path(TW_TEST_DATA) / "looks/practice-2-scaled";
  const Outcome outcome = Learn(scaled, {std::begin(kLearnSet), std::end(kLearnSet)}, work_ / "look");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_THAT(outcome.out, HasSubstr("learn-letters-2.json: the board's anchor is at 845 595 (page pixels; the page "
                                     "drawn at 150 %)\n"));
  for (const char* name : {"check-board-late", "check-screen-5"}) {
    const Outcome scanned = Scan(name, {"--look", (work_ / "look").string()});
    ASSERT_EQ(scanned.status, 0) << name << ": " << scanned.err;
    EXPECT_EQ(Seen(scanned.out), Seen(FileText(kLook2 / (std::string(name) + ".txt")))) << name;
  }
}

// The learned look reads recordings it never saw exactly as their texts say, and the shipped
// look finds no game there.
TEST_F(LookLearnerTest, ScanReadsOtherRecordingsOfTheSecondLookWithTheLearnedLookOnly) {
  ASSERT_EQ(learnOutcome_->status, 0) << learnOutcome_->err;
  for (const char* name : kCheckSet) {
    SCOPED_TRACE(name);
    const Outcome learned = Scan(name, {"--look", learned_.string()});
    ASSERT_EQ(learned.status, 0) << learned.err;
    EXPECT_EQ(Seen(learned.out), Seen(FileText(kLook2 / (std::string(name) + ".txt"))));
    if (std::string(name).starts_with("check-board")) {
      // Whose turn it is comes from the turn colours, which both looks share.
      EXPECT_THAT(learned.out,
                  HasSubstr(std::string(name) == "check-board-opponent" ? "turn: opponent" : "turn: player"));
    }
    const Outcome shipped = Scan(name, {});
    EXPECT_EQ(shipped.status, 1);
    EXPECT_THAT(shipped.err, HasSubstr("no game area"));
  }
}

// Even where the board lies, the shipped glyph table misreads the second look's letters.
TEST_F(LookLearnerTest, TheShippedGlyphsDoNotReadTheSecondLooksTiles) {
  std::string error;
  auto desktop = RecordedDesktop::Load(kLook2 / "check-board-late.json", &error);
  ASSERT_TRUE(desktop) << error;
  ScreenSample sample;
  ASSERT_TRUE(ReadScreenSample(kLook2 / "check-board-late.txt", sample, &error)) << error;
  const Look shipped = Look::Shipped(kShipped);
  ImageMatcher matcher(*desktop, shipped.Templates());
  matcher.SetAreaCapture(desktop->Screen());
  TextRecog reader(matcher, shipped.Glyphs());
  reader.SetSource(1, kRackGlyphSection);
  std::string rack = reader.ReadText({.area = RackRegion(*sample.anchor), .ink = kRackInk, .background = kWhite,
                                      .tolerance = 30, .step = 1, .trim = true});
  EXPECT_NE(rack, sample.rack);
}

TEST_F(LookLearnerTest, RefusesASampleTextThatDisagreesWithItsPicture) {
  struct Case {
    const char* name;
    const char* file;
    std::string from, to;
    const char* said;
  };
  const std::vector<Case> cases = {
      // The board's first letter tile called Q: the same picture then stands for A and Q.
      {"wrong letter", "learn-letters-1", ".abcdefghijklm.", ".qbcdefghijklm.", "the same picture stands for"},
      // A tile where the picture has an empty cell.
      {"tile on an empty cell", "learn-letters-2", "rack: hijklmn\nboard:\n...............",
       "rack: hijklmn\nboard:\n..a............", "cell (0, 2): no tile ink there"},
      // A tile the text leaves out: the board reads back otherwise.
      {"tile left out", "learn-letters-3", ".abcdefghijklm.", "..bcdefghijklm.",
       "board row 1 reads \".abcdefghijklm.\", its text says \"..bcdefghijklm.\""},
      // A board anchor the grid does not give.
      {"wrong board anchor", "learn-board-play", "kind: 7", "kind: 7\nanchor: 846 595",
       "its text gives the anchor 846 595, but the board grid puts it at 845 595"},
      // The lobby called the game-over screen: that screen's buttons cannot lie where it says.
      {"wrong kind", "learn-screen-3", "kind: 3", "kind: 5", "template 216 of screen kind 5 would lie outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    CopyLearnSet();
    const std::filesystem::path text = work_ / (std::string(c.file) + ".txt");
    std::string sample = FileText(text);
    ASSERT_NE(sample.find(c.from), std::string::npos);
    sample.replace(sample.find(c.from), c.from.size(), c.to);
    std::ofstream(text) << sample;
    const Outcome outcome = Learn(work_, {std::begin(kLearnSet), std::end(kLearnSet)}, work_ / "look");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, HasSubstr(c.said));
    EXPECT_THAT(outcome.err, HasSubstr("nothing written"));
    EXPECT_FALSE(std::filesystem::exists(work_ / "look"));
  }
}

// A text that names the rack's letters in another order reads back as it says when each letter
// is seen once: nothing but the text vouches for them. Every letter must be named in two places,
// where a wrong name meets the letter's other picture.
TEST_F(LookLearnerTest, RefusesLettersThatOnlyOneTextVouchesFor) {
  CopyLearnSet();
  const std::filesystem::path text = work_ / "learn-letters-1.txt";
  std::string sample = FileText(text);
  ASSERT_NE(sample.find("rack: abcdefg"), std::string::npos);
  sample.replace(sample.find("rack: abcdefg"), 13, "rack: gfedcba");
  std::ofstream(text) << sample;

  // Each letter on one rack only: every one of them lacks a second place.
  const std::vector<std::string> once = {"learn-letters-1", "learn-letters-2", "learn-letters-3", "learn-letters-4",
                                         "learn-board-play", "learn-screen-2",  "learn-screen-3",  "learn-screen-5"};
  Outcome outcome = Learn(work_, once, work_ / "look");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, HasSubstr("letters named in one place only, which nothing but their text vouches for: on "
                                     "the rack abcdefghijklmnopqrstuvwxyz (record screens"));
  EXPECT_THAT(outcome.err, Not(HasSubstr("on the board")));
  EXPECT_FALSE(std::filesystem::exists(work_ / "look"));

  // With every letter on a second rack, in another slot, the lie meets the truth.
  outcome = Learn(work_, {std::begin(kLearnSet), std::end(kLearnSet)}, work_ / "look");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, HasSubstr("the same picture stands for"));
  EXPECT_FALSE(std::filesystem::exists(work_ / "look"));
}

TEST_F(LookLearnerTest, NamesTheLettersStillNeeded) {
  // Without the fourth rack, v to z are on no rack.
  const Outcome outcome = Learn(kLook2,
                                {"learn-letters-1", "learn-letters-2", "learn-letters-3", "learn-board-play",
                                 "learn-screen-2", "learn-screen-3", "learn-screen-5"},
                                work_ / "look");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, HasSubstr("letters still needed: on the rack vwxyz (record screens"));
  EXPECT_THAT(outcome.err, Not(HasSubstr("on the board")));
  EXPECT_FALSE(std::filesystem::exists(work_ / "look"));
}

TEST_F(LookLearnerTest, RefusesABoardScreenWithNoBoardGrid) {
  // The game-over screen, said to be the board. (The recording names its picture.)
  for (const char* ext : {".json", ".png"})
    std::filesystem::copy_file(kLook2 / (std::string("learn-screen-5") + ext), work_ / (std::string("gameover") + ext));
  std::filesystem::copy_file(kLook2 / "learn-screen-5.png", work_ / "learn-screen-5.png");
  std::string board = FileText(kLook2 / "learn-letters-1.txt");
  std::ofstream(work_ / "gameover.txt") << board;
  const Outcome outcome = Learn(work_, {"gameover"}, work_ / "look");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, HasSubstr("gameover.json: its text says the board screen, but the picture shows no board grid"));
  EXPECT_FALSE(std::filesystem::exists(work_ / "look"));
}

TEST_F(LookLearnerTest, WantsEveryBoardButtonShownOnce) {
  const Outcome outcome = Learn(kLook2, {std::begin(kLearnSet), std::begin(kLearnSet) + 4}, work_ / "look");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, HasSubstr("no board screen's text names the play button"));
  EXPECT_THAT(outcome.err, HasSubstr("close button"));
  EXPECT_THAT(outcome.err, Not(HasSubstr("recall button")));
}

// Only a new folder, an empty one or an earlier look is replaced: anything else is the user's.
TEST_F(LookLearnerTest, RefusesAnOutputThatHoldsAnythingButALook) {
  namespace fs = std::filesystem;
  const fs::path notes = work_ / "notes";
  fs::create_directories(notes / "recordings");
  std::ofstream(notes / "todo.txt") << "keep me\n";
  std::ofstream(notes / "228.png") << "not a picture, but a look's name";
  const fs::path file = work_ / "file.txt";
  std::ofstream(file) << "keep me too\n";
  const fs::path lookWithMore = work_ / "look-with-more";
  fs::create_directory(lookWithMore);
  fs::copy_file(kShipped / "228.png", lookWithMore / "228.png");
  std::ofstream(lookWithMore / "readme.txt") << "mine\n";
  fs::create_directory_symlink(notes, work_ / "link");
  const std::pair<fs::path, const char*> cases[] = {
      {notes, "\", which is no part of a look: a look replaces only a new folder, an empty one or an earlier look"},
      {file, "is not a folder"},
      {lookWithMore, "holds \"readme.txt\""},
      {work_ / "link", "is a symbolic link"},
  };
  for (const auto& [out, said] : cases) {
    SCOPED_TRACE(out.filename().string());
    const Outcome outcome = Learn(kLook2, {std::begin(kLearnSet), std::end(kLearnSet)}, out);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, HasSubstr(said));
    EXPECT_THAT(outcome.err, HasSubstr("nothing written"));
  }
  EXPECT_EQ(FileText(notes / "todo.txt"), "keep me\n");
  EXPECT_TRUE(fs::is_directory(notes / "recordings"));
  EXPECT_EQ(FileText(file), "keep me too\n");
  EXPECT_EQ(FileText(lookWithMore / "readme.txt"), "mine\n");
  std::set<std::string> entries;
  for (const auto& entry : fs::directory_iterator(work_)) entries.insert(entry.path().filename().string());
  EXPECT_EQ(entries, (std::set<std::string>{"notes", "file.txt", "look-with-more", "link"}));
}

}  // namespace
}  // namespace tw
