/*
 * Checks the position text format and the files that hold it. FormatPosition writes one
 * "row,column,code" line per occupied cell, with three-digit row and column, in row-major order;
 * ParsePosition reads that back, tolerating loose input, skipping and counting lines it cannot
 * take, and letting a later line for a cell override an earlier one. WritePositionFile and
 * ReadPositionFile put the same text on disk, and the fixture gives each file test its own empty
 * folder under the system's temporary directory.
 */
#include "model/position_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/text_file.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the run's random seed and the test's name so tests do not share a
    // folder; whatever an earlier run left under that name is removed first.
    dir_ = fs::temp_directory_path() / ("tw-position-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Reads a file's exact bytes, with no line-end translation; a file that cannot be opened gives an
// empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PositionText, WritesOneLinePerOccupiedCellInRowMajorOrder) {
  BoardGrid board = EmptyBoard();
  board[CellIndex(7, 8)] = 'U';
  board[CellIndex(7, 7)] = 'q';
  board[CellIndex(14, 0)] = 'z';
  board[CellIndex(0, 14)] = 'a';
  // Row 0 comes before row 7, and within row 7 column 7 before column 8, whatever order the cells
  // were set in.
  EXPECT_EQ(FormatPosition(board), "000,014,a\n007,007,q\n007,008,U\n014,000,z\n");
  // An empty board writes no text at all, not even a line end.
  EXPECT_EQ(FormatPosition(EmptyBoard()), "");
}

TEST(PositionText, ReadsWhatItWrites) {
  BoardGrid board = EmptyBoard();
  board[CellIndex(3, 4)] = 'x';
  board[CellIndex(3, 5)] = 'E';
  board[CellIndex(12, 1)] = '-';
  // A lowercase tile, an upper-case blank and the '-' code all survive the round trip.
  EXPECT_EQ(ParsePosition(FormatPosition(board)), board);
}

TEST(PositionText, ToleratesWhatTheReaderAccepts) {
  struct Case {
    const char* name;
    const char* text;
    int row;
    int column;
    int32_t code;  // kEmptyCell when the line must be ignored
  };
  const Case cases[] = {
      {"crlf line ends", "007,007,q\r\n", 7, 7, 'q'},
      {"no leading zeros", "7,7,a\n", 7, 7, 'a'},
      {"runs of commas", ",,7,,,8,,b\n", 7, 8, 'b'},
      {"last line without end", "001,002,c", 1, 2, 'c'},
      {"third field taken from its first character", "2,3,dog\n", 2, 3, 'd'},
      {"digits then rubbish", "4x,5y,e\n", 4, 5, 'e'},
      {"the tile of a scan that could not read its letter", "5,6,-\n", 5, 6, '-'},
      {"row 15 is ignored", "015,003,g\n", 15, 3, kEmptyCell},
      {"column 15 is ignored", "003,015,g\n", 3, 15, kEmptyCell},
      {"two fields are ignored", "003,004\n", 3, 4, kEmptyCell},
      {"empty third field is ignored", "003,004,\n", 3, 4, kEmptyCell},
  };
  for (const Case& c : cases) {
    // Starts at 99 so that a parse that never writes the count fails the check.
    std::size_t skipped = 99;
    const BoardGrid board = ParsePosition(c.text, &skipped);
    // Each case is a single line, so it is either taken as one tile or counted as the one skipped
    // line.
    EXPECT_EQ(skipped, c.code == kEmptyCell ? 1u : 0u) << c.name;
    if (c.code == kEmptyCell) {
      EXPECT_TRUE(BoardIsEmpty(board)) << c.name;
    } else {
      EXPECT_EQ(board[CellIndex(c.row, c.column)], c.code) << c.name;
      int occupied = 0;
      for (int32_t cell : board) occupied += !IsEmptyCell(cell);
      EXPECT_EQ(occupied, 1) << c.name;
    }
  }
}

TEST(PositionText, SkipsAndCountsLinesThatAreNotTiles) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string text;
    std::size_t skipped;
    const char* tiles = "";  // the board read, as a save writes it
  };
  // Besides the row and column rules, only a letter or '-' is taken as a code: '?', a space, a
  // digit, control bytes, CR, NUL and bytes above 127 each make the line skipped, as does a row
  // number too long to hold.
  const Case cases[] = {
      {"a negative row", "-1,3,a\n", 1},
      {"a negative column", "3,-1,a\n", 1},
      {"a signed row", "+1,3,a\n", 1},
      {"a row without digits", "abc,def,f\n", 1},
      {"a space before the row", " 7,7,a\n", 1},
      {"a row of many digits", "100000000000000000007,7,a\n", 1},
      {"a NUL as code", "7,7,\0\n"s, 1},
      {"a CR as code", "7,7,\r\r\n", 1},
      {"a control character as code", "7,7,\x01\n", 1},
      {"a byte above 127 as code", "7,7,\xe9\n", 1},
      {"a blank's question mark as code", "7,7,?\n", 1},
      {"a space as code", "7,7, a\n", 1},
      {"a digit as code", "7,7,5\n", 1},
      {"binary rubbish", "\x7f" "ELF\x02\x01\x01\0\0\0\n\x03\0>\0,\x01,\0\n"s, 2},
      {"blank lines are not counted", "\n007,007,a\r\n\r\n   \n\t\n007,008,b", 0, "007,007,a\n007,008,b\n"},
      {"good lines among bad ones", "007,007,a\n-1,3,q\n7,8,b\n7,7\n", 2, "007,007,a\n007,008,b\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t skipped = 99;
    const BoardGrid board = ParsePosition(c.text, &skipped);
    // Lines holding only whitespace are ignored rather than counted, which is why the blank-lines
    // case expects 0.
    EXPECT_EQ(skipped, c.skipped);
    // The board read is checked through its saved text, so a stray tile anywhere shows up in the
    // comparison.
    const std::string saved = FormatPosition(board);
    EXPECT_EQ(saved, c.tiles);
    // Whatever was read, a save writes it back as it is.
    EXPECT_EQ(ParsePosition(saved), board);
  }
}

