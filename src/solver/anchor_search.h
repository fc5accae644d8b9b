#pragma once
// The search by the word list's automaton. In each line it starts from the anchors (the empty
// squares beside a tile, or the centre of an empty board) and walks the automaton through the
// letters the rack allows and each square's cross check admits; so only prefixes that can still
// become a play are ever followed, whatever the size of the list.
//
// It finds exactly the plays of the word-driven search (placement_search.h) and hands them on in
// that search's order of discovery: longer words first, then the word's place in the list, then
// the segments in the order that search builds them. A full store keeps or drops a play by that
// order, so on a board with tiles the plays are collected with their place in it, sorted, and
// only then added (the first move finds them in order already); the progress steps fall between
// them where the word-driven search makes them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/word_graph.h"
#include "solver/play_store.h"

namespace tw {

class AnchorSearch {
 public:
  // Copies the board, as the word-driven search does.
  AnchorSearch(const BoardGrid& board, std::string_view rack, const WordList& dictionary,
               const SearchCallbacks& callbacks);

  // Hands every play on to the store and, when given, to `every`.
  void Run(PlayStore& store, AcceptedPlays* every = nullptr);

  // Fills `play` with the play at this place in the search's order, as handed on to `every`.
  void Build(uint64_t order, Play& play) const;

 private:
  // A square seen along one line, with what the search asks of it there.
  // Set whole by PrepareLines, so not initialised before: a search begins with 450 of them.
  struct Square {
    int32_t code;
    int32_t premium;
    int8_t letter;        // 0..25 for a letter or blank tile; -1 for an empty or unreadable square
    int8_t letterFactor;  // the premium's, for a tile placed here
    int8_t wordFactor;
    int8_t tileValue;     // the points of the tile on the square, at face value
    bool empty;
    bool anchor;
    bool crosses;         // an empty square with a tile beside it across the line
    uint32_t allowed;     // letters the rack can place that make a listed cross word there (every
                          // letter without one)
    int crossBase;        // letter values of the cross word's tiles
    // The cross word as its cells read, " " at this square; only when it crosses.
    std::array<char, kBoardSize> crossWord;
    int8_t crossLength;
    int8_t crossAt;
  };
  using Line = std::array<Square, kBoardSize>;

  // One play found, by its place in the word-driven search's order: longer words first, then
  // the word's index among its length, then its segment.
  struct Found {
    uint64_t order;
    int value;
  };

  void PrepareLines();
  // Fills the square's cross word and the letters that make it a listed word.
  void CrossCheck(int row, int column, Direction cross, Square& square) const;
  // The letters that, put at `at`, make the lower-case word one of the list's.
  uint32_t CrossLetters(const char* word, int length, int at) const;
  bool Generate();
  void FirstMoves(PlayStore& store);
  void RackWords(WordGraph::Node node, uint32_t rank, int length, std::vector<std::pair<uint32_t, int>>& words);
  void FromAnchor(int anchor);
  // How many rack tiles may go before the anchor, whose square before is empty.
  int LeftLimit(const Line& squares, int anchor) const;
  // Every anchor with free squares before it tries the same left parts, those the rack spells,
  // so they are listed once, as deep as the deepest anchor needs, and replayed at each.
  void ListLeftParts(int depth);
  void ListLeftParts(WordGraph::Node node, uint32_t rank, int length, int depth);
  void LeftParts(int limit);
  void ExtendRight(WordGraph::Node node, uint32_t rank, int start, int position);
  // Whether ExtendRight from the node at a square past the anchor can find a play, as far as
  // one look at the node and the square tells; a call that cannot costs more than the look.
  bool Leads(WordGraph::Node node, int position) const;
  // Letters the rack can still place: any while a blank is left.
  uint32_t Usable() const { return blanks_ > 0 ? WordGraph::kLetters : haveTiles_; }
  bool TakeTile(int letter);  // true when a letter tile was taken, false when a blank
  void ReturnTile(int letter, bool wasTile);
  void Record(uint32_t rank, int start, int length);
  // The value of the play the walk has spelled from `start`, when its running sums give it: not
  // when a blank stands for a letter the rack also holds, as which of the word's squares takes
  // the blank then follows the squares' premiums, not the walk's order.
  bool WalkValue(int start, int& value) const;
  // Scores the word at the segment the rules of the word-driven search's tries: filled squares
  // must show its letters, the empty ones are filled in ascending premium order with a rack tile
  // of the letter or else a blank. Fills `record` when given.
  bool Fit(Direction direction, int line, int start, int length, const char* word, int& value,
           Play* record) const;
  // The second half of Fit: the empty squares' fill codes in the order they are filled, and
  // the points of the word's tiles already on the board.
  bool Fill(Direction direction, int line, int start, int length, const char* word, const int* empty, int empties,
            int mainSum, int& value, Play* record) const;
  static uint64_t Order(int length, uint32_t index, Direction direction, int line, int start);
  void AddInOrder(PlayStore& store);
  // Hands one play on in order: first the progress steps its word brings, then the play. The
  // store only learns its value and gives it a slot; the record is built when the caller sees
  // every play as it comes, and else, after the search, only for the plays left in the store.
  // False when the caller asked the search to stop.
  bool Hand(PlayStore& store, uint64_t order, int value);
  void FillSlots(PlayStore& store) const;
  bool StepTo(int64_t due);
  void FinishSteps();
  bool Stopped() const;

