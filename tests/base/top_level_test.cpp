/*
 * Checks that RunReportingExceptions returns the body's status on a normal end, and that for
 * anything thrown it prints one line prefixed with the tool name to stderr and returns 1.
 */
#include "base/top_level.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace tw {
namespace {

TEST(RunReportingExceptions, AnExceptionThatReachesTheTopIsAMessageAndAFailure) {
  struct Case {
    const char* name;
    int (*body)();
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"a normal end", [] { return 3; }, 3, ""},
      {"memory running out", []() -> int { throw std::bad_alloc(); }, 1, "tool: out of memory\n"},
      {"any other exception", []() -> int { throw std::runtime_error("disk on fire"); }, 1, "tool: disk on fire\n"},
      {"something not an exception", []() -> int { throw 42; }, 1, "tool: stopped by an unknown error\n"},
  };
  // Stderr is captured per case, so each message is compared alone.
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    const int status = RunReportingExceptions("tool", c.body);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message) << c.name;
    EXPECT_EQ(status, c.status) << c.name;
  }
}

}  // namespace
}  // namespace tw
