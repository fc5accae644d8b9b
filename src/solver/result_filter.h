#pragma once
// The two filters of the result list: the cell filter relates a play to the board's selected
// cell, the word filter selects by word length. Their indices are the choices' positions.

#include <array>

#include "solver/play_store.h"

namespace tw {

enum CellFilter : int { StartInCell = 0, EndInCell = 1, UseCell = 2, AllCells = 3 };
inline constexpr std::array<const char*, 4> kCellFilterTexts = {
    "Start in selected cell", "End in selected cell", "Use selected cell", "All words"};

// Choices 0..6 are words of 2..8 letters, 7 is 9 letters and longer, 8 is every word.
inline constexpr int kAllLengths = 8;
inline constexpr std::array<const char*, 9> kWordFilterTexts = {
    "2 letters words", "3 letters words", "4 letters words", "5 letters words", "6 letters words",
    "7 letters words", "8 letters words", "9 letters words and longer", "All words"};

// A filter index outside its choices (no selection) lets nothing through. `selected` is the
// board's selected cell.
bool PassesCellFilter(const Play& play, int filter, BoardCell selected);
bool PassesWordFilter(const Play& play, int filter);

}  // namespace tw
