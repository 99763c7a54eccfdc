// Whole sessions played through keys on the fake platform.
#include <gtest/gtest.h>

#include "session_fixture.h"
#include "shell/state_files.h"

namespace gp::testing {
namespace {

TEST_F(SessionTest, HumanGameToAGoalIsReportedCountedAndSaved) {
  leave_title_screen();
  answer_first_game_questions();
  check("first game line", move_prompt_shown,
        [](const TextScreen& s) {
          EXPECT_EQ(row_of(s, 1).substr(0, 50),
                    "GAME:    1  ROUND:    1  MOVE:    1  PLAYER: BLACK");
        });
  for (const std::string& m : kBlackScoresIn3Rounds) move(m);
  check("result", [](const TextScreen& s) { return row_has(s, 21, "PRESS ANY KEY FOR NEXT GAME"); },
        [this](const TextScreen& s) {
          EXPECT_NE(row_of(s, 22).find("BLACK WINS GAME NUMBER 1 IN 3 ROUNDS (TIME:"),
                    std::string::npos)
              << row_of(s, 22);
          EXPECT_EQ(row_of(s, 21).find("PRESS ANY KEY FOR NEXT GAME"), 27u);
          EXPECT_EQ(row_of(s, 24).substr(0, 43), "MATCHES: TIE:     0  WHITE:   0  BLACK:   1");
          EXPECT_EQ(file(kScoreFileName), std::string(" 0 ") + std::string(11, ' ') + " 0 " +
                                              std::string(11, ' ') + " 1 \r\n");
        });
  key_when("next game", [](const TextScreen& s) { return row_has(s, 21, "PRESS ANY KEY"); }, " ");
  quit_when("quit at the board size of game 2",
            [](const TextScreen& s) { return cursor_after(s, "NO. OF BOARD COLS (5,6,7,8)? "); });
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(final_state.game_no, 2);
  EXPECT_FALSE(file(kSavedGameFileName).has_value());
  EXPECT_TRUE(file(kSettingsFileName).has_value());
}

}  // namespace
}  // namespace gp::testing
