#include <gtest/gtest.h>

#include <string>

#include "dictionary/word_list.h"
#include "solver/play_store.h"

namespace tw {
namespace {

constexpr int kCapacity = PlayStore::kCapacity;

// A record worth `value`, told apart from the others by its tag.
Play Worth(int value, std::string tag = {}) {
  Play record;
  record.tilesUsed = 1;
  record.mainScore = value;
  record.crossText = std::move(tag);
  return record;
}

class Store : public ::testing::Test {
 protected:
  WordList words;
  PlayStore store{words};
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

}  // namespace
}  // namespace tw
