#pragma once
// Pressing the game's buttons: the game screen finds a button, and auto play and move entry press
// it through their own simulated mouse.

#include <optional>

#include "capture/game_screen.h"
#include "platform/mouse_input.h"

namespace tw {

// Looks for the button as GameControls::FindButton does and presses what it finds with the
// button's own click (a tap, or a press and slide), but only while the game window is in front
// and the click area, 3 pixels around the hit, lies inside the window. The hit, pressed or not;
// none when the button is not there.
std::optional<Point> PressButton(GameScreen& screen, SimulatedMouse& mouse, GameButton button);

}  // namespace tw
