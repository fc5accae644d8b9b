#pragma once
// The last stop of an exception in a program's main: a message on standard error and a failure
// status instead of an abort. Running out of memory is the one a user can bring about (a huge
// file, a huge search), so it is named as such.

#include <cstdio>
#include <exception>
#include <new>

namespace tw {

// Returns what `body` returns, or 1 when an exception left it.
template <typename Body>
int RunReportingExceptions(const char* program, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    // Written without allocating: stderr is unbuffered.
    std::fprintf(stderr, "%s: out of memory\n", program);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", program, e.what());
  } catch (...) {
    std::fprintf(stderr, "%s: stopped by an unknown error\n", program);
  }
  return 1;
}

}  // namespace tw
