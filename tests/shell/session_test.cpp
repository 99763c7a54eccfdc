// Whole sessions played through keys on the fake platform.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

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

// After a game: the result line is checked, the next game is asked for and the program left at
// its first question.
void expect_result_then_leave(SessionTest& t, ScriptedPlatform& platform, std::string result) {
  platform.when("result " + result,
                [](const TextScreen& s) { return row_has(s, 21, "PRESS ANY KEY FOR NEXT GAME"); },
                [result](const TextScreen& s) {
                  EXPECT_NE(row_of(s, 22).find(result), std::string::npos) << row_of(s, 22);
                });
  platform.when("next game", [](const TextScreen& s) { return row_has(s, 21, "PRESS ANY KEY"); },
                [&platform](const TextScreen&) { platform.push_key(" "); });
  platform.when("quit box", [](const TextScreen& s) { return row_has(s, 6, "NO. OF BOARD COLS"); },
                [&platform](const TextScreen&) { platform.push_function_key(1); });
  platform.when("quit", [](const TextScreen& s) { return cursor_after(s, "QUIT? "); },
                [&platform](const TextScreen&) { platform.push_key("y"); });
  (void)t;
}

struct Ending {
  const char* name;
  std::vector<std::pair<std::string, std::string>> dialogue;  // prompt, answer
  const char* result;
  std::array<int, 3> tally;
};

