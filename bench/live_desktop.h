#pragma once
// The live desktop the capture benchmarks read: the one --desktop names (x11, x11:NAME, win32 or
// recorded:FILE.json, as for the program; the platform's own by default), opened once.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/desktop.h"

namespace tw::bench {

// Set by the benchmarks' main from the command line before any benchmark runs.
void SetDesktopChoice(std::string choice);

// The desktop, or nullptr when it cannot be opened: the benchmark is then skipped, saying why.
Desktop* LiveDesktop(benchmark::State& state);

}  // namespace tw::bench
