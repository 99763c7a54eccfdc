// Whole sessions played through keys on the fake platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "session_fixture.h"
#include "shell/state_files.h"

namespace gp::test {
namespace {

// Plays one game from the title to the result and on to the first question of the next. The later
// tests reuse this path and check only what differs.
TEST_F(SessionTest, HumanGameToAGoalIsReportedCountedAndSaved) {
  leave_title_screen();
  answer_first_game_questions();
  check("first game line", move_prompt_shown, [](const TextScreen& s) {
    EXPECT_EQ(row_of(s, 1).substr(0, 50), "GAME:    1  ROUND:    1  MOVE:    1  PLAYER: BLACK");
  });
  // Adds one step per move to the script. Nothing is played until run().
  for (const std::string& m : kBlackScoresIn3Rounds) move(m);
  check(
      "result", [](const TextScreen& s) { return row_has(s, 21, "PRESS ANY KEY FOR NEXT GAME"); },
      [this](const TextScreen& s) {
        EXPECT_NE(row_of(s, 22).find("BLACK WINS GAME NUMBER 1 IN 3 ROUNDS (TIME:"),
                  std::string::npos)
            << row_of(s, 22);
        EXPECT_EQ(row_of(s, 21).find("PRESS ANY KEY FOR NEXT GAME"), 27u);
        EXPECT_EQ(row_of(s, 24).substr(0, 43), "MATCHES: TIE:     0  WHITE:   0  BLACK:   1");
        // Checked while the result is still on the screen, so the score must be on disk before the
        // player presses a key. Three characters per number and eleven spaces between them put the
        // fields 14 columns apart.
        EXPECT_EQ(file(kScoreFileName), std::string(" 0 ") + std::string(11, ' ') + " 0 " +
                                            std::string(11, ' ') + " 1 \r\n");
      });
  next_game_then_leave();
  EXPECT_EQ(run(), 0);
  // The game number rises as soon as the next game is asked for, although that game never gets
  // past its first question. For the same reason there is no saved game: the first is finished and
  // the second has not begun.
  EXPECT_EQ(final_state.match.game_no, 2);
  EXPECT_FALSE(file(kSavedGameFileName).has_value());
  EXPECT_TRUE(file(kSettingsFileName).has_value());
}

// After a game: the result line is checked, the next game is asked for and the program left at
// its first question.
void expect_result_then_leave(SessionTest& t, ScriptedPlatform& platform, std::string result) {
  // The result text is copied into the lambda, because the step runs inside run(), long after this
  // function has returned.
  platform.when(
      "result " + result,
      [](const TextScreen& s) { return row_has(s, 21, "PRESS ANY KEY FOR NEXT GAME"); },
      [result](const TextScreen& s) {
        EXPECT_NE(row_of(s, 22).find(result), std::string::npos) << row_of(s, 22);
      });
  t.next_game_then_leave();
}

// One way to end a game, as data for EndingTest. An empty prompt in the dialogue stands for the
// move prompt. The result is searched for within row 22, so a text that stops at "(TIME:" leaves
// the time unchecked. The tally counts ties, White's wins and Black's wins, in that order.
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
    // Keys at the move prompt go through move(), which needs no prompt text; the other pairs wait
    // until the cursor stands behind their question.
    if (prompt.empty()) {
      move(keys);
    } else {
      answer(prompt, keys);
    }
  }
  expect_result_then_leave(*this, platform, e.result);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(final_state.match.match_score, e.tally);
  EXPECT_FALSE(file(kSavedGameFileName).has_value());
}

// Black is asked first, so resigning at the first prompt gives White the win, {0, 1, 0}. After
// Black's move 645355 it is White who resigns, giving {0, 0, 1}. A round is one move by each side:
// after 645355 and 1311 Black is asked in round 2, hence "IN 2 ROUNDS", while the endings in round
// 1 use the singular.
INSTANTIATE_TEST_SUITE_P(
    Endings, EndingTest,
    ::testing::Values(Ending{"ResignGivesTheGameToTheOpponent",
                             {{"", "R"}, {"RESIGN (Y/N)? ", "Y"}, {"ARE YOU SURE (Y/N)? ", "y"}},
                             "WHITE WINS GAME NUMBER 1 IN 1 ROUND (TIME:",
                             {0, 1, 0}},
                      Ending{"ResignWithF",
                             {{"",
                               "6453"
                               "55"},
                              {"", "F"},
                              {"RESIGN (Y/N)? ", "Y"},
                              {"ARE YOU SURE (Y/N)? ", "Y"}},
                             "BLACK WINS GAME NUMBER 1 IN 1 ROUND (TIME:",
                             {0, 0, 1}},
                      Ending{
                          "AbortIsADraw",
                          {{"", "Q"}, {"ABORT GAME (Y/N)? ", "Y"}, {"ARE YOU SURE (Y/N)? ", "Y"}},
                          "DRAW IN GAME NUMBER 1 IN 1 ROUND (TIME:",
                          {1, 0, 0}},
                      Ending{"AbortWithXAfterSecondThoughtsOnResigning",
                             {{"", "R"},
                              {"RESIGN (Y/N)? ", "Y"},
                              {"ARE YOU SURE (Y/N)? ", "N"},
                              {"", "X"},
                              {"ABORT GAME (Y/N)? ", "Y"},
                              {"ARE YOU SURE (Y/N)? ", "Y"}},
                             "DRAW IN GAME NUMBER 1 IN 1 ROUND (TIME:",
                             {1, 0, 0}},
                      Ending{"ExclamationMarkAbortsWithoutAWinner",
                             {{"",
                               "6453"
                               "55"},
                              {"", "1311"},
                              {"", "!"},
                              {"ABORT GAME AND START ANOTHER (Y/N)? ", "Y"}},
                             "DRAW IN GAME NUMBER 1 IN 2 ROUNDS (TIME:",
                             {1, 0, 0}}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

TEST_F(SessionTest, RefusedDrawEndsInADrawWhenAPositionRepeats) {
  leave_title_screen();
  answer_first_game_questions();
  // Black offers the draw in round 1 and White refuses it. The refusal does not drop the offer: it
  // starts a countdown to a draw.
  move("D");
  answer("OFFER A DRAW (Y/N)? ", "Y");
  answer("ACCEPT A DRAW (Y/N)? ", "N");
  check("countdown", move_prompt_shown, [this](const TextScreen& s) {
    EXPECT_EQ(row_of(s, 13).substr(54, 7), "DRAW IN");
    // The rounds left: draw_round 11 less the current round 1. draw_side is 1 here, where White is
    // the side that refused.
    EXPECT_EQ(row_of(s, 14).substr(54, 5), "   10");
    EXPECT_TRUE(live_state().game.draw_pending);
    EXPECT_EQ(live_state().game.draw_side, 1);
    EXPECT_EQ(live_state().game.draw_round, 11);
  });
  // The goalies shuffle: Black's fifth move repeats the position after its first.
  for (const char* m : {"8381", "1311", "8183", "1113", "8381"}) move(m);
  // Moves 1, 3 and 5 of the shuffle are Black's. The fifth puts both goalies back where they stood
  // after the first, 8,1 and 1,3, and falls in round 3, long before the countdown runs out.
  expect_result_then_leave(*this, platform, "DRAW IN GAME NUMBER 1 IN 3 ROUNDS (TIME:");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(final_state.match.match_score, (std::array<int, 3>{1, 0, 0}));
}

TEST_F(SessionTest, RefusedDrawEndsInADrawWhenTheRefusingSideReachesTheAgreedRound) {
  // Starts in the last round of the countdown instead of playing up to it. The numbers must fit
  // together: Black opens each round, so its move in round 14 is number 2 x 14 - 1 = 27. draw_side
  // 2 makes Black the side that refused.
  platform.fake_files().put(kSavedGameFileName, saved_game([](SharedState& s) {
                              s.game.round_no = 14;
                              s.game.move_no = 27;
                              s.game.draw_pending = true;
                              s.game.draw_side = 2;
                              s.game.draw_round = 14;
                            }));
  leave_title_screen();
  answer("OF SCREEN? ", "2");  // no draw-offer question while a draw is pending
  answer("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", "3");
  check("countdown", move_prompt_shown, [](const TextScreen& s) {
    EXPECT_EQ(row_of(s, 1).substr(0, 50), "GAME:    1  ROUND:   14  MOVE:   27  PLAYER: BLACK");
    // draw_round 14 less round 14 leaves 0, yet the game is not over: Black still gets its move in
    // this round.
    EXPECT_EQ(row_of(s, 14).substr(54, 5), "    0");
  });
  // This one move by the refusing side ends the game. White is not asked again in round 14.
  move("8381");
  expect_result_then_leave(*this, platform, "DRAW IN GAME NUMBER 1 IN 14 ROUNDS (TIME: 0 SEC)");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(final_state.match.match_score, (std::array<int, 3>{1, 0, 0}));
  EXPECT_FALSE(file(kSavedGameFileName).has_value());
}

TEST_F(SessionTest, SideWithoutALegalMoveLosesBeforeItIsAsked) {
  // Black's goalie is alone on a home row that White has filled.
  platform.fake_files().put(kSavedGameFileName, saved_game([](SharedState& s) {
                              Position p{};
                              p.cell[1][3] = -kGoalie;
                              // White's pieces are negative and Black's positive. These four and
                              // the two below fill columns 1, 2, 4 and 5 of row 8, so Black's
                              // goalie at 8,3 has no free square beside it on the five-column
                              // board.
                              for (int col : {1, 2}) p.cell[8][col] = -kAttacker;
                              for (int col : {4, 5}) p.cell[8][col] = -kDefender;
                              p.cell[8][3] = kGoalie;
                              p.cell[4][3] = kPuck;
                              // Row 0 holds no squares of the board. Its entries 3 and 4 are 4 and
                              // 3, the same as the row and column of the puck set above, so the
                              // two should be changed together.
                              p.cell[0] = {0, 5, 1, 4, 3, 0, 0, 0, 0};
                              s.game.game_board = p;
                              s.game.round_no = 3;
                              // Move 5 is 2 x 3 - 1, Black's move in round 3. That keeps the
                              // blocked side on turn when the game resumes.
                              s.game.move_no = 5;
                              // Gives the result line a known time, so that "TIME: 100 SEC" can be
                              // checked in full.
                              s.game.game_seconds = 100;
                            }));
  leave_title_screen();
  answer_resumed_game_questions();
  // No move step stands between the questions and the result. If the program asked Black for a
  // move, the script would have no answer for it.
  expect_result_then_leave(*this, platform, "WHITE WINS GAME NUMBER 1 IN 3 ROUNDS (TIME: 100 SEC)");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(final_state.match.match_score, (std::array<int, 3>{0, 1, 0}));
  EXPECT_FALSE(file(kSavedGameFileName).has_value()) << "the finished game is not resumed again";
}

TEST_F(SessionTest, DamagedSavedGameStartsANewGame) {
  // The first 200 characters of a valid saved game, as if the rest of the file were lost.
  platform.fake_files().put(kSavedGameFileName, saved_game().substr(0, 200));
  leave_title_screen();
  // The board size is asked for a new game and not for a resumed one, so this question by itself
  // shows that the damaged file was not used.
  quit_when("new game asks the board size",
            [](const TextScreen& s) { return cursor_after(s, "NO. OF BOARD COLS (5,6,7,8)? "); });
  EXPECT_EQ(run(), 0);
  EXPECT_FALSE(final_state.run.resumed_game);
  EXPECT_TRUE(file(kSavedGameFileName).has_value()) << "left alone, not overwritten";
}

TEST_F(SessionTest, GameQuitInTheMiddleResumesWithTheSameState) {
  leave_title_screen();
  answer_first_game_questions();
  move(
      "6453"
      "55");
  // Four digits suffice for this move, 1,3 to 1,1: it names no third square, unlike the one before
  // it.
  move("1311");
  // Filled by a step of the first session and compared by a step of the second. Both capture it by
  // reference, so it has to live in the test body, outside either script.
  std::string board_row_13;
  check("the board", move_prompt_shown,
        [&board_row_13](const TextScreen& s) { board_row_13 = row_of(s, 13); });
  quit_at_move();
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(file(kSavedGameFileName).has_value());
  // After two moves it is move 3, Black's turn in round 2. This copy is what the second session is
  // measured against.
  const SharedState saved = final_state;
  EXPECT_EQ(saved.game.move_no, 3);
  EXPECT_EQ(saved.game.side_to_move, Side::Black);

  // The next start, in the same directory.
  ScriptedPlatform next;
  // Carries over every file, so that the second program finds the directory as the first one left
  // it.
  for (const auto& [name, content] : platform.fake_files().all())
    next.fake_files().put(name, content);
  Program program(next);
  // The fixture's helpers script the fixture's own platform, so the steps of the second session
  // are added to next by hand.
  next.when(
      "title", [](const TextScreen& s) { return row_has(s, 6, "PRESS SPACE BAR"); },
      [&next](const TextScreen&) { next.push_key(Key(' ')); });
  // The first element spells out std::pair because the list takes its type from it; the bare
  // braces after it could not supply one. A resumed game asks just these three questions, since
  // board and mode come from the saved game.
  for (auto [prompt, key] : {std::pair{"ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", "N"},
                             {"OF SCREEN? ", "2"},
                             {"DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", "1"}}) {
    // Prompt and key are copied into strings owned by the lambdas, because the loop variables are
    // gone when the steps run.
    next.when(
        prompt, [p = std::string(prompt)](const TextScreen& s) { return cursor_after(s, p); },
        [&next, k = std::string(key)](const TextScreen&) { next.push_keys(k); });
  }
  next.when("resumed", move_prompt_shown, [&](const TextScreen& s) {
    const SharedState& r = program.state();
    EXPECT_EQ(r.game.game_board, saved.game.game_board);
    EXPECT_EQ(r.game.side_to_move, saved.game.side_to_move);
    EXPECT_EQ(r.game.round_side, saved.game.round_side);
    EXPECT_EQ(r.game.move_no, saved.game.move_no);
    EXPECT_EQ(r.game.round_no, saved.game.round_no);
    EXPECT_EQ(r.game.position_history.index, saved.game.position_history.index);
    // The slots are counted from 1, so the comparison runs from 1 to 10 and leaves slot 0 out.
    for (int i = 1; i <= 10; ++i)
      EXPECT_EQ(r.game.position_history.slot[i], saved.game.position_history.slot[i]);
    EXPECT_EQ(r.game.draw_pending, saved.game.draw_pending);
    // The clock of the resumed game is already running when this step looks at it, so up to one
    // second more than the saved time is accepted.
    EXPECT_GE(r.game.game_seconds, saved.game.game_seconds);
    EXPECT_LE(r.game.game_seconds, saved.game.game_seconds + 1);
    EXPECT_EQ(r.game.side_seconds[Side::White], saved.game.side_seconds[Side::White]);
    EXPECT_EQ(r.setup.attacker_count, saved.setup.attacker_count);
    EXPECT_EQ(row_of(s, 1).substr(0, 50), "GAME:    1  ROUND:    2  MOVE:    3  PLAYER: BLACK");
    EXPECT_EQ(row_of(s, 13), board_row_13);
  });
  next.when("quit", move_prompt_shown, [&next](const TextScreen&) { next.push_function_key(1); });
  next.when(
      "confirm", [](const TextScreen& s) { return cursor_after(s, "QUIT? "); },
      [&next](const TextScreen&) { next.push_key(Key('y')); });
  EXPECT_EQ(program.run(parse_command_tail(""), nullptr), 0);
  // The comparisons above sit inside a step. Had the program ended early they would not have run
  // and could not have failed, so the script must be seen to be finished.
  EXPECT_TRUE(next.script_done()) << next.next_step();
}

TEST_F(SessionTest, QuitDuringTheQuestionsOfAResumedGameKeepsItsSavedGame) {
  const std::string game = saved_game();
  platform.fake_files().put(kSavedGameFileName, game);
  leave_title_screen();
  quit_when("draw-offer question", [](const TextScreen& s) {
    return cursor_after(s, "ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ");
  });
  EXPECT_EQ(run(), 0);
  // The file must match character for character: quitting before play resumes may neither delete
  // nor change it.
  EXPECT_EQ(file(kSavedGameFileName), game);
  EXPECT_TRUE(file(kScoreFileName).has_value());
}

TEST_F(SessionTest, FunctionKeysDuringMoveEntryLeaveTheTypedSquareCursorAndColour) {
  // Text for the instructions that F5 opens further down.
  platform.fake_files().put("GRIDPUCK.DOC", "LINE ONE\r\nLINE TWO\r\n");
  leave_title_screen();
  answer_first_game_questions();
  // Types only the first square. The move prompt stays open with half a move in it, which the keys
  // below must not disturb.
  move("64");
  struct Seen {
    std::string line;
    int row = 0, col = 0, fg = 0, bg = 0;
  };
  // The step that records the prompt and the one that compares it later share this object. Copies
  // of the pointer go into both lambdas.
  auto seen = std::make_shared<Seen>();
  auto typed = [](const TextScreen& s) { return row_has(s, 21, "YOUR MOVE? 6,4"); };
  check("typed half a move", typed, [seen](const TextScreen& s) {
    *seen = {row_of(s, 21), s.cursor_row(), s.cursor_col(), s.foreground(), s.background()};
  });
  // These keys redraw other parts of the screen and change settings. They are pushed in one step,
  // so their effects are checked together in the last step on the half-typed move.
  check("function keys", typed, [this](const TextScreen&) {
    for (int key : {2, 8, 6, 9, 10}) platform.push_function_key(key);
    platform.push_key(key::kUp);
    platform.push_key(key::kLeft);
  });
  check("instructions", typed, [this](const TextScreen&) { platform.push_function_key(5); });
  // The instructions cover the move line. The next step waits for "YOUR MOVE? 6,4" again, so it
  // runs only if Esc has brought that line back.
  key_when(
      "leave them", [](const TextScreen& s) { return row_has(s, 22, "HIT SPACE BAR TO SCROLL"); },
      key::kEsc);
  check("quit box", typed, [this](const TextScreen&) { platform.push_function_key(1); });
  answer("QUIT? ", "n");
  check("all as it was", typed, [this, seen](const TextScreen& s) {
    EXPECT_EQ(row_of(s, 21), seen->line);
    EXPECT_EQ(s.cursor_row(), seen->row);
    EXPECT_EQ(s.cursor_col(), seen->col);
    EXPECT_EQ(s.foreground(), seen->fg);
    EXPECT_EQ(s.background(), seen->bg);
    EXPECT_EQ(row_of(s, 25).substr(8, 8), "F2=SOUND");
    EXPECT_EQ(row_of(s, 25).substr(45, 15), "F7/F8=LEVEL (2)");
    EXPECT_EQ(row_of(s, 23).substr(76, 3), "1.1");
    EXPECT_EQ(live_state().display.border_colour, 2);
    EXPECT_FALSE(live_state().turn.quit_requested);
    // These four digits complete 645355 only if the 64 typed earlier has survived. A lost square
    // would make a different move and the next step would not find its text.
    platform.push_keys("5355");  // the rest of the move
  });
  check(
      "move played", [](const TextScreen& s) { return row_has(s, 21, "6,4->5,3 [5,5]"); },
      [](const TextScreen&) {});
  quit_at_move();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(final_state.turn.level, 2);
  // White 7 -> 2, Black 4 -> 5, and the tie colour moved off White's new 2.
  EXPECT_EQ(final_state.display.white_side_colour, 2);
  EXPECT_EQ(final_state.display.black_side_colour, 5);
  EXPECT_NE(final_state.display.tie_colour, 2);
  // The program picks the new tie colour itself, so the expected text takes it from the final
  // state. The line above only requires that it is not White's 2.
  EXPECT_EQ(file(kSettingsFileName),
            " 1             1             1.1           2 \r\n 2             5 " +
                std::string(12, ' ') + std::to_string(final_state.display.tie_colour) + " \r\n")
      << "the settings changed by keys are kept";
}

TEST_F(SessionTest, FunctionKeysDuringAYesNoQuestionLeaveItsCursorAndColour) {
  leave_title_screen();
  answer("NO. OF BOARD COLS (5,6,7,8)? ", "6");
  answer("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", "N");
  answer("OF SCREEN? ", "2");
  auto at_mode = [](const TextScreen& s) {
    return cursor_after(s, "HOCKEY MODE [ELSE SOCCER] (Y/N)? ");
  };
  check("keys at the question", at_mode, [this](const TextScreen&) {
    // F3 and F4 hand White and Black to the computer in the middle of the question, which must
    // still wait for its answer with the cursor in place.
    for (int key : {2, 3, 4, 6, 7}) platform.push_function_key(key);
    platform.advance(1.0);  // and a clock tick
  });
  check("question intact", at_mode, [this](const TextScreen& s) {
    EXPECT_EQ(s.foreground(), 10) << "bright green";
    EXPECT_EQ(s.background(), 1);
    EXPECT_EQ(live_state().players.player_type,
              (BySide<PlayerType>{PlayerType::kComputer, PlayerType::kComputer}));
    // Pressing the two keys again gives both sides back to humans. Otherwise no move prompt would
    // appear for quit_at_move().
    platform.push_function_key(3);
    platform.push_function_key(4);
  });
  // Soccer asks nothing about attackers and goes straight to the backward-kicks question. Both
  // sides get 3 attackers, as checked at the end.
  answer("HOCKEY MODE [ELSE SOCCER] (Y/N)? ", "N");
  answer("BACKWARD KICKS OK FOR ATTACKERS (Y/N)? ", "Y");
  check(
      "soccer header",
      [](const TextScreen& s) { return cursor_after(s, "DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? "); },
      [](const TextScreen& s) { EXPECT_EQ(row_of(s, 1).substr(52, 13), "BACK KICKS OK"); });
  answer("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", "2");
  check("header", move_prompt_shown, [](const TextScreen& s) {
    EXPECT_EQ(row_of(s, 2).find("GRIDPUCK SOCCER"), 33u) << "centred: column 34";
  });
  quit_at_move();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(final_state.setup.game_mode, GameMode::kSoccer);
  EXPECT_EQ(final_state.setup.attacker_count, (BySide<int>{3, 3}));
  EXPECT_EQ(final_state.turn.level, 2);
}

TEST_F(SessionTest, LevelQuestionRepeatsUntilALevelIsGiven) {
  leave_title_screen();
  answer("NO. OF BOARD COLS (5,6,7,8)? ", "8");
  answer("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", "N");
  answer("OF SCREEN? ", "1");
  answer("HOCKEY MODE [ELSE SOCCER] (Y/N)? ", "Y");
  answer("WHITE: 3 ATTACKERS [ELSE 3 DEFENDERS] (Y/N)? ", "N");
  answer("BLACK: 3 ATTACKERS [ELSE 3 DEFENDERS] (Y/N)? ", "Y");
  answer("BACKWARD SLAPS OK FOR ATTACKERS (Y/N)? ", "N");
  auto asked = [](const TextScreen& s) {
    return cursor_after(s, "DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ");
  };
  // The script gives three wrong answers in a row. After each one the question must appear again,
  // since the next step waits for the same prompt.
  key_when("zero", asked, Key('0'));
  key_when("a letter", asked, Key('x'));
  // The level keys are plain keys during the question: a wrong answer.
  key_when("F8", asked, key::function(8));
  check("asked again", asked, [this](const TextScreen&) {
    // At the move prompt F8 would have changed the level. Here it counts as a wrong answer and
    // leaves the level alone.
    EXPECT_EQ(live_state().turn.level, 1) << "unchanged from its first showing";
    EXPECT_GE(platform.tone_frequencies().size(), 1u);
    platform.push_key(Key('7'));
  });
  check("seven", move_prompt_shown, [](const TextScreen& s) {
    EXPECT_EQ(row_of(s, 25).substr(45, 15), "F7/F8=LEVEL (7)");
    EXPECT_EQ(row_of(s, 2).find("GRIDPUCK HOCKEY"), 33u);
  });
  quit_at_move();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(final_state.turn.level, 7);
  // White's question was answered N, which gives 2 attackers, and Black's Y, which gives 3.
  EXPECT_EQ(final_state.setup.attacker_count, (BySide<int>{2, 3}));
  EXPECT_EQ(final_state.setup.board_cols, 8);
  // Follows from the answer "1" to the screen question; the other tests here answer "2".
  EXPECT_TRUE(final_state.display.white_home_at_bottom);
  const std::vector<double> tones = platform.tone_frequencies();
  // One beep for each showing of the question: the first, and one more after 0, x and F8, which
  // makes 4. The valid answer 7 adds none.
  EXPECT_EQ(std::count(tones.begin(), tones.end(), 432.0), 4)
      << "the level question beeps each time";
}

TEST_F(SessionTest, ClickOnADigitOfTheLevelListAnswersIt) {
  leave_title_screen();
  answer("NO. OF BOARD COLS (5,6,7,8)? ", "7");
  answer("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", "N");
  answer("OF SCREEN? ", "2");
  answer("HOCKEY MODE [ELSE SOCCER] (Y/N)? ", "N");
  answer("BACKWARD KICKS OK FOR ATTACKERS (Y/N)? ", "N");
  check(
      "click the 5", [](const TextScreen& s) { return cursor_after(s, "(1,2,3,4,5,6,7,8,9)? "); },
      [this](const TextScreen& s) {
        // The string is indexed from 0 and the click counts columns from 1, so index 26 is column
        // 27. The assertion leaves the step before clicking if the list has moved, instead of
        // choosing some other level.
        ASSERT_EQ(row_of(s, 2)[26], '5');
        platform.push_click(2, 27);
      });
  quit_at_move();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(final_state.turn.level, 5);
}

// With a thinking limit the computer plays its best move once the limit has run out. Black is
// the computer at level 9, whose whole search counts hundreds of millions of leaves: on a clock
// that moves as the program reads it, the move comes after two seconds of Black's clock and a
// small part of that search.
TEST_F(SessionTest, TheThinkingLimitPlaysTheComputersMoveWhenItRunsOut) {
  setenv("GRIDPUCK_THREADS", "1", 1);  // so that two seconds' part of the search stays small
  // Time advances by 0.05 seconds at each reading of the clock, so two seconds pass after 40
  // readings. The limit then depends on how often the program looks at the clock and not on the
  // speed of the machine.
  platform.tick_on_every_clock_read(0.05);
  leave_title_screen();
  // F4 is pressed before the first question is answered, so Black is already the computer's when
  // the attackers are chosen and only White's are asked for.
  check(
      "Black to the computer",
      [](const TextScreen& s) { return cursor_after(s, "NO. OF BOARD COLS (5,6,7,8)? "); },
      [this](const TextScreen&) { platform.push_function_key(4); });
  answer("NO. OF BOARD COLS (5,6,7,8)? ", "5");
  answer("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", "N");
  answer("OF SCREEN? ", "2");
  answer("HOCKEY MODE [ELSE SOCCER] (Y/N)? ", "Y");
  answer("WHITE: 3 ATTACKERS [ELSE 3 DEFENDERS] (Y/N)? ", "Y");
  answer("BACKWARD SLAPS OK FOR ATTACKERS (Y/N)? ", "N");
  answer("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", "9");
  // Black moves first, so the first move prompt is White's and appears once the computer has
  // played.
  check("the computer has moved", move_prompt_shown, [this](const TextScreen& s) {
    // Black's clock counts whole seconds of its turn.
    EXPECT_GE(live_state().game.side_seconds[Side::Black], 2.0);
    // The lower bound shows that the limit was used up, and the upper one that the search stopped
    // soon after it. The gap leaves room for counting in whole seconds.
    EXPECT_LE(live_state().game.side_seconds[Side::Black], 4.0);
    std::string evals;
    // Searches all rows, so the test does not depend on where the count is shown. The 6 skips the
    // length of "EVALS:".
    for (const std::string& row : screen_rows(s))
      if (const std::size_t at = row.find("EVALS:"); at != std::string::npos)
        evals = row.substr(at + 6);
    // std::stoll throws on a text without digits, so a missing count has to end the step here as
    // an ordinary test failure.
    ASSERT_FALSE(evals.empty());
    EXPECT_LT(std::stoll(evals), 50'000'000) << evals;
  });
  quit_at_move();
  // The thinking limit is passed in as a start-up option, so this test uses run_with() in place of
  // run(). The steps scripted above are played in the same way.
  StartupOptions options;
  options.think_seconds = 2;
  EXPECT_EQ(run_with(options), 0);
  EXPECT_EQ(final_state.players.player_type[Side::Black], PlayerType::kComputer);
  EXPECT_EQ(final_state.game.position_history.index, 1);  // Black's move only
}

}  // namespace
}  // namespace gp::test
