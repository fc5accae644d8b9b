#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dictionary/dictionary.h"
#include "solver/board_combination.h"

namespace tw {
namespace {

constexpr int kCapacity = CBoardCombinationBag::kCapacity;

// A record worth `value`, told apart from the others by its tag.
CBoardCombination Worth(int value, std::string tag = {}) {
  CBoardCombination record;
  record.tilesUsed = 1;
  record.mainScore = value;
  record.crossText = std::move(tag);
  return record;
}

class Store : public ::testing::Test {
 protected:
  CDictionary words;
  CBoardModel board;
  CBoardCombinationBag store{words, board};
};

TEST_F(Store, BelowCapacityTheFirstLowestRecordIsTheWorst) {
  EXPECT_EQ(store.WorstIndex(), -1);
  const int values[] = {30, 40, 20, 20, 10, 10};
  const int worstAfter[] = {0, 0, 2, 2, 4, 4};  // an equal value does not move the worst
  for (int i = 0; i < 6; ++i) {
    store.Add(Worth(values[i]));
    EXPECT_EQ(store.WorstIndex(), worstAfter[i]) << "after record " << i;
  }
  EXPECT_EQ(store.StoredCount(), 6);
  EXPECT_EQ(store.FoundCount(), 6);
  for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(store[slot].Value(), values[slot]) << "slot " << slot;
}

TEST_F(Store, AtCapacityOnlyAHigherRecordReplacesTheFirstLowest) {
  // Every slot is worth 100 except slots 5, 9 and 12, worth 50.
  const auto low = [](int slot) { return slot == 5 || slot == 9 || slot == 12; };
  for (int slot = 0; slot < kCapacity; ++slot) store.Add(Worth(low(slot) ? 50 : 100, "slot " + std::to_string(slot)));
  ASSERT_EQ(store.StoredCount(), kCapacity);
  ASSERT_EQ(store.WorstIndex(), 5);

  store.Add(Worth(50, "equal"));
  store.Add(Worth(40, "lower"));
  for (int slot = 0; slot < kCapacity; ++slot) ASSERT_EQ(store[slot].crossText, "slot " + std::to_string(slot));
  EXPECT_EQ(store.WorstIndex(), 5);

  store.Add(Worth(60, "a"));  // takes slot 5; of the 50s left, 9 comes first
  EXPECT_EQ(store[5].crossText, "a");
  EXPECT_EQ(store.WorstIndex(), 9);

  store.Add(Worth(70, "b"));
  EXPECT_EQ(store[9].crossText, "b");
  EXPECT_EQ(store.WorstIndex(), 12);

  store.Add(Worth(65, "c"));  // takes slot 12; slot 5 (60) is now the lowest
  EXPECT_EQ(store[12].crossText, "c");
  EXPECT_EQ(store.WorstIndex(), 5);

  // Every record is counted as found, kept or not.
  EXPECT_EQ(store.FoundCount(), kCapacity + 5);
  EXPECT_EQ(store.StoredCount(), kCapacity);
}

TEST_F(Store, ClearForgetsTheOldWorst) {
  store.Add(Worth(5));
  store.Add(Worth(1));
  ASSERT_EQ(store.WorstIndex(), 1);

  store.Clear();
  EXPECT_EQ(store.FoundCount(), 0);
  EXPECT_EQ(store.StoredCount(), 0);
  EXPECT_EQ(store.WorstIndex(), -1);

  // Higher than anything stored before the clear, yet the worst of the new search.
  store.Add(Worth(1000));
  EXPECT_EQ(store.WorstIndex(), 0);
  store.Add(Worth(999));
  EXPECT_EQ(store.WorstIndex(), 1);
  EXPECT_EQ(store.StoredCount(), 2);
  EXPECT_EQ(store.FoundCount(), 2);
}

// "cats" with a and t already on the board and c and a blank S placed, across from 3,4 or
// down from 4,3.
struct PreviewCase {
  const char* name;
  Direction direction;
  BoardRect rect;
};
void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

class Preview : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(Preview, WritesThePlacedTilesAndWithdrawsOnlyThem) {
  const PreviewCase& c = GetParam();
  CBoardModel board;
  const bool across = c.direction == Across;
  const auto cell = [across](int k) { return across ? CellIndex(3, 4 + k) : CellIndex(4 + k, 3); };
  board.SetCell(cell(1), 'a');
  board.SetCell(cell(2), 't');
  const BoardGrid before = board.Grid();

  CBoardCombination play;
  play.board = &board;
  play.direction = c.direction;
  play.row = across ? 3 : 4;
  play.column = across ? 4 : 3;
  play.length = 4;
  play.tilesUsed = 2;
  play.cells = {cell(0), cell(3)};
  play.placed = {'c', 'S'};

  EXPECT_EQ(play.Preview(), c.rect);
  BoardGrid shown = before;
  shown[cell(0)] = 'c';
  shown[cell(3)] = 'S';
  EXPECT_EQ(board.Grid(), shown);
  EXPECT_EQ(board.Highlight().count, 2);
  EXPECT_EQ(board.Highlight().phase, 2);
  EXPECT_EQ(board.Highlight().cells[0], cell(0));
  EXPECT_EQ(board.Highlight().cells[1], cell(3));

  EXPECT_EQ(play.Withdraw(), c.rect);
  EXPECT_EQ(board.Grid(), before);  // the a and the t stay
  EXPECT_EQ(board.Highlight().count, 0);
  EXPECT_EQ(board.Highlight().phase, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, Preview,
    ::testing::Values(
        // left 4*16+1, top 3*16+1, right 4*16 + 4*16, bottom 3*16 + 16
        PreviewCase{"Across", Across, {65, 49, 128, 64}},
        // left 3*16+1, top 4*16+1, right 3*16 + 16, bottom 4*16 + 4*16
        PreviewCase{"Down", Down, {49, 65, 64, 128}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw
