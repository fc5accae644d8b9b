#include "solver/anchor_search.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "base/ascii.h"
#include "base/progress.h"
#include "dictionary/word_list.h"
#include "solver/accepted_plays.h"

namespace tw {
namespace {

constexpr int kOrderLengthShift = 56;
constexpr int kOrderIndexShift = 9;  // below it the segment's number, less than 2 * 225
constexpr uint64_t kOrderIndexMask = (uint64_t{1} << (kOrderLengthShift - kOrderIndexShift)) - 1;

// A cell as a segment's text holds it: one char, which the word-driven search compares and scores.
constexpr int32_t CellChar(int32_t code) { return static_cast<signed char>(static_cast<char>(code)); }

// The letter a tile shows to a word ("a" for both "a" and the blank "A"): 0..25, or -1.
constexpr int8_t TileLetter(int32_t code) {
  const int32_t lower = LowerCell(CellChar(code));
  return lower >= 'a' && lower <= 'z' ? static_cast<int8_t>(lower - 'a') : int8_t{-1};
}

// The points of a letter tile, by letter.
constexpr std::array<int8_t, 26> kPoints = [] {
  std::array<int8_t, 26> points{};
  for (int letter = 0; letter < 26; ++letter) points[letter] = static_cast<int8_t>(LetterValue('a' + letter));
  return points;
}();

// The order in which a play fills its empty squares: ascending premium, then position along the
// word (less than 16).
constexpr int kFillPositionMask = 15;
constexpr int FillCode(int32_t premium, int position) { return premium << 4 | position; }

// The cell (row, column) of a square `position` along line `line` in `direction`.
constexpr int CellOf(Direction direction, int line, int position) {
  return direction == Across ? CellIndex(line, position) : CellIndex(position, line);
}

}  // namespace

AnchorSearch::AnchorSearch(const BoardGrid& board, std::string_view rack, const WordList& dictionary,
                           const SearchCallbacks& callbacks)
    : snapshot_(board),
      rack_(rack.substr(0, kRackSize)),
      dictionary_(dictionary),
      graph_(dictionary.Graph()),
      callbacks_(callbacks),
      boardEmpty_(BoardIsEmpty(board)) {
  for (char c : rack_) {
    if (c == kBlankTile) {
      ++rackBlanks_;
    } else if (IsAsciiLetter(c)) {
      ++rackLetters_[c - kFirstRackLetter];
      // The walk lets a tile of either case go where a word needs its letter; Fit decides.
      const int letter = AsciiLower(c) - 'a';
      sumsExact_ = sumsExact_ && IsAsciiLower(c);
      ++tiles_[letter];
      haveTiles_ |= 1u << letter;
    } else {
      continue;  // matches no word letter
    }
    ++left_;
  }
  blanks_ = rackBlanks_;
  rackTiles_ = left_;
  rackHolds_ = haveTiles_;
  record_.crossText.reserve(256);
  for (int length = WordList::kShortest; length <= kBoardSize; ++length)
    entries_[length] = dictionary_.WordsOfLength(length).data(0);

  // The word-driven search counts every word of every length it tries, longest first, and steps
  // the progress bar each time the count reaches a fiftieth of the list; a play comes after the
  // step its word brought.
  const int longest = boardEmpty_ ? static_cast<int>(rack_.size()) : kBoardSize;
  for (int length = longest; length >= WordList::kShortest; --length) {
    countedBefore_[length] = counted_;
    counted_ += dictionary_.WordsOfLength(length).size();
  }
  wordsPerStep_ = dictionary_.Total() / kProgressSteps;
}

void AnchorSearch::Run(PlayStore& store, AcceptedPlays* every) {
  every_ = every;
  slotOrders_.reserve(PlayStore::kCapacity);
  // Most positions give fewer plays than a store holds; growing costs more than the memory.
  if (!boardEmpty_) found_.reserve(PlayStore::kCapacity);
  PrepareLines();
  if (boardEmpty_) FirstMoves(store);
  else if (Generate()) AddInOrder(store);
  FillSlots(store);
}

void AnchorSearch::FillSlots(PlayStore& store) const {
  for (int slot = 0; slot < store.StoredCount(); ++slot) Build(slotOrders_[slot], store[slot]);
}

bool AnchorSearch::Stopped() const {
  if (callbacks_.checkpoint) callbacks_.checkpoint();
  return callbacks_.stopRequested && callbacks_.stopRequested();
}

void AnchorSearch::CrossCheck(int row, int column, Direction cross, Square& square) const {
  const int dr = cross == Down ? 1 : 0;
  const int dc = cross == Across ? 1 : 0;
  const auto occupied = [this](int r, int c) { return OnBoard(r, c) && !IsEmptyCell(snapshot_[CellIndex(r, c)]); };
  if (!occupied(row - dr, column - dc) && !occupied(row + dr, column + dc)) {
    // Most squares: no cross word.
    square.crosses = false;
    square.allowed = WordGraph::kLetters;
    return;
  }
  int r = row;
  int c = column;
  while (OnBoard(r - dr, c - dc) && !IsEmptyCell(snapshot_[CellIndex(r - dr, c - dc)])) {
    r -= dr;
    c -= dc;
  }
  // The cross word as it reads, with the square's place in it, and in lower case, as the word
  // list is looked up.
  char word[kBoardSize];
  int length = 0;
  int at = 0;
  square.crossBase = 0;
  bool readable = true;
  for (; OnBoard(r, c); r += dr, c += dc) {
    const int32_t code = snapshot_[CellIndex(r, c)];
    if (r == row && c == column) {
      at = length;
      square.crossWord[length++] = ' ';
      continue;
    }
    if (IsEmptyCell(code)) break;
    square.crossWord[length] = static_cast<char>(code);
    const char letter = AsciiLower(static_cast<char>(code));
    readable = readable && IsAsciiLower(letter);
    word[length++] = letter;
    square.crossBase += LetterValue(code);
  }
  square.crossLength = static_cast<int8_t>(length);
  square.crossAt = static_cast<int8_t>(at);
  square.crosses = length > 1;
  // A tile that shows no letter makes a cross word that no list holds.
  square.allowed = !square.crosses ? WordGraph::kLetters : readable ? CrossLetters(word, length, at) : 0;
}

uint32_t AnchorSearch::CrossLetters(const char* word, int length, int at) const {
  WordGraph::Node node = graph_.Root();
  for (int i = 0; i < at; ++i) {
    const int letter = word[i] - 'a';
    if (!(graph_.Letters(node) & (1u << letter))) return 0;
    node = graph_.Child(node, letter);
  }
  // Only letters the rack can place matter.
  uint32_t allowed = 0;
  for (uint32_t letters = graph_.Letters(node) & Usable(); letters; letters &= letters - 1) {
    const int letter = std::countr_zero(letters);
    WordGraph::Node next = graph_.Child(node, letter);
    int i = at + 1;
    for (; i < length && (graph_.Letters(next) & (1u << (word[i] - 'a'))); ++i)
      next = graph_.Child(next, word[i] - 'a');
    if (i == length && graph_.Ends(next)) allowed |= 1u << letter;
  }
  return allowed;
}

void AnchorSearch::PrepareLines() {
  const auto& premiums = StandardPremiums();
  for (Direction direction : {Across, Down}) {
    const Direction cross = direction == Across ? Down : Across;
    for (int line = 0; line < kBoardSize; ++line) {
      for (int position = 0; position < kBoardSize; ++position) {
        const int row = direction == Across ? line : position;
        const int column = direction == Across ? position : line;
        Square& square = lines_[direction][line][position];
        square.code = snapshot_[CellIndex(row, column)];
        square.premium = premiums[CellIndex(row, column)];
        square.letterFactor = static_cast<int8_t>(LetterMultiplier(square.premium));
        square.wordFactor = static_cast<int8_t>(WordMultiplier(square.premium));
        square.empty = IsEmptyCell(square.code);
        square.letter = square.empty ? int8_t{-1} : TileLetter(square.code);
        square.tileValue = square.empty ? int8_t{0} : static_cast<int8_t>(LetterValue(CellChar(square.code)));
        square.anchor = false;
        square.crosses = false;
        square.allowed = 0;
        square.crossBase = 0;
        square.crossLength = 0;
        square.crossAt = 0;
        if (!square.empty) continue;
        if (boardEmpty_) {
          square.anchor = row == kCentre && column == kCentre;
          square.allowed = WordGraph::kLetters;
          continue;
        }
        const auto holdsLetter = [this](int r, int c) {
          return OnBoard(r, c) && HoldsLetter(snapshot_[CellIndex(r, c)]);
        };
        square.anchor = holdsLetter(row - 1, column) || holdsLetter(row + 1, column) ||
                        holdsLetter(row, column - 1) || holdsLetter(row, column + 1);
        CrossCheck(row, column, cross, square);
      }
    }
  }
}

int AnchorSearch::LeftLimit(const Line& squares, int anchor) const {
  // Rack tiles may go before the anchor on the free squares back to the previous anchor: a word
  // reaching further covers that anchor and is found from it. A square with a cross word there
  // is no free square (it is next to an unreadable tile, or it would be an anchor).
  int limit = 0;
  while (anchor - limit > 0) {
    const Square& square = squares[anchor - limit - 1];
    if (!square.empty || square.anchor || square.crosses) break;
    ++limit;
  }
  // A word may not begin right after an occupied square.
  if (anchor - limit > 0 && !squares[anchor - limit - 1].empty) --limit;
  // One tile at least must stay for the anchor.
  return std::min(limit, rackTiles_ - 1);
}

bool AnchorSearch::Generate() {
  // The left parts are listed once, as deep as the anchors need.
  int deepest = 0;
  for (const auto& lines : lines_)
    for (const Line& squares : lines)
      for (int anchor = 1; anchor < kBoardSize; ++anchor)
        if (squares[anchor].anchor && squares[anchor - 1].empty)
          deepest = std::max(deepest, LeftLimit(squares, anchor));
  if (deepest > 0) ListLeftParts(deepest);
  for (Direction direction : {Across, Down}) {
    for (int line = 0; line < kBoardSize; ++line) {
      if (Stopped()) return false;
      direction_ = direction;
      line_ = line;
      squares_ = &lines_[direction][line];
      for (int position = 0; position < kBoardSize; ++position)
        if ((*squares_)[position].anchor) FromAnchor(position);
    }
  }
  return true;
}

// On an empty board every square is free, so a word that the rack makes fits at every start that
// covers the centre: the words are found once and then laid at each start, instead of walking
// every prefix from every start. The walk meets them in alphabetical order, which is their order
// in the list, so laying them longest first, entry by entry, across then down, hands the plays on
// in order as they are found, without keeping them (a rack of blanks makes a million).
void AnchorSearch::FirstMoves(PlayStore& store) {
  if (Stopped()) return;
  std::vector<std::pair<uint32_t, int>> words;  // rank and length
  RackWords(graph_.Root(), 0, 0, words);
  for (int length = kRackSize; length >= WordList::kShortest; --length) {
    const WordList::Words entries = dictionary_.WordsOfLength(length);
    // The order in which each start's squares are filled, the same for every word.
    std::array<std::array<int, kBoardSize>, kBoardSize> orders{};
    for (int start = kCentre + 1 - length; start <= kCentre; ++start) {
      for (int k = 0; k < length; ++k) orders[start][k] = FillCode(PremiumAt(kCentre, start + k), k);
      std::sort(orders[start].begin(), orders[start].begin() + length);
    }
    for (const auto& [rank, word_length] : words) {
      const WordList::Spelling& spelling = dictionary_.SpellingOfRank(rank);
      if (word_length != length || spelling.length != static_cast<uint32_t>(length)) continue;
      for (uint32_t index = spelling.first; index < spelling.first + spelling.count; ++index) {
        // The premium layout is the same along the centre row and the centre column, so a word
        // fits and scores alike at a start across and at that start down.
        const char* word = entries.data(static_cast<int>(index));
        std::array<int, kBoardSize> values{};
        std::array<bool, kBoardSize> fits{};
        for (int start = kCentre + 1 - length; start <= kCentre; ++start)
          fits[start] =
              Fill(Across, kCentre, start, length, word, orders[start].data(), length, 0, values[start], nullptr);
        for (Direction direction : {Across, Down})
          for (int start = kCentre + 1 - length; start <= kCentre; ++start)
            if (fits[start] && !Hand(store, Order(length, index, direction, kCentre, start), values[start]))
              return;
      }
    }
  }
  FinishSteps();
}

void AnchorSearch::RackWords(WordGraph::Node node, uint32_t rank, int length,
                             std::vector<std::pair<uint32_t, int>>& words) {
  if (length >= WordList::kShortest && graph_.Ends(node)) words.push_back({rank, length});
  if (left_ == 0) return;
  const uint32_t usable = Usable();
  uint32_t edge = graph_.FirstEdge(node);
  for (uint32_t letters = graph_.Letters(node); letters; letters &= letters - 1, ++edge) {
    const int letter = std::countr_zero(letters);
    if (!(usable & (1u << letter))) continue;
    const bool tile = TakeTile(letter);
    RackWords(graph_.Target(edge), rank + graph_.Step(edge), length + 1, words);
    ReturnTile(letter, tile);
  }
}

void AnchorSearch::FromAnchor(int anchor) {
  const Line& squares = *squares_;
  anchor_ = anchor;
  if (anchor > 0 && !squares[anchor - 1].empty) {
    // The tiles just before the anchor begin every word through it.
    int start = anchor - 1;
    while (start > 0 && !squares[start - 1].empty) --start;
    WordGraph::Node node = graph_.Root();
    uint32_t rank = 0;
    boardPrefixSum_ = 0;
    for (int position = start; position < anchor; ++position) {
      const int letter = squares[position].letter;
      if (letter < 0 || !(graph_.Letters(node) & (1u << letter))) return;
      const uint32_t edge = graph_.EdgeOf(node, letter);
      rank += graph_.Step(edge);
      node = graph_.Target(edge);
      boardPrefixSum_ += squares[position].tileValue;
    }
    ExtendRight(node, rank, start, anchor);
    return;
  }
  LeftParts(LeftLimit(squares, anchor));
}

void AnchorSearch::ListLeftParts(int depth) {
  leftParts_.clear();
  ListLeftParts(graph_.Root(), 0, 0, depth);
}

void AnchorSearch::ListLeftParts(WordGraph::Node node, uint32_t rank, int length, int depth) {
  const uint32_t usable = Usable();
  uint32_t edge = graph_.FirstEdge(node);
  for (uint32_t letters = graph_.Letters(node); letters; letters &= letters - 1, ++edge) {
    const int letter = std::countr_zero(letters);
    if (!(usable & (1u << letter))) continue;
    const WordGraph::Node child = graph_.Target(edge);
    const bool tile = TakeTile(letter);
    // A part that no rack letter can follow neither reaches an anchor nor grows.
    if (const uint32_t next = graph_.Letters(child) & Usable()) {
      const auto part = static_cast<uint32_t>(leftParts_.size());
      leftParts_.push_back({child, rank + graph_.Step(edge), 0, next, static_cast<int8_t>(length + 1),
                            static_cast<int8_t>(letter), tile ? kPoints[letter] : int8_t{0}, tile});
      if (length + 1 < depth) ListLeftParts(child, rank + graph_.Step(edge), length + 1, depth);
      leftParts_[part].end = static_cast<uint32_t>(leftParts_.size());
    }
    ReturnTile(letter, tile);
  }
}

void AnchorSearch::LeftParts(int limit) {
  const uint32_t anchorLetters = (*squares_)[anchor_].allowed;
  if (graph_.Letters(graph_.Root()) & Usable() & anchorLetters) ExtendRight(graph_.Root(), 0, anchor_, anchor_);
  if (limit <= 0) return;
  // The parts from the first letter to the one tried. The rack gives up their tiles only for a
  // part whose node the anchor's square can follow, and keeps them out while the parts that
  // follow share them.
  std::array<const LeftPart*, kRackSize> path{};
  int taken = 0;
  const LeftPart* const parts = leftParts_.data();
  const auto count = static_cast<uint32_t>(leftParts_.size());
  for (uint32_t i = 0; i < count;) {
    const LeftPart& part = parts[i];
    const int length = part.length;
    for (; taken >= length; --taken) ReturnTile(path[taken - 1]->letter, path[taken - 1]->tile);
    path[length - 1] = &part;
    if (part.next & anchorLetters) {
      for (; taken < length; ++taken) {
        TakeTile(path[taken]->letter);
        // Where the left part's tiles lie, and so what they score, is known only when it is complete.
        leftPoints_[taken] = path[taken]->points;
      }
      ExtendRight(part.node, part.rank, anchor_ - length, anchor_);
    }
    i = length == limit ? part.end : i + 1;
  }
  for (; taken > 0; --taken) ReturnTile(path[taken - 1]->letter, path[taken - 1]->tile);
}

inline bool AnchorSearch::Leads(WordGraph::Node node, int position) const {
  // Past the anchor, a word may end on an empty square or at the board's edge; a tile goes on.
  // Asked before the tile for the square before is taken: one more must be left, and the
  // letters usable now are as many as after or more.
  if (position == kBoardSize) return graph_.Ends(node);
  const Square& square = (*squares_)[position];
  if (!square.empty) return square.letter >= 0 && (graph_.Letters(node) & (1u << square.letter));
  return graph_.Ends(node) || (left_ > 1 && (graph_.Letters(node) & Usable() & square.allowed));
}

void AnchorSearch::ExtendRight(WordGraph::Node node, uint32_t rank, int start, int position) {
  const Line& squares = *squares_;
  // The tiles already in the line from here on belong to the word.
  int tilesSum = 0;
  for (; position < kBoardSize && !squares[position].empty; ++position) {
    const int letter = squares[position].letter;
    if (letter < 0 || !(graph_.Letters(node) & (1u << letter))) return;
    const uint32_t edge = graph_.EdgeOf(node, letter);
    rank += graph_.Step(edge);
    node = graph_.Target(edge);
    tilesSum += squares[position].tileValue;
  }
  const int sum = mainSum_ + tilesSum;
  mainSum_ = sum;
  if (position > anchor_ && graph_.Ends(node)) Record(rank, start, position - start);
  if (position < kBoardSize && left_ > 0) {
    const Square& square = squares[position];
    const int factor = wordFactor_;
    const int cross = crossSum_;
    const uint32_t letters = graph_.Letters(node);
    const uint32_t first = graph_.FirstEdge(node);
    for (uint32_t chosen = letters & Usable() & square.allowed; chosen; chosen &= chosen - 1) {
      const int letter = std::countr_zero(chosen);
      const uint32_t edge = first + WordGraph::CountLetters(letters & ((1u << letter) - 1));
      const WordGraph::Node child = graph_.Target(edge);
      if (!Leads(child, position + 1)) continue;
      const bool tile = TakeTile(letter);
      const int points = tile ? kPoints[letter] * square.letterFactor : 0;
      mainSum_ = sum + points;
      wordFactor_ = factor * square.wordFactor;
      crossSum_ = square.crosses ? cross + square.wordFactor * (points + square.crossBase) : cross;
      ExtendRight(child, rank + graph_.Step(edge), start, position + 1);
      ReturnTile(letter, tile);
    }
    wordFactor_ = factor;
    crossSum_ = cross;
  }
  mainSum_ = sum - tilesSum;
}

bool AnchorSearch::TakeTile(int letter) {
  --left_;
  if (tiles_[letter] == 0) {
    --blanks_;
    if (rackHolds_ & (1u << letter)) ++blanksForHeld_;
    return false;
  }
  if (--tiles_[letter] == 0) haveTiles_ &= ~(1u << letter);
  return true;
}

void AnchorSearch::ReturnTile(int letter, bool wasTile) {
  ++left_;
  if (!wasTile) {
    ++blanks_;
    if (rackHolds_ & (1u << letter)) --blanksForHeld_;
    return;
  }
  ++tiles_[letter];
  haveTiles_ |= 1u << letter;
}

bool AnchorSearch::WalkValue(int start, int& value) const {
  if (!sumsExact_ || blanksForHeld_ > 0) return false;
  const Line& squares = *squares_;
  int sum = mainSum_;
  int factor = wordFactor_;
  if (start < anchor_ && squares[start].empty) {
    for (int position = start; position < anchor_; ++position) {
      sum += leftPoints_[position - start] * squares[position].letterFactor;
      factor *= squares[position].wordFactor;
    }
  } else if (start < anchor_) {
    sum += boardPrefixSum_;
  }
  value = sum * factor + crossSum_ + (rackTiles_ - left_ == kRackSize ? kBingoBonus : 0);
  return true;
}

void AnchorSearch::Record(uint32_t rank, int start, int length) {
  // Every entry of the list with this spelling is a word of its own, as the word-driven search
  // tries each; their case decides whether and how they fit.
  const WordList::Spelling& spelling = dictionary_.SpellingOfRank(rank);
  // Always so for a list read from a word list; a cache file is checked for the ranges of each
  // spelling, not for the length of its path, so the two are compared here.
  if (spelling.length != static_cast<uint32_t>(length)) return;
  int walkValue = 0;
  const bool walkScored = WalkValue(start, walkValue);
  for (uint32_t index = spelling.first; index < spelling.first + spelling.count; ++index) {
    const char* word = entries_[length] + static_cast<std::size_t>(index) * (length + 1);
    // An entry in lower case is the spelling the walk placed, tile for tile.
    int value = walkValue;
    if ((walkScored && std::all_of(word, word + length, [](char c) { return c >= 'a'; })) ||
        Fit(direction_, line_, start, length, word, value, nullptr))
      found_.push_back({Order(length, index, direction_, line_, start), value});
  }
}

bool AnchorSearch::Fit(Direction direction, int line, int start, int length, const char* word, int& value,
                       Play* record) const {
  const Line& squares = lines_[direction][line];
  int mainSum = 0;
  int empty[kBoardSize];  // fill codes
  int empties = 0;
  for (int k = 0; k < length; ++k) {
    const Square& square = squares[start + k];
    if (square.empty) {
      empty[empties++] = FillCode(square.premium, k);
      continue;
    }
    const int32_t cell = CellChar(square.code);
    if (LowerCell(cell) != word[k]) return false;
    mainSum += LetterValue(cell);
  }
  // A handful of codes (a play fills at most seven squares): an insertion sort.
  for (int i = 1; i < empties; ++i)
    for (int j = i; j > 0 && empty[j - 1] > empty[j]; --j) std::swap(empty[j - 1], empty[j]);
  return Fill(direction, line, start, length, word, empty, empties, mainSum, value, record);
}

bool AnchorSearch::Fill(Direction direction, int line, int start, int length, const char* word, const int* empty,
                        int empties, int mainSum, int& value, Play* record) const {
  const Line& squares = lines_[direction][line];
  // What the rack holds: a tile of the letter is taken when there is one, else a blank.
  std::array<uint8_t, kRackLetters> tiles = rackLetters_;
  int blanks = rackBlanks_;
  char placedAt[kBoardSize];
  int wordFactor = 1;
  int crossScore = 0;
  for (int i = 0; i < empties; ++i) {
    const int k = empty[i] & kFillPositionMask;
    const Square& square = squares[start + k];
    const char letter = word[k];
    char placed = letter;
    int points = 0;
    if (uint8_t& tile = tiles[letter - kFirstRackLetter]; tile > 0) {
      --tile;
      points = LetterValue(letter) * square.letterFactor;
    } else if (blanks > 0) {
      --blanks;
      placed = AsciiUpper(letter);
    } else {
      return false;
    }
    placedAt[k] = placed;
    mainSum += points;
    wordFactor *= square.wordFactor;
    if (square.crosses) crossScore += square.wordFactor * (points + square.crossBase);
    if (record) {
      record->cells[i] = CellOf(direction, line, start + k);
      record->placed[i] = placed;
    }
  }
  const int mainScore = mainSum * wordFactor;
  value = mainScore + crossScore + (empties == kRackSize ? kBingoBonus : 0);
  if (!record) return true;

  record->tilesUsed = static_cast<uint16_t>(empties);
  record->direction = direction;
  record->row = direction == Across ? line : start;
  record->column = direction == Across ? start : line;
  record->length = length;
  record->pattern.fill('\0');
  record->word.fill('\0');
  for (int k = 0; k < length; ++k) {
    const Square& square = squares[start + k];
    record->pattern[k] = static_cast<char>(square.code);
    record->word[k] = square.empty ? placedAt[k] : static_cast<char>(square.code);
  }
  record->mainScore = mainScore;
  record->crossScore = crossScore;
  // The cross words in the order of their squares along the word, as they read after the play.
  record->crossText.clear();
  for (int k = 0; k < length; ++k) {
    const Square& square = squares[start + k];
    if (!square.crosses) continue;
    std::array<char, kBoardSize> text = square.crossWord;
    text[square.crossAt] = placedAt[k];
    AppendCrossWordText(record->crossText, std::string_view(text.data(), square.crossLength));
  }
  return true;
}

uint64_t AnchorSearch::Order(int length, uint32_t index, Direction direction, int line, int start) {
  // The word-driven search builds its segments by their first cell, across before down.
  const uint64_t segment = static_cast<uint64_t>(CellOf(direction, line, start)) * 2 + direction;
  return (uint64_t(kBoardSize - length) << kOrderLengthShift) | (uint64_t{index} << kOrderIndexShift) | segment;
}

void AnchorSearch::AddInOrder(PlayStore& store) {
  std::sort(found_.begin(), found_.end(), [](const Found& a, const Found& b) { return a.order < b.order; });
  for (const Found& found : found_)
    if (!Hand(store, found.order, found.value)) return;
  FinishSteps();
}

void AnchorSearch::Build(uint64_t order, Play& play) const {
  const int length = kBoardSize - static_cast<int>(order >> kOrderLengthShift);
  const auto index = static_cast<uint32_t>((order >> kOrderIndexShift) & kOrderIndexMask);
  const int cell = static_cast<int>(order & ((1u << kOrderIndexShift) - 1)) / 2;
  const auto direction = static_cast<Direction>(order & 1);
  const int row = cell / kBoardSize;
  const int column = cell % kBoardSize;
  int value = 0;
  Fit(direction, direction == Across ? row : column, direction == Across ? column : row, length,
      entries_[length] + static_cast<std::size_t>(index) * (length + 1), value, &play);
}

bool AnchorSearch::StepTo(int64_t due) {
  for (; steps_ < due; ++steps_) {
    if (callbacks_.progressStep) callbacks_.progressStep();
    if (Stopped()) return false;
  }
  return true;
}

bool AnchorSearch::Hand(PlayStore& store, uint64_t order, int value) {
  if (wordsPerStep_ > 0) {
    const int length = kBoardSize - static_cast<int>(order >> kOrderLengthShift);
    const auto index = static_cast<int64_t>((order >> kOrderIndexShift) & kOrderIndexMask);
    if (!StepTo((countedBefore_[length] + index + 1) / wordsPerStep_)) return false;
  }
  if (every_) every_->Add(value, order);
  if (callbacks_.accepted) {
    Build(order, record_);
    callbacks_.accepted(record_);
  }
  // A store below its capacity takes the next slot.
  if (const int slot = store.Place(value); slot == static_cast<int>(slotOrders_.size())) slotOrders_.push_back(order);
  else if (slot >= 0) slotOrders_[slot] = order;
  return true;
}

void AnchorSearch::FinishSteps() {
  if (wordsPerStep_ > 0) StepTo(counted_ / wordsPerStep_);
}

}  // namespace tw
