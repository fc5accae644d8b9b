#pragma once
// Whole games between two strategies, played with the program's own search and board: a bag of
// the standard 100 tiles, racks of 7, and the practice page's rules. A player places a play, or
// exchanges tiles while the bag holds at least 7, or passes. The game ends when the bag is empty
// and a player has played out (who went out gains what the other still holds, the other loses
// it), or after six scoreless turns in a row (exchanges and passes; the racks then count nothing).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/board.h"
#include "solver/leave_values.h"
#include "solver/play_store.h"

namespace tw {

class WordList;

inline constexpr int kScorelessTurnsToEnd = 6;
inline constexpr int kFewestInBagToExchange = 7;

// The 100 tiles of the standard distribution, "?" the two blanks, in alphabetical order.
std::string StandardTiles();
// The bag a game with this seed starts with: StandardTiles shuffled, the same on every platform.
std::string ShuffledBag(uint64_t seed);

// What a player does on its turn.
struct Move {
  enum Kind { Place, Exchange, Pass };
  Kind kind = Pass;
  int slot = -1;          // Place: the store slot of the play
  std::string exchanged;  // Exchange: the tiles put back into the bag
};

// What the player to move knows besides the board and the plays its rack makes.
struct TurnView {
  std::string_view rack;
  int inBag = 0;
  // The tiles it cannot see: the bag and the other player's rack. Once the bag is empty, the
  // other player's rack alone.
  std::string_view unseen;
};

class Strategy {
 public:
  virtual ~Strategy() = default;
  // `plays` holds what the search found for the mover's rack on the board as it is.
  virtual Move Choose(const PlayStore& plays, const TurnView& turn) const = 0;
};

// The top score; with no play at all, an exchange of the whole rack when allowed, else a pass.
class ScoreStrategy : public Strategy {
 public:
  Move Choose(const PlayStore& plays, const TurnView& turn) const override;
};

// The top equity, score plus the value of the leave, and an exchange when keeping the best part
// of the rack is worth more than any play. With the bag empty no tile is drawn again: what stays
// on the rack is lost twice over when the other player goes out, and going out gains the other's
// rack twice over, so the play is rated by that instead.
class EquityStrategy : public Strategy {
 public:
  explicit EquityStrategy(const LeaveValues& values) : values_(values) {}
  Move Choose(const PlayStore& plays, const TurnView& turn) const override;

 private:
  const LeaveValues& values_;
};

// One turn as it was played.
struct Turn {
  int seat = 0;
  Move::Kind kind = Move::Pass;
  int score = 0;
  bool bingo = false;
  std::string rack;   // before the turn
  std::string leave;  // what the mover kept of its rack (after a play or an exchange, before drawing)
  int inBagAfter = 0;  // after the mover drew
};

struct GameResult {
  std::array<int, 2> scores{};  // final, the end-of-game adjustments included
  std::array<int, 2> bingos{};
  std::vector<Turn> turns;
  BoardGrid board{};
  std::array<std::string, 2> racks;  // at the end
  std::string bag;                   // at the end
  bool playedOut = false;            // ended by a player going out, not by scoreless turns
};

// Plays one game; `seats[0]` moves first. `store` is the searching player's working space (one
// per thread); its word list is the game's.
GameResult PlayGame(std::array<const Strategy*, 2> seats, uint64_t seed, PlayStore& store);

}  // namespace tw
