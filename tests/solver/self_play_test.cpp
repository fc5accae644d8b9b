#include "solver/self_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "dictionary/word_list.h"

namespace tw {
namespace {

std::string Sorted(std::string tiles) {
  std::sort(tiles.begin(), tiles.end());
  return tiles;
}

int Points(const std::string& tiles) {
  int points = 0;
  for (char tile : tiles) points += LetterValue(tile);
  return points;
}

// Every tile of the set is on the board (a blank as its letter in upper case), on a rack or in
// the bag, once.
std::string AllTiles(const GameResult& game) {
  std::string tiles = game.bag + game.racks[0] + game.racks[1];
  for (int32_t cell : game.board)
    if (!IsEmptyCell(cell)) tiles += IsBlankCell(cell) ? kBlankTile : static_cast<char>(cell);
  return Sorted(tiles);
}

const WordList& ShippedWords() {
  static WordList words;
  static const bool loaded = words.LoadFrom(WordList::DefaultPath());
  EXPECT_TRUE(loaded);
  return words;
}

TEST(SelfPlay, TheBagIsTheStandardSetShuffledTheSameForASeedOnEveryPlatform) {
  const std::string tiles = StandardTiles();
  EXPECT_EQ(tiles.size(), 100u);
  EXPECT_EQ(std::count(tiles.begin(), tiles.end(), '?'), 2);
  EXPECT_EQ(std::count(tiles.begin(), tiles.end(), 'e'), 12);
  EXPECT_EQ(std::count(tiles.begin(), tiles.end(), 'z'), 1);
  EXPECT_EQ(Sorted(ShuffledBag(7)), Sorted(StandardTiles()));
  EXPECT_EQ(ShuffledBag(7), ShuffledBag(7));
  EXPECT_NE(ShuffledBag(7), ShuffledBag(8));
  // The 64-bit Mersenne twister is the same everywhere, and so is this shuffle of it.
  EXPECT_EQ(ShuffledBag(1).substr(0, 14), "eweepgrtiecryd");
}

// Whole games on the shipped list: no tile made or lost, the scores the sum of the turns and the
// end adjustment, and an end by the rules.
TEST(SelfPlay, GamesKeepEveryTileAndEndByTheRules) {
  PlayStore store(ShippedWords());
  const LeaveValues values(ShippedWords().WordsDigest(), {});
  const ScoreStrategy score;
  const EquityStrategy equity(values);
  for (uint64_t seed : {1u, 2u}) {
    const GameResult game = PlayGame({&score, &equity}, seed, store);
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_EQ(AllTiles(game), Sorted(StandardTiles()));
    ASSERT_FALSE(game.turns.empty());
    std::array<int, 2> sums{};
    for (std::size_t i = 0; i < game.turns.size(); ++i) {
      EXPECT_EQ(game.turns[i].seat, static_cast<int>(i % 2)) << "turns alternate, the first seat first";
      sums[game.turns[i].seat] += game.turns[i].score;
    }
    const Turn& last = game.turns.back();
    if (game.playedOut) {
      EXPECT_TRUE(game.bag.empty());
      EXPECT_TRUE(game.racks[last.seat].empty());
      const int left = Points(game.racks[1 - last.seat]);
      EXPECT_EQ(game.scores[last.seat], sums[last.seat] + left);
      EXPECT_EQ(game.scores[1 - last.seat], sums[1 - last.seat] - left);
    } else {
      ASSERT_GE(game.turns.size(), 6u);
      for (std::size_t i = game.turns.size() - 6; i < game.turns.size(); ++i)
        EXPECT_NE(game.turns[i].kind, Move::Place) << "turn " << i;
      EXPECT_EQ(game.scores, sums);
    }
  }
}

TEST(SelfPlay, ASeedPlaysTheSameGameAndSwappedSeatsDrawFromTheSameBag) {
  PlayStore store(ShippedWords());
  const LeaveValues values(ShippedWords().WordsDigest(), {});
  const ScoreStrategy score;
  const EquityStrategy equity(values);
  const GameResult game = PlayGame({&score, &equity}, 5, store);
  const GameResult again = PlayGame({&score, &equity}, 5, store);
  ASSERT_EQ(again.turns.size(), game.turns.size());
  for (std::size_t i = 0; i < game.turns.size(); ++i) EXPECT_EQ(again.turns[i].rack, game.turns[i].rack);
  EXPECT_EQ(again.scores, game.scores);
  EXPECT_EQ(again.board, game.board);

  const GameResult swapped = PlayGame({&equity, &score}, 5, store);
  const std::string bag = ShuffledBag(5);
  EXPECT_EQ(swapped.turns[0].rack, bag.substr(0, 7));
  EXPECT_EQ(game.turns[0].rack, bag.substr(0, 7));
  EXPECT_EQ(swapped.turns[1].rack, bag.substr(7, 7));
}

// With a list whose word no rack makes, nobody can play: the score player exchanges its whole
// rack while the bag allows it and the game ends after six scoreless turns, the racks counting
// nothing; an exchange takes new tiles first and puts the old ones back.
TEST(SelfPlay, SixScorelessTurnsEndTheGame) {
  WordList words;
  words.LoadText("zzzzzzzz\n");
  PlayStore store(words);
  const ScoreStrategy score;
  const GameResult game = PlayGame({&score, &score}, 3, store);
  ASSERT_EQ(game.turns.size(), 6u);
  const std::string bag = ShuffledBag(3);
  for (std::size_t i = 0; i < game.turns.size(); ++i) EXPECT_EQ(game.turns[i].kind, Move::Exchange) << i;
  EXPECT_EQ(game.turns[2].rack, bag.substr(14, 7)) << "the first exchange drew the next seven";
  EXPECT_EQ(game.scores, (std::array<int, 2>{0, 0}));
  EXPECT_FALSE(game.playedOut);
  EXPECT_EQ(AllTiles(game), Sorted(StandardTiles()));
}

// What the equity player chooses on an empty board with the list {as, at}, the rack "asteeee"
// and a full bag: both plays score 4.
TEST(SelfPlay, TheEquityPlayerKeepsWhatItsValuesPrizeAndExchangesWhenKeepingIsWorthMore) {
  WordList words;
  words.LoadText("as\nat\n");
  PlayStore store(words);
  store.Search(EmptyBoard(), "asteeee");
  const std::string unseen(93, 'a');
  const TurnView turn{"asteeee", 86, unseen};
  const auto chosen = [&](const EquityStrategy& player) {
    const Move move = player.Choose(store, turn);
    return move.kind == Move::Place ? std::string(store[move.slot].Word())
                                    : move.kind == Move::Exchange ? "exchange " + Sorted(move.exchanged) : "pass";
  };
  const auto values = [&](std::vector<std::pair<std::string, double>> named) {
    std::string text = "words 0000000000000000\n";
    for (const auto& [name, value] : named) text += name + " " + std::to_string(value) + "\n";
    text += "end " + std::to_string(named.size()) + "\n";
    LeaveValues parsed;
    EXPECT_TRUE(parsed.Parse(text, nullptr));
    return parsed;
  };
  const LeaveValues keepS = values({{"s", 6}});
  const LeaveValues keepT = values({{"t", 6}});
  const LeaveValues onlyS = values({{"s", 20}, {"e", -10}});
  EXPECT_EQ(chosen(EquityStrategy(keepS)), "at");
  EXPECT_EQ(chosen(EquityStrategy(keepT)), "as");
  // "at" keeps seeee, worth 10, for an equity of 14; putting back all but the s keeps 20.
  EXPECT_EQ(chosen(EquityStrategy(onlyS)), "exchange aeeeet");
  // With fewer than seven in the bag no exchange is allowed.
  const Move late = EquityStrategy(onlyS).Choose(store, {"asteeee", 6, unseen});
  EXPECT_EQ(late.kind, Move::Place);
}

}  // namespace
}  // namespace tw