  const BoardGrid snapshot_;
  const std::string rack_;  // at most 7 characters
  const WordList& dictionary_;
  const WordGraph& graph_;
  const SearchCallbacks& callbacks_;
  const bool boardEmpty_;
  std::array<std::array<Line, kBoardSize>, 2> lines_;  // [direction][line]

  // The rack as Fit takes its tiles: each letter exactly as written ("A".."z"), and the blanks.
  static constexpr char kFirstRackLetter = 'A';
  static constexpr int kRackLetters = 'z' - 'A' + 1;
  std::array<uint8_t, kRackLetters> rackLetters_{};
  int rackBlanks_ = 0;

  // The rack as the walk takes its tiles: either case of a letter may go where a word needs it.
  std::array<int, 26> tiles_{};  // rack tiles of each letter, either case
  uint32_t haveTiles_ = 0;       // letters with a tile left
  int blanks_ = 0;
  int left_ = 0;                 // tiles and blanks not yet placed
  int rackTiles_ = 0;            // tiles and blanks on the rack
  uint32_t rackHolds_ = 0;       // letters the rack has a tile of
  bool sumsExact_ = true;        // false when the rack holds upper-case letters, which Fit places apart
  int blanksForHeld_ = 0;        // blanks the walk placed for a letter the rack holds

  // The running sums of the walk's play: the main word's letter points (of the part from the
  // anchor on, when the left part is made of rack tiles), its word factor and the cross words'
  // points; the points of each rack tile of the left part, in the order of its squares; and
  // the points of the tiles already on the board before the anchor.
  int mainSum_ = 0;
  int wordFactor_ = 1;
  int crossSum_ = 0;
  std::array<int8_t, kRackSize> leftPoints_{};
  int boardPrefixSum_ = 0;

  // A left part: the rack's letters from the root to the node, in the order the walk takes them,
  // each part after the one it extends; `end` is past the parts that extend it.
  struct LeftPart {
    WordGraph::Node node;
    uint32_t rank;
    uint32_t end;
    uint32_t next;   // the node's letters that the rack, less the part's tiles, can still place
    int8_t length;
    int8_t letter;   // the last one
    int8_t points;   // of its tile; 0 for a blank
    bool tile;       // a letter tile, not a blank
  };
  std::vector<LeftPart> leftParts_;
  std::array<const char*, kBoardSize + 1> entries_{};  // the list's entries of each length

  // The line being searched.
  Direction direction_ = Across;
  int line_ = 0;
  int anchor_ = 0;
  const Line* squares_ = nullptr;

  std::vector<Found> found_;
  AcceptedPlays* every_ = nullptr;
  std::vector<uint64_t> slotOrders_;  // the place in the order of the play in each store slot
  Play record_;

  // Progress: the words the word-driven search counts before each length, in all, and a step's worth.
  std::array<int64_t, kBoardSize + 1> countedBefore_{};
  int64_t counted_ = 0;
  int64_t wordsPerStep_ = 0;
  int64_t steps_ = 0;
};

}  // namespace tw