TEST(PositionText, ALaterLineForTheSameCellWins) {
  // Both lines name cell 7,7, and the second overwrites the first.
  EXPECT_EQ(ParsePosition("007,007,a\n007,007,b\n")[CellIndex(7, 7)], 'b');
}

TEST(PositionText, AnOverlongLineIsReadInPiecesOf99Characters) {
  // The first 99 characters are one line (a valid cell); the rest is another.
  std::string line = "001,001,a" + std::string(90, 'x') + "2,3,k\n";
  const BoardGrid board = ParsePosition(line);
  EXPECT_EQ(board[CellIndex(1, 1)], 'a');
  EXPECT_EQ(board[CellIndex(2, 3)], 'k');
}

using PositionFile = TempDir;

TEST_F(PositionFile, SavesAndOpensAPosition) {
  BoardGrid board = EmptyBoard();
  board[CellIndex(7, 7)] = 'q';
  board[CellIndex(7, 8)] = 'U';
  const fs::path file = dir_ / "game.tsb";
  std::string error;
  ASSERT_TRUE(WritePositionFile(file, board, &error)) << error;
  BoardGrid read;
  std::size_t skipped = 99;
  ASSERT_TRUE(ReadPositionFile(file, read, &error, &skipped)) << error;
  EXPECT_EQ(read, board);
  EXPECT_EQ(skipped, 0u);
#ifndef _WIN32
  // Off Windows the file holds exactly the text FormatPosition gives, with bare \n line ends.
  EXPECT_EQ(ReadBytes(file), "007,007,q\n007,008,U\n");
#endif
  // Appends a line the reader skips and a blank one it ignores: the read still succeeds with the
  // same board and one skipped line.
  std::ofstream(file, std::ios::binary | std::ios::app) << "-1,3,a\n\n";
  ASSERT_TRUE(ReadPositionFile(file, read, &error, &skipped)) << error;
  EXPECT_EQ(read, board);
  EXPECT_EQ(skipped, 1u);
}

TEST_F(PositionFile, EmptyBoardGivesEmptyFileAndBack) {
  const fs::path file = dir_ / "empty.tsb";
  ASSERT_TRUE(WritePositionFile(file, EmptyBoard()));
  EXPECT_EQ(fs::file_size(file), 0u);
  // read starts with a tile, so the check shows that reading an empty file replaces the whole
  // board rather than adding to it.
  BoardGrid read = ParsePosition("001,001,a\n");
  ASSERT_TRUE(ReadPositionFile(file, read));
  EXPECT_TRUE(BoardIsEmpty(read));
}

TEST_F(PositionFile, AMissingFileFailsAndLeavesTheBoardAlone) {
  BoardGrid board = ParsePosition("007,007,q\n");
  const BoardGrid before = board;
  std::string error;
  EXPECT_FALSE(ReadPositionFile(dir_ / "missing.tsb", board, &error));
  // On failure the board passed in is left as it was, and the error names the file.
  EXPECT_EQ(board, before);
  EXPECT_NE(error.find("missing.tsb"), std::string::npos) << error;
}

TEST_F(PositionFile, AFailedSaveKeepsTheOldFile) {
  const fs::path file = dir_ / "keep.tsb";
  ASSERT_TRUE(WritePositionFile(file, ParsePosition("001,001,a\n")));
  // A directory in the way of the temporary file's folder makes the save fail.
  std::string error;
  // A path into a folder that does not exist makes the save fail with an error.
  EXPECT_FALSE(WritePositionFile(dir_ / "no-such-folder" / "x.tsb", EmptyBoard(), &error));
  EXPECT_FALSE(error.empty());
  // Saving to the test's folder itself fails too, as that path is a directory.
  EXPECT_FALSE(WritePositionFile(dir_, EmptyBoard(), &error));
  // Neither failed save touched the file saved before.
  EXPECT_EQ(ReadBytes(file), "001,001,a\n");
  // Nothing but the saved file is left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(PositionFile, ASaveOverAFileKeepsItsPermissions) {
  const fs::path file = dir_ / "private.tsb";
  ASSERT_TRUE(WritePositionFile(file, ParsePosition("001,001,a\n")));
  const auto mode = fs::perms::owner_read | fs::perms::owner_write;
  // Owner read and write only; the save over the file below must keep exactly these bits.
  fs::permissions(file, mode);
  ASSERT_TRUE(WritePositionFile(file, ParsePosition("002,002,b\n")));
  EXPECT_EQ(ReadBytes(file), "002,002,b\n");
  // Masked with perms::all so that only the permission bits are compared.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, mode);
}

}  // namespace
}  // namespace tw
