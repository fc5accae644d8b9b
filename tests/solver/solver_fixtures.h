#pragma once
// Shared pieces of the solver tests: positions drawn as 15 rows of text, where '.' is an empty
// cell and any other character is the cell code itself ("a".."z" a tile, "A".."Z" a blank, "-" an
// unreadable tile); and a word list, board and store searched together.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "dictionary/word_list.h"
#include "model/board.h"
#include "solver/play_store.h"

namespace tw::test {

using BoardRows = std::array<std::string_view, kBoardSize>;

inline BoardGrid BoardFromRows(const BoardRows& rows) {
  BoardGrid board = EmptyBoard();
  for (int row = 0; row < kBoardSize; ++row) {
    EXPECT_EQ(rows[row].size(), static_cast<std::size_t>(kBoardSize)) << "row " << row;
    for (int column = 0; column < kBoardSize && column < static_cast<int>(rows[row].size()); ++column) {
      const char c = rows[row][column];
      board[CellIndex(row, column)] = c == '.' ? kEmptyCell : c;
    }
  }
  return board;
}

// Rows become columns; the premium layout is symmetric under this, so a position and its
// transpose must give mirrored results.
inline BoardGrid Transposed(const BoardGrid& board) {
  BoardGrid out = EmptyBoard();
  for (int row = 0; row < kBoardSize; ++row)
    for (int column = 0; column < kBoardSize; ++column) out[CellIndex(column, row)] = board[CellIndex(row, column)];
  return out;
}

// The stored play with this word text (blanks in uppercase) at this place, or null.
inline const Play* FindPlay(const PlayStore& store, std::string_view word, int row,
                            int column, Direction direction) {
  for (int slot = 0; slot < store.StoredCount(); ++slot) {
    const Play& play = store[slot];
    if (play.Word() == word && play.row == row && play.column == column && play.direction == direction)
      return &play;
  }
  return nullptr;
}

// A word list and a store, wired as the main window wires them.
struct SolverHarness {
  explicit SolverHarness(std::string_view wordList) { words.LoadText(wordList); }

  void Solve(const BoardRows& rows, std::string_view rack, const SearchCallbacks& callbacks = {},
             SearchMethod method = SearchMethod::Anchor) {
    board = BoardFromRows(rows);
    store.Search(board, rack, callbacks, method);
  }

  WordList words;
  BoardGrid board = EmptyBoard();
  PlayStore store{words};
};

}  // namespace tw::test
