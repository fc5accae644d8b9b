/*
 * Runs the scan command in-process through RunScanCommand, capturing its standard output and error
 * in string streams. It scans recorded desktops from the test data and small JSON recordings
 * written on the fly. Scan returns the exit status and both streams. The other helpers split text
 * into lines and strip comments, blanks, title and turn lines, so a scan's output can be compared
 * line for line with the sample text beside each recording. The tests cover full reads, covered or
 * clipped game areas, titles and turns, output read back through ReadScreenSample, giving up when
 * there is no game, and command-line errors.
 */
#include "scan_cli.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "screen_sample.h"

namespace tw {
namespace {

using ::testing::HasSubstr;

const std::filesystem::path kScreens = std::filesystem::path(TW_TEST_DATA) / "screens";
const std::filesystem::path kTemplates = std::filesystem::path(TW_SOURCE_DIR) / "resources/templates";

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// defaultTemplates is the folder the command falls back on when the arguments give no --templates;
// the last test passes an empty folder here to see that fallback taken.
Outcome Scan(std::vector<std::string> args, const std::filesystem::path& defaultTemplates = kTemplates) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunScanCommand(args, defaultTemplates, out, err);
  return {status, out.str(), err.str()};
}

Outcome ScanRecording(const std::filesystem::path& json) { return Scan({"--recording", json.string()}); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops each newline; a last line without one still counts, and a trailing newline adds
  // no empty line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A sample's lines without its comments and blank lines.
std::vector<std::string> DataLines(const std::filesystem::path& sample) {
  std::ifstream in(sample);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> lines = Lines(text.str());
  // Only a '#' in the first column marks a comment line.
  std::erase_if(lines, [](const std::string& line) { return line.empty() || line[0] == '#'; });
  return lines;
}

// Removes the window-title and turn lines a scan prints, which TellsTheTitleAndWhoseTurnItIs
// checks on their own.
std::vector<std::string> WithoutTitleAndTurn(std::vector<std::string> lines) {
  std::erase_if(lines, [](const std::string& line) { return line.starts_with("title:") || line.starts_with("turn:"); });
  return lines;
}

std::filesystem::path TempFile(const std::string& name, const std::string& text) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "tw-scan";
  std::filesystem::create_directories(dir);
  // Binary mode writes the text byte for byte with no newline translation; a file of the same name
  // is overwritten.
  std::ofstream(dir / name, std::ios::binary) << text;
  return dir / name;
}

TEST(ScanCommand, PrintsEveryRecordingAsItsSampleSays) {
  std::vector<std::filesystem::path> samples;
  // board-covered is left out because its scan fails by design;
  // ReadsNothingThatAnotherWindowCovers handles it.
  for (const auto& entry : std::filesystem::directory_iterator(kScreens))
    if (entry.path().extension() == ".txt" && entry.path().stem() != "board-covered") samples.push_back(entry.path());
  // A floor on the count keeps the loop from passing with nothing checked if the folder is empty
  // or elsewhere.
  ASSERT_GE(samples.size(), 13u);
  for (const auto& sample : samples) {
    SCOPED_TRACE(sample.stem().string());
    // Each sample's recording sits beside it with the same stem and a .json extension.
    const Outcome run = ScanRecording(std::filesystem::path(sample).replace_extension(".json"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(WithoutTitleAndTurn(Lines(run.out)), DataLines(sample));
  }
}

TEST(ScanCommand, ReadsNothingThatAnotherWindowCovers) {
  // The window over the bottom-right corner hides the last rack slot (a blank, which would read
  // as an empty slot) and a corner of the board: the scan says so and gives no letters.
  const Outcome run = ScanRecording(kScreens / "board-covered.json");
  // The scan fails, yet still prints what it read before giving up: exactly the sample's first two
  // data lines, in order.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tilewright-scan: The board is not fully visible: the window \"Another program\" lies over it\n");
  const std::vector<std::string> expected = DataLines(kScreens / "board-covered.txt");
  ASSERT_GE(expected.size(), 2u);
  EXPECT_EQ(WithoutTitleAndTurn(Lines(run.out)), std::vector<std::string>(expected.begin(), expected.begin() + 2));
}

TEST(ScanCommand, ReadsThePageAtItsScaleAndNotARackPastTheWindowsEdge) {
  const std::filesystem::path scaled = std::filesystem::path(TW_TEST_DATA) / "scaled";
  const Outcome run = ScanRecording(scaled / "board-1.5.json");
  ASSERT_EQ(run.status, 0) << run.err;
  // The recording shows the page at scale 1.5, and the output must still equal the sample text.
  EXPECT_EQ(WithoutTitleAndTurn(Lines(run.out)), DataLines(scaled / "board-1.5.txt"));

  const Outcome hidden = ScanRecording(scaled / "board-infobar.json");
  EXPECT_EQ(hidden.status, 1);
  // The rack reaches below the window's bottom edge, so the scan fails and prints no rack line at
  // all rather than a partial one.
  EXPECT_EQ(hidden.err, "tilewright-scan: The rack is not fully visible: it reaches past the bottom of the window\n");
  EXPECT_THAT(hidden.out, ::testing::Not(::testing::HasSubstr("rack:")));
}

TEST(ScanCommand, TellsTheTitleAndWhoseTurnItIs) {
  const struct {
    const char* recording;
    const char* turn;
  } cases[] = {{"board-player", "turn: player"}, {"board-move", "turn: player"}, {"board-opponent", "turn: opponent"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.recording);
    const std::vector<std::string> lines = Lines(ScanRecording(kScreens / (std::string(c.recording) + ".json")).out);
    EXPECT_THAT(lines, ::testing::Contains(c.turn));
  }
  const std::vector<std::string> player = Lines(ScanRecording(kScreens / "board-player.json").out);
  EXPECT_THAT(player, ::testing::Contains("title: Practice - game 1 started, your turn - you 96 : 88 opp"));
  // The turn belongs to the board screen only.
  const std::vector<std::string> lobby = Lines(ScanRecording(kScreens / "screen-3.json").out);
  EXPECT_THAT(lobby, ::testing::Contains(HasSubstr("title: ")));
  EXPECT_THAT(lobby, ::testing::Not(::testing::Contains(HasSubstr("turn:"))));
}

TEST(ScanCommand, OutputReadsBackAsASample) {
  const Outcome run = ScanRecording(kScreens / "board-opponent.json");
  ASSERT_EQ(run.status, 0) << run.err;
  ScreenSample read, truth;
  std::string error;
  // Writing the output to a file and parsing it as a sample shows the scan's format and
  // ReadScreenSample agree.
  ASSERT_TRUE(ReadScreenSample(TempFile("scanned.txt", run.out), read, &error)) << error;
  ASSERT_TRUE(ReadScreenSample(kScreens / "board-opponent.txt", truth, &error)) << error;
  EXPECT_EQ(read.kind, truth.kind);
  EXPECT_EQ(read.anchor, truth.anchor);
  EXPECT_EQ(read.rack, truth.rack);
  EXPECT_EQ(read.board, truth.board);
  // board-opponent shows the opponent's turn, so playersTurn reads false.
  EXPECT_EQ(read.playersTurn, false);
  EXPECT_THAT(read.title, HasSubstr("Marigold's turn"));
}

TEST(ScanCommand, GivesUpWithAReasonWhenThereIsNoGame) {
  // A black screen: with no window at all, then with a window that shows no game.
  const auto empty = TempFile("empty.json", R"({"windows": []})");
  // An empty window list means no game window at all: status 1 and nothing on standard output.
  const Outcome none = Scan({"--recording", empty.string(), "--ticks", "2"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_THAT(none.err, HasSubstr("no game window"));

  const auto editor =
      TempFile("editor.json", R"({"windows": [{"id": 10, "title": "Notes", "rect": [0, 0, 848, 600]}]})");
  const Outcome blank = Scan({"--recording", editor.string(), "--ticks", "3"});
  EXPECT_EQ(blank.status, 1);
  EXPECT_EQ(blank.out, "");
  // The count in the message equals --ticks: three ticks, three searches of the one window.
  EXPECT_EQ(blank.err, "tilewright-scan: no game area in \"Notes\" after 3 searches\n");
}

TEST(ScanCommand, RejectsBadCommandLinesAndNamesBadInputs) {
  const std::string board = (kScreens / "board-player.json").string();
  const std::string missing = (std::filesystem::path(::testing::TempDir()) / "no-such-recording.json").string();
  const std::string malformed = TempFile("malformed.json", "{\"windows\": [").string();
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    // Status 2 marks a bad command line and status 1 an input that cannot be opened or used; in
    // every case standard output stays empty.
    std::string message;
  } cases[] = {
      {"unknown option", {"--colour", "red"}, 2, "colour"},
      {"stray argument", {"board.json"}, 2, "unexpected argument \"board.json\""},
      {"no ticks", {"--recording", board, "--ticks", "0"}, 2, "--ticks needs a whole number from 1 to 1200, not \"0\""},
      // Ten minutes of searching at most: the largest int would run for decades.
      {"ticks without end", {"--recording", board, "--ticks", "2147483647"}, 2, "from 1 to 1200, not \"2147483647\""},
      {"one tick too many", {"--recording", board, "--ticks", "1201"}, 2, "not \"1201\""},
      {"negative ticks", {"--recording", board, "--ticks", "-3"}, 2, "not \"-3\""},
      {"ticks not a number", {"--recording", board, "--ticks", "3x"}, 2, "not \"3x\""},
      {"both desktops", {"--display", ":0", "--recording", board}, 2, "cannot be used together"},
      {"missing recording", {"--recording", missing}, 1, missing + ": cannot open"},
      {"malformed recording", {"--recording", malformed}, 1, malformed + ": not valid JSON"},
      {"no templates", {"--recording", board, "--templates", ::testing::TempDir()}, 1, "no template pictures in"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome run = Scan(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr(c.message));
  }
  // Without --templates the default folder is used.
  EXPECT_EQ(Scan({"--recording", board}, ::testing::TempDir()).status, 1);
  const Outcome help = Scan({"--help"});
  // --help succeeds and prints its usage, naming --recording, on standard output.
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, HasSubstr("--recording"));
}

}  // namespace
}  // namespace tw
