#pragma once
// A screen sample: a picture of the game and a short text of what it shows, so that tools and
// tests can compare what the assistant reads with the truth. The text:
//
//   # comments and blank lines are ignored
//   picture: board.png     the picture, relative to this file (default: this file's name, .png)
//   origin: 0 0            where the game window's top-left corner lies in the picture (default 0 0)
//   scale: 1.5             the scale the page is drawn at, 1 to 2 (default 1)
//   kind: 7                the screen kind, 1 to 7
//   anchor: 845 595        the anchor, in page pixels from the window's top-left corner (window
//                          pixels divided by the scale; optional)
//   title: Practice        the game window's title (optional)
//   turn: player           whose turn the turn test tells: player or opponent (optional)
//   rack: ae?t             the rack slots left to right: a-z a letter tile, ? a blank, . empty
//   board:                 then 15 rows of 15: . empty, a-z a letter tile, A-Z a blank tile,
//   ...............        - a tile whose letter was not read
//   buttons: play close    the board screen's buttons shown in their usual look (not greyed,
//                          not under the pointer): play, recall, list, close (optional)
//
// turn, rack, board and buttons are only given for the board screen (kind 7). tilewright-scan prints what
// it sees in this format, so its output reads back as a sample.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/board.h"
#include "platform/desktop.h"

namespace tw {

struct ScreenSample {
  std::filesystem::path picture;
  Point origin;
  double scale = 1.0;
  int kind = 0;
  std::optional<Point> anchor;
  std::string title;
  std::optional<bool> playersTurn;
  std::string rack;
  std::optional<std::array<std::string, 15>> board;
  std::vector<std::string> buttons;
};

// On failure returns false and says in `error` which file and line are wrong.
bool ReadScreenSample(const std::filesystem::path& path, ScreenSample& sample, std::string* error);

// One board row as a sample writes it: "." for an empty cell, the cell's character otherwise.
std::string SampleRow(const BoardGrid& board, int row);

}  // namespace tw
