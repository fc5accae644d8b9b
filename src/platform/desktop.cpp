/*
 * Waits by a desktop's own clock while pumping the interface, and gives the real backends a
 * monotonic millisecond tick and a plain sleep.
 */
#include "platform/desktop.h"

#include <chrono>
#include <thread>

namespace tw {

void WaitPumping(Desktop& desktop, uint32_t milliseconds, const std::function<void()>& pump) {
  if (milliseconds == 0) return;
  const uint32_t start = desktop.TickCount();
  // Unsigned difference: correct across the 2^32 wrap of the tick count.
  while (desktop.TickCount() - start < milliseconds) {
    if (pump) pump();
    desktop.Sleep(1);
  }
}

uint32_t SteadyTickCount() {
  using namespace std::chrono;
  // Cutting the count to 32 bits makes it wrap at 2^32, as TickCount does; the steady clock's
  // epoch is unspecified, so only differences between ticks mean anything.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SteadySleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace tw
