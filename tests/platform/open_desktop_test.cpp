/*
 * Checks that OpenDesktop turns a choice string into a desktop: "recorded:" followed by a path
 * loads that recording, and every choice that cannot be opened gives null plus an error naming
 * why.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/open_desktop.h"

namespace tw {
namespace {

using ::testing::HasSubstr;

TEST(OpenDesktop, ARecordingRunsAsTheDesktop) {
  std::string error;
  // TW_TEST_DATA must expand to a string literal, since it is joined to the file name by
  // adjacent-literal concatenation.
  const auto desktop = OpenDesktop(std::string("recorded:") + TW_TEST_DATA "/screens/board-player.json", &error);
  // ASSERT stops the test before the null desktop is dereferenced, and prints the reason.
  ASSERT_NE(desktop, nullptr) << error;
  ASSERT_EQ(desktop->Windows().size(), 1u);
  EXPECT_THAT(desktop->Title(desktop->Windows()[0]), HasSubstr("Practice"));
  EXPECT_EQ(desktop->ScreenSize().width, 1280);
}

TEST(OpenDesktop, AChoiceThatCannotBeOpenedSaysWhy) {
  const struct {
    const char* choice;
    const char* says;
  } cases[] = {
      {"recorded:", "name the recording"},
      {"recorded:" TW_TEST_DATA "/no-such-recording.json", "no-such-recording.json"},
      {"wayland", "unknown desktop \"wayland\""},
      {"X11", "unknown desktop"},  // names are exact
      {"x11::987", "X11: cannot open display \":987\""},  // a display named after the colon
  };
  for (const auto& c : cases) {
    std::string error;
    // Streaming the choice makes a failure name its case.
    EXPECT_EQ(OpenDesktop(c.choice, &error), nullptr) << c.choice;
    EXPECT_THAT(error, HasSubstr(c.says)) << c.choice;
  }
}

}  // namespace
}  // namespace tw
