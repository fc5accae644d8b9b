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
    dir_ = fs::temp_directory_path() / ("tw-position-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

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
  EXPECT_EQ(FormatPosition(board), "000,014,a\n007,007,q\n007,008,U\n014,000,z\n");
  EXPECT_EQ(FormatPosition(EmptyBoard()), "");
}

TEST(PositionText, ReadsWhatItWrites) {
  BoardGrid board = EmptyBoard();
  board[CellIndex(3, 4)] = 'x';
  board[CellIndex(3, 5)] = 'E';
  board[CellIndex(12, 1)] = '-';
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
      {"no digits read as zero", "abc,def,f\n", 0, 0, 'f'},
      {"row 15 is ignored", "015,003,g\n", 15, 3, kEmptyCell},
      {"column 15 is ignored", "003,015,g\n", 3, 15, kEmptyCell},
      {"two fields are ignored", "003,004\n", 3, 4, kEmptyCell},
      {"empty third field is ignored", "003,004,\n", 3, 4, kEmptyCell},
  };
  for (const Case& c : cases) {
    const BoardGrid board = ParsePosition(c.text);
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

TEST(PositionText, ALaterLineForTheSameCellWins) {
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
  ASSERT_TRUE(ReadPositionFile(file, read, &error)) << error;
  EXPECT_EQ(read, board);
#ifndef _WIN32
  EXPECT_EQ(ReadBytes(file), "007,007,q\n007,008,U\n");
#endif
}

TEST_F(PositionFile, EmptyBoardGivesEmptyFileAndBack) {
  const fs::path file = dir_ / "empty.tsb";
  ASSERT_TRUE(WritePositionFile(file, EmptyBoard()));
  EXPECT_EQ(fs::file_size(file), 0u);
  BoardGrid read = ParsePosition("001,001,a\n");
  ASSERT_TRUE(ReadPositionFile(file, read));
  EXPECT_TRUE(BoardIsEmpty(read));
}

TEST_F(PositionFile, AMissingFileFailsAndLeavesTheBoardAlone) {
  BoardGrid board = ParsePosition("007,007,q\n");
  const BoardGrid before = board;
  std::string error;
  EXPECT_FALSE(ReadPositionFile(dir_ / "missing.tsb", board, &error));
  EXPECT_EQ(board, before);
  EXPECT_NE(error.find("missing.tsb"), std::string::npos) << error;
}

TEST_F(PositionFile, AFailedSaveKeepsTheOldFile) {
  const fs::path file = dir_ / "keep.tsb";
  ASSERT_TRUE(WritePositionFile(file, ParsePosition("001,001,a\n")));
  // A directory in the way of the temporary file's folder makes the save fail.
  std::string error;
  EXPECT_FALSE(WritePositionFile(dir_ / "no-such-folder" / "x.tsb", EmptyBoard(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WritePositionFile(dir_, EmptyBoard(), &error));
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
  fs::permissions(file, mode);
  ASSERT_TRUE(WritePositionFile(file, ParsePosition("002,002,b\n")));
  EXPECT_EQ(ReadBytes(file), "002,002,b\n");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, mode);
}

}  // namespace
}  // namespace tw
