#pragma once
// Finds the game's board in a picture of the game window without any template: the board is a
// grid of 15 x 15 cells, 29 pixels square, whose pitch is 30 pixels less one after every fourth
// cell, so its cell edges fall on columns and rows in a pattern nothing else on the screen
// repeats. The anchor of the board screen is a fixed offset from the first cell.

#include <optional>

#include "platform/image.h"

namespace tw {

// The anchor of the board whose grid the picture shows, or none when no grid is there: at least
// 26 of the 30 column edges and 26 of the 30 row edges of the cells must show along most of
// their length.
std::optional<Point> FindBoardGridAnchor(const Image& window);

}  // namespace tw
