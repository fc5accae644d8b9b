#pragma once
// Long operations report their progress in a fixed number of equal steps, which the main
// window's progress bar is ranged for.

#include <functional>

namespace tw {

inline constexpr int kProgressSteps = 50;

// Counts units of work (words tried) and calls `step` once every total / kProgressSteps units.
// With fewer units than steps there is no step at all: the caller sets the bar's end when done.
class ProgressCounter {
 public:
  ProgressCounter(int total, std::function<void()> step) : every_(total / kProgressSteps), step_(std::move(step)) {}

  void Count() {
    if (every_ <= 0 || ++count_ < every_) return;
    count_ = 0;
    if (step_) step_();
  }

 private:
  int every_;
  int count_ = 0;
  std::function<void()> step_;
};

}  // namespace tw
