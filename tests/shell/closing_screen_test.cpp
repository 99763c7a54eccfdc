/*
 * Runs the closing screen on a scripted platform and checks its text, colours, sound and duration.
 * Time is the platform's own clock, read around the call, and keys are queued with a due time
 * before the call. Display settings go into the shared state first, since the call takes only the
 * canvas, the input and an optional notice.
 */
#include "shell/closing_screen.h"

#include <gtest/gtest.h>

#include "shell/shared_state.h"
#include "shell/shell_console.h"
#include "viewer/viewer_fixture.h"

namespace gp::test {
namespace {

class ClosingScreenTest : public BasicConsoleFixture<SharedState, ShellConsole> {
 protected:
  // Searches row by row, so a text broken across two rows is not found.
  bool shows(const std::string& text) const {
    for (const std::string& row : screen_rows(screen))
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(ClosingScreenTest, ShowsTheNameAndAFarewellForAboutTwoSeconds) {
  const double start = platform.now();
  show_closing_screen(canvas, input);
  EXPECT_TRUE(shows("G R I D P U C K"));
  EXPECT_TRUE(shows("GOODBYE"));
  EXPECT_NEAR(platform.now() - start, kClosingScreenSeconds, 0.05);
}

TEST_F(ClosingScreenTest, NoticeOfWhatWasNotSavedStaysLongEnoughToRead) {
  const double start = platform.now();
  show_closing_screen(canvas, input, "COULD NOT SAVE THE TALLY.");
  // The list of rows counts from 0 and the row constant from 1. The notice has 25 characters, and
  // (80 - 25) / 2 rounds down to 27, so it stands centred.
  EXPECT_EQ(screen_rows(screen)[kClosingNoticeRow - 1].find("COULD NOT SAVE THE TALLY."), 27u);
  EXPECT_NEAR(platform.now() - start, kClosingNoticeSeconds, 0.05);
}

TEST_F(ClosingScreenTest, AKeyEndsItEarlyButAKeyTypedBeforeDoesNot) {
  platform.push_key(Key('y'));  // the answer to the quit box, still waiting
  // Were the waiting 'y' taken as the key, the clock would stop near 0 instead of 0.5.
  platform.push_key_at(0.5, Key(' '));
  show_closing_screen(canvas, input);
  EXPECT_NEAR(platform.now(), 0.5, 0.05);
}

TEST_F(ClosingScreenTest, ColourDisplayIsBlueWithABlueBorderAndPlaysAFarewell) {
  state.display.colour_display = true;
  show_closing_screen(canvas, input);
  EXPECT_EQ(attr_background(screen.cell(1, 1).attr), 1);
  EXPECT_EQ(screen.border(), 1);
  // Stops here if the log is empty, as the next line reads its first entry.
  ASSERT_EQ(platform.sound_log().size(), 1u);
  EXPECT_TRUE(platform.sound_log()[0].is_tune);
}

TEST_F(ClosingScreenTest, MonochromeAndSilent) {
  state.display.colour_display = false;
  state.display.sound_on = false;
  show_closing_screen(canvas, input);
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      const std::uint8_t attr = screen.cell(row, col).attr;
      ASSERT_EQ(attr_background(attr), 0);
      ASSERT_TRUE(attr_foreground(attr) == 7 || attr_foreground(attr) == 15);
    }
  EXPECT_EQ(screen.border(), 0);
  EXPECT_TRUE(platform.sound_log().empty());
}

TEST_F(ClosingScreenTest, NothingIsShownOnceTheTerminalHasGone) {
  state.display.hung_up = true;
  show_closing_screen(canvas, input);
  // An untouched version count shows that nothing was drawn, and the clock still at 0 that nothing
  // was waited for.
  EXPECT_EQ(screen.grid().version(), 0u);
  EXPECT_EQ(platform.now(), 0);
}

}  // namespace
}  // namespace gp::test
