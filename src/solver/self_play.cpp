/*
 * Plays whole games between two strategies with the program's own search. StandardTiles builds the
 * 100-tile set, and ShuffledBag shuffles it from a seed by a Fisher–Yates pass, so one seed always
 * gives the same bag. PlayGame deals both racks and then alternates seats. On each turn it
 * searches the mover's rack into the store, asks that seat's Strategy for a Move, and applies the
 * move to board, rack, bag and scores. It records each turn and stops on a play-out or after
 * kScorelessTurnsToEnd scoreless turns. Both strategies pick a store slot with BestSlot, and
 * EquityStrategy also weighs exchanges by leave values.
 */
#include "solver/self_play.h"

#include <algorithm>
#include <random>

#include "base/ascii.h"

namespace tw {
namespace {

// Tile counts of the standard English set, "a".."z", then the blanks.
constexpr std::array<int, 27> kDistribution = {9, 2, 2, 4, 12, 2, 3, 2, 9, 1, 1, 4, 2,
                                               6, 8, 2, 1,  6, 4, 6, 4, 2, 2, 1, 2, 1, 2};

int TilePoints(std::string_view tiles) {
  int points = 0;
  for (char tile : tiles) points += LetterValue(tile);
  return points;
}

// A number below `bound` from the generator. The standard distributions may differ between
// libraries; this does not, and its slight bias is of no matter for a shuffle of 100.
int Below(std::mt19937_64& random, int bound) { return static_cast<int>(random() % static_cast<uint64_t>(bound)); }

// Takes out one copy per listed tile, the first found; a tile not on the rack is skipped, and "ee"
// taken from "eel" leaves "l".
void RemoveTiles(std::string& from, std::string_view tiles) {
  for (char tile : tiles)
    if (const auto at = from.find(tile); at != std::string::npos) from.erase(at, 1);
}

// Tops the rack up to kRackSize from the bag's front, or takes what is left: a rack of 3 with a
// bag of 2 draws both.
void Draw(std::string& rack, std::string& bag) {
  const std::size_t drawn = std::min(bag.size(), kRackSize - rack.size());
  rack.append(bag, 0, drawn);
  bag.erase(0, drawn);
}

// The tiles of `rack` each subset keeps, as a mask over its positions.
std::string Kept(std::string_view rack, unsigned mask) {
  std::string kept;
  // Bit i keeps rack[i]: rack "abc" with mask 5 (binary 101) keeps "ac".
  for (std::size_t i = 0; i < rack.size(); ++i)
    if (mask & (1u << i)) kept += rack[i];
  return kept;
}

Move Placing(int slot) { return {Move::Place, slot, {}}; }

// The best slot by `rate`, ties to the lower slot as the result list breaks them; -1 when none.
template <typename Rate>
int BestSlot(const PlayStore& plays, Rate rate, double& best) {
  // The strict > keeps the first of equal values, so ties go to the lower slot; chosen < 0 lets
  // the first slot win even with a negative rating. With an empty store `best` is left as passed.
  int chosen = -1;
  for (int slot = 0; slot < plays.StoredCount(); ++slot) {
    const double value = rate(plays[slot]);
    if (chosen < 0 || value > best) {
      chosen = slot;
      best = value;
    }
  }
  return chosen;
}

}  // namespace

std::string StandardTiles() {
  std::string tiles;
  for (int kind = 0; kind < 27; ++kind)
    tiles.append(kDistribution[kind], kind == 26 ? kBlankTile : static_cast<char>('a' + kind));
  return tiles;
}

std::string ShuffledBag(uint64_t seed) {
  std::string bag = StandardTiles();
  std::mt19937_64 random(seed);
  // Position i swaps with one of 0..i.
  for (int i = static_cast<int>(bag.size()) - 1; i > 0; --i) std::swap(bag[i], bag[Below(random, i + 1)]);
  return bag;
}

Move ScoreStrategy::Choose(const PlayStore& plays, const TurnView& turn) const {
  double best = 0;
  const int slot = BestSlot(plays, [](const Play& play) { return play.Value(); }, best);
  if (slot >= 0) return Placing(slot);
  // With no play, the whole rack goes back if the bag allows it; otherwise the default Move, a
  // pass.
  if (turn.inBag >= kFewestInBagToExchange) return {Move::Exchange, -1, std::string(turn.rack)};
  return {};
}

Move EquityStrategy::Choose(const PlayStore& plays, const TurnView& turn) const {
  double best = 0;
  int slot = -1;
  // Empty bag: a play that empties the rack rates score plus twice the unseen tiles' points, any
  // other play rates score minus twice its leave's points; score 20 leaving 3 points rates 14, and
  // score 10 going out against 8 points rates 26.
  if (turn.inBag == 0) {
    const int goingOut = 2 * TilePoints(turn.unseen);
    slot = BestSlot(
        plays,
        [&](const Play& play) {
          const std::string leave = LeaveAfter(turn.rack, play);
          return play.Value() + (leave.empty() ? goingOut : -2 * TilePoints(leave));
        },
        best);
    return slot >= 0 ? Placing(slot) : Move{};
  }
  slot = BestSlot(plays, [&](const Play& play) { return Equity(play, turn.rack, &values_); }, best);
  if (turn.inBag < kFewestInBagToExchange) return slot >= 0 ? Placing(slot) : Move{};

  // The best part of the rack to keep, putting back at least one tile.
  const unsigned all = (1u << turn.rack.size()) - 1;
  unsigned keep = 0;
  double kept = values_.Value("");
  for (unsigned mask = 1; mask < all; ++mask) {
    const double value = values_.Value(Kept(turn.rack, mask));
    if (value > kept) {
      kept = value;
      keep = mask;
    }
  }
  // A play wins a tie with the best keep; the exchange puts back the unkept tiles, so "abcdefg"
  // keeping mask 3 returns "cdefg".
  if (slot >= 0 && best >= kept) return Placing(slot);
  return {Move::Exchange, -1, Kept(turn.rack, all & ~keep)};
}

GameResult PlayGame(std::array<const Strategy*, 2> seats, uint64_t seed, PlayStore& store) {
  GameResult game;
  // XOR with a fixed constant keeps this generator's state apart from the shuffle, which is seeded
  // with seed itself.
  std::mt19937_64 random(seed ^ 0x9e3779b97f4a7c15ull);  // for the tiles an exchange puts back
  game.bag = ShuffledBag(seed);
  game.board = EmptyBoard();
  for (std::string& rack : game.racks) Draw(rack, game.bag);

  int scoreless = 0;
  for (int seat = 0;; seat = 1 - seat) {
    std::string& rack = game.racks[seat];
    const std::string unseen = game.bag + game.racks[1 - seat];
    // The store is refilled for this board and rack, so the slot Choose returns indexes this
    // turn's plays.
    store.Search(game.board, rack);
    const Move move = seats[seat]->Choose(store, {rack, static_cast<int>(game.bag.size()), unseen});

    Turn turn{seat, move.kind, 0, false, rack, {}, 0};
    if (move.kind == Move::Place) {
      const Play& play = store[move.slot];
      // Only the first tilesUsed cells hold newly placed tiles.
      for (int i = 0; i < play.tilesUsed; ++i) game.board[play.cells[i]] = play.placed[i];
      turn.leave = LeaveAfter(rack, play);
      turn.score = play.Value();
      turn.bingo = play.tilesUsed == kRackSize;
      rack = turn.leave;
      Draw(rack, game.bag);
      game.scores[seat] += turn.score;
      game.bingos[seat] += turn.bingo;
      scoreless = 0;
    } else {
      // An exchange counts only while the bag holds enough tiles; otherwise it is recorded as a
      // pass, and either way the scoreless count grows.
      if (move.kind == Move::Exchange && game.bag.size() >= static_cast<std::size_t>(kFewestInBagToExchange)) {
        RemoveTiles(rack, move.exchanged);
        turn.leave = rack;
        // Drawing before putting back keeps the returned tiles out of this turn's draw; each goes
        // in at a random position 0..size.
        Draw(rack, game.bag);
        for (char tile : move.exchanged) game.bag.insert(game.bag.begin() + Below(random, static_cast<int>(game.bag.size()) + 1), tile);
      } else {
        turn.kind = Move::Pass;
        turn.leave = rack;
      }
      ++scoreless;
    }
    turn.inBagAfter = static_cast<int>(game.bag.size());
    game.turns.push_back(std::move(turn));

    // Only the mover can have emptied its rack here; the opponent's tile points pass from one
    // score to the other.
    if (game.bag.empty() && rack.empty()) {
      const int left = TilePoints(game.racks[1 - seat]);
      game.scores[seat] += left;
      game.scores[1 - seat] -= left;
      game.playedOut = true;
      return game;
    }
    // A game ended this way makes no rack adjustment.
    if (scoreless >= kScorelessTurnsToEnd) return game;
  }
}

}  // namespace tw
