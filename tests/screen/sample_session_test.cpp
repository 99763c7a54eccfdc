#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/fake_platform.h"
#include "screen/sample_session.h"
#include "screen_fixture.h"

namespace gp::testing {
namespace {

// Keeps a copy of the screen rows the first time the program waits after a given moment.
class SnapshotPlatform : public FakePlatform {
 public:
  void idle(const TextScreen& screen) override {
    if (rows.empty() && now() >= snapshot_at) rows = screen_rows(screen);
    FakePlatform::idle(screen);
  }
  double snapshot_at = 0;
  std::vector<std::string> rows;
};

using Session = UiContext<SnapshotPlatform>;

TEST(SampleSession, TitleOrientationBoardAndAKeyToEnd) {
  Session s;
  s.platform.push_key_at(1.5, " ");   // the title screen
  s.platform.push_key_at(2.0, "1");   // White's home row at the bottom
  s.platform.push_key_at(4.0, "\r");  // ends the session
  s.platform.snapshot_at = 3.0;
  EXPECT_EQ(run_sample_session(s.console, parse_command_tail(""), nullptr), 0);
  EXPECT_TRUE(s.state.white_home_at_bottom);
  EXPECT_EQ(s.platform.keys_waiting(), 0u);

  ASSERT_EQ(s.platform.rows.size(), 25u);
  const auto& rows = s.platform.rows;
  EXPECT_EQ(rows[0].substr(52, 13), "NO BACK SLAPS");
  EXPECT_EQ(rows[3].substr(28, 5), "BLACK") << "Black's line is above the board";
  EXPECT_EQ(rows[20].substr(28, 5), "WHITE");
  EXPECT_EQ(rows[18].substr(49, 3), "=G=") << "White's goalie on the bottom row";
  EXPECT_EQ(rows[21].find("PRESS ANY KEY TO END"), 29u);  // column 30
  // The screen is left blank for the shell.
  EXPECT_EQ(screen_rows(s.screen)[12], std::string(80, ' '));
}

TEST(SampleSession, MonochromeSwitch) {
  Session s;
  s.platform.push_key_at(1.5, " ");
  s.platform.push_key_at(2.0, "2");
  s.platform.push_key_at(3.0, "x");
  run_sample_session(s.console, parse_command_tail("m"), nullptr);
  EXPECT_FALSE(s.state.white_home_at_bottom);
  EXPECT_FALSE(s.state.colour_display);
  EXPECT_EQ(s.state.back_colour, 0);
}

}  // namespace
}  // namespace gp::testing
