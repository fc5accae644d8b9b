#pragma once
// Reads a recorded desktop's input log back as the presses of the left button it holds, for the
// tests of move entry and auto play (GoogleTest and QtTest alike).

#include <cmath>
#include <vector>

#include "platform/recorded/recorded_desktop.h"

namespace tw::test {

// One press of the left button in the input log: where it went down and up (screen pixels) and
// when.
struct LoggedPress {
  Point down, up;
  uint32_t downTime = 0, upTime = 0;
};

inline std::vector<LoggedPress> Presses(const RecordedDesktop& desktop) {
  const auto pixel = [](int32_t absolute, int32_t size) {
    return static_cast<int32_t>(std::lround(static_cast<double>(absolute) * (size - 1) / 65535.0));
  };
  std::vector<LoggedPress> presses;
  Point at;
  for (const RecordedEvent& e : desktop.Events()) {
    if (e.kind != RecordedEvent::Mouse) continue;
    if (e.mouse.kind == MouseInput::Move)
      at = {pixel(e.mouse.dx, desktop.Screen().Width()), pixel(e.mouse.dy, desktop.Screen().Height())};
    if (e.mouse.kind == MouseInput::LeftDown) presses.push_back({at, at, e.time, e.time});
    if (e.mouse.kind == MouseInput::LeftUp && !presses.empty()) {
      presses.back().up = at;
      presses.back().upTime = e.time;
    }
  }
  return presses;
}

}  // namespace tw::test