class EndingTest : public SessionTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndingTest, DialogueEndsTheGameAsItShould) {
  const Ending& e = GetParam();
  leave_title_screen();
  answer_first_game_questions();
  for (const auto& [prompt, keys] : e.dialogue) {
    if (prompt.empty()) {
      move(keys);
    } else {
      answer(prompt, keys);
    }
  }
  expect_result_then_leave(*this, platform, e.result);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(final_state.match_score, e.tally);
  EXPECT_FALSE(file(kSavedGameFileName).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingTest,
    ::testing::Values(
        Ending{"ResignGivesTheGameToTheOpponent",
               {{"", "R"}, {"RESIGN (Y/N)? ", "Y"}, {"ARE YOU SURE (Y/N)? ", "y"}},
               "WHITE WINS GAME NUMBER 1 IN 1 ROUND (TIME:",
               {0, 1, 0}},
        Ending{"ResignWithF",
               {{"", "6453" "55"}, {"", "F"}, {"RESIGN (Y/N)? ", "Y"}, {"ARE YOU SURE (Y/N)? ", "Y"}},
               "BLACK WINS GAME NUMBER 1 IN 1 ROUND (TIME:",
               {0, 0, 1}},
        Ending{"AbortIsADraw",
               {{"", "Q"}, {"ABORT GAME (Y/N)? ", "Y"}, {"ARE YOU SURE (Y/N)? ", "Y"}},
               "DRAW IN GAME NUMBER 1 IN 1 ROUND (TIME:",
               {1, 0, 0}},
        Ending{"AbortWithXAfterSecondThoughtsOnResigning",
               {{"", "R"}, {"RESIGN (Y/N)? ", "Y"}, {"ARE YOU SURE (Y/N)? ", "N"},
                {"", "X"}, {"ABORT GAME (Y/N)? ", "Y"}, {"ARE YOU SURE (Y/N)? ", "Y"}},
               "DRAW IN GAME NUMBER 1 IN 1 ROUND (TIME:",
               {1, 0, 0}},
        Ending{"ExclamationMarkAbortsWithoutAWinner",
               {{"", "6453" "55"}, {"", "1311"}, {"", "!"},
                {"ABORT GAME AND START ANOTHER (Y/N)? ", "Y"}},
               "DRAW IN GAME NUMBER 1 IN 2 ROUNDS (TIME:",
               {1, 0, 0}}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

TEST_F(SessionTest, RefusedDrawEndsInADrawWhenAPositionRepeats) {
  leave_title_screen();
  answer_first_game_questions();
  move("D");
  answer("OFFER A DRAW (Y/N)? ", "Y");
  answer("ACCEPT A DRAW (Y/N)? ", "N");
  check("countdown", move_prompt_shown, [this](const TextScreen& s) {
    EXPECT_EQ(row_of(s, 13).substr(54, 7), "DRAW IN");
    EXPECT_EQ(row_of(s, 14).substr(54, 5), "   10");
    EXPECT_TRUE(live_state().draw_pending);
    EXPECT_EQ(live_state().draw_side, kWhite);
    EXPECT_EQ(live_state().draw_round, 11);
  });
  // The goalies shuffle: Black's fifth move repeats the position after its first.
  for (const char* m : {"8381", "1311", "8183", "1113", "8381"}) move(m);
  expect_result_then_leave(*this, platform, "DRAW IN GAME NUMBER 1 IN 3 ROUNDS (TIME:");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(final_state.match_score, (std::array<int, 3>{1, 0, 0}));
}

TEST_F(SessionTest, RefusedDrawEndsInADrawWhenTheRefusingSideReachesTheAgreedRound) {
  platform.fake_files().put(kSavedGameFileName, saved_game([](SharedState& s) {
                              s.round_no = 14;
                              s.move_no = 27;
                              s.draw_pending = true;
                              s.draw_side = kBlack;
                              s.draw_round = 14;
                            }));
  leave_title_screen();
  answer("OF SCREEN? ", "2");  // no draw-offer question while a draw is pending
  answer("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", "3");
  check("countdown", move_prompt_shown, [](const TextScreen& s) {
    EXPECT_EQ(row_of(s, 1).substr(0, 50), "GAME:    1  ROUND:   14  MOVE:   27  PLAYER: BLACK");
    EXPECT_EQ(row_of(s, 14).substr(54, 5), "    0");
  });
  move("8381");
  expect_result_then_leave(*this, platform, "DRAW IN GAME NUMBER 1 IN 14 ROUNDS (TIME: 0 SEC)");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(final_state.match_score, (std::array<int, 3>{1, 0, 0}));
  EXPECT_FALSE(file(kSavedGameFileName).has_value());
}

TEST_F(SessionTest, SideWithoutALegalMoveLosesBeforeItIsAsked) {
  // Black's goalie is alone on a home row that White has filled.
  platform.fake_files().put(kSavedGameFileName, saved_game([](SharedState& s) {
                              Position p{};
                              p.cell[1][3] = -kGoalie;
                              for (int col : {1, 2}) p.cell[8][col] = -kAttacker;
                              for (int col : {4, 5}) p.cell[8][col] = -kDefender;
                              p.cell[8][3] = kGoalie;
                              p.cell[4][3] = kPuck;
                              p.cell[0] = {0, 5, 1, 4, 3, 0, 0, 0, 0};
                              s.game_board = p;
                              s.round_no = 3;
                              s.move_no = 5;
                              s.game_seconds = 100;
                            }));
  leave_title_screen();
  answer("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", "N");
  answer("OF SCREEN? ", "2");
  answer("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", "1");
  expect_result_then_leave(*this, platform, "WHITE WINS GAME NUMBER 1 IN 3 ROUNDS (TIME: 100 SEC)");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(final_state.match_score, (std::array<int, 3>{0, 1, 0}));
  EXPECT_FALSE(file(kSavedGameFileName).has_value()) << "the finished game is not resumed again";
}

TEST_F(SessionTest, DamagedSavedGameStartsANewGame) {
  platform.fake_files().put(kSavedGameFileName, saved_game().substr(0, 200));
  leave_title_screen();
  quit_when("new game asks the board size",
            [](const TextScreen& s) { return cursor_after(s, "NO. OF BOARD COLS (5,6,7,8)? "); });
  EXPECT_EQ(run(), 0);
  EXPECT_FALSE(final_state.resumed_game);
  EXPECT_TRUE(file(kSavedGameFileName).has_value()) << "left alone, not overwritten";
}

}  // namespace
}  // namespace gp::testing
