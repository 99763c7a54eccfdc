// Leaving the program in every way: stops from outside, the Ctrl+C key, a second copy, failing
// files, and the computer taking over a side.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "session_fixture.h"
#include "shell/state_files.h"

namespace gp::test {
namespace {

// Text of the closing screen. Looking for it in final_screen tells a run that took leave of the
// player, such as a stop signal during the questions, from one that ended without it, such as
// Ctrl+C at the title or a hang-up.
constexpr const char* kFarewell = "THANK YOU FOR PLAYING";

// The tests first script their steps, which do nothing yet; run() or Program::run then plays them
// in the order they were added. A step waits until its predicate accepts the screen and then acts,
// so two steps with the same predicate in a row are still two separate moments.
class StopTest : public SessionTest {
 protected:
  StopTest() { platform.log().keep_in_memory(); }
  // Raises the stop from inside a step, at the moment the screen satisfies the predicate. The stop
  // is captured by value because the lambda runs later, inside run(), when this call's parameters
  // are gone.
  void stop_when(std::string what, ScriptedPlatform::Ready ready, OutsideStop stop) {
    platform.when(std::move(what), std::move(ready),
                  [this, stop](const TextScreen&) { platform.set_outside_stop(stop); });
  }
  static bool title_shown(const TextScreen& s) { return row_has(s, 6, "PRESS SPACE BAR"); }
};

TEST_F(StopTest, SignalOnTheTitleScreenEndsWithoutWritingAnything) {
  stop_when("title", title_shown, OutsideStop::kTerminate);
  EXPECT_EQ(run(), 0);
  // Nothing is written here, not even scores or settings. A stop at the questions, one stage
  // later, does write both.
  EXPECT_TRUE(platform.fake_files().writes().empty());
}

TEST_F(StopTest, CtrlCOnTheTitleScreenEndsWithoutWritingAnything) {
  // Ctrl+C arrives as a key in the input, not through set_outside_stop, so this covers a different
  // way out than the signal test above.
  key_when("title", title_shown, key::kCtrlC);
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(platform.fake_files().writes().empty());
  EXPECT_FALSE(screen_has(final_screen, kFarewell));
}

TEST_F(StopTest, SignalDuringTheQuestionsEndsAtOnceWithoutASavedGame) {
  leave_title_screen();
  answer("NO. OF BOARD COLS (5,6,7,8)? ", "5");
  // The board size is answered but the questions are not finished, so there is no game to save
  // yet. Scores and settings are written all the same.
  stop_when(
      "draw-offer question",
      [](const TextScreen& s) { return cursor_after(s, "ALLOW COMPUTER TO OFFER DRAWS (Y/N)? "); },
      OutsideStop::kTerminate);
  EXPECT_EQ(run(), 0);
  EXPECT_FALSE(file(kSavedGameFileName).has_value());
  EXPECT_TRUE(file(kScoreFileName).has_value());
  EXPECT_TRUE(file(kSettingsFileName).has_value());
  EXPECT_TRUE(screen_has(final_screen, kFarewell));
  EXPECT_TRUE(logged(platform, "stop signal"));
}

TEST_F(StopTest, SignalDuringMoveEntrySavesTheGame) {
  leave_title_screen();
  answer_first_game_questions();
  // The two literals join to "645355": from square 6,4 to 5,3, then a third square 5,5. The move
  // line shows it as "6,4->5,3 [5,5]".
  move(
      "6453"
      "55");
  stop_when("White to move", move_prompt_shown, OutsideStop::kTerminate);
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(file(kSavedGameFileName).has_value());
  EXPECT_EQ(final_state.game.side_to_move, Side::White);
  // Black makes move 1, so after that single move the saved position is move 2 with White to play.
  EXPECT_EQ(final_state.game.move_no, 2);
  EXPECT_TRUE(screen_has(final_screen, kFarewell));
}

TEST_F(StopTest, HangUpDuringAQuestionSavesTheGameAtOnceAndShowsNothingMore) {
  leave_title_screen();
  answer_first_game_questions();
  // D at the move prompt opens the draw offer. Once Black confirms it, the question passes to
  // White, and the hang-up falls while that second question is unanswered.
  move("D");
  answer("OFFER A DRAW (Y/N)? ", "Y");
  stop_when(
      "the opponent is asked",
      [](const TextScreen& s) { return cursor_after(s, "ACCEPT A DRAW (Y/N)? "); },
      OutsideStop::kHangUp);
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(final_state.display.hung_up);
  ASSERT_TRUE(file(kSavedGameFileName).has_value());
  EXPECT_TRUE(file(kSettingsFileName).has_value());
  EXPECT_FALSE(screen_has(final_screen, kFarewell))
      << "no closing screen for a terminal that is gone";
}

TEST_F(StopTest, HangUpWhileTheComputerThinksSavesTheGameAfterItsTurn) {
  // The first two numbers are the players, White then Black: 1 is a human and 2 the computer. The
  // second line starts with the two side colours and the tie colour.
  platform.fake_files().put(kSettingsFileName, " 1  2  1  1 \r\n 7  4  2 \r\n");
  leave_title_screen();
  answer("NO. OF BOARD COLS (5,6,7,8)? ", "5");
  answer("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", "N");
  answer("OF SCREEN? ", "2");
  answer("HOCKEY MODE [ELSE SOCCER] (Y/N)? ", "Y");
  answer("WHITE: 3 ATTACKERS [ELSE 3 DEFENDERS] (Y/N)? ", "Y");  // Black's is the computer's
  answer("BACKWARD SLAPS OK FOR ATTACKERS (Y/N)? ", "N");
  answer("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", "1");
  // Black moves first and is played by the computer, so its name in the header means that the
  // computer is on turn and no move prompt is waiting for a key.
  stop_when(
      "the computer thinks", [](const TextScreen& s) { return row_has(s, 1, "PLAYER: BLACK"); },
      OutsideStop::kHangUp);
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(final_state.display.hung_up);
  ASSERT_TRUE(file(kSavedGameFileName).has_value());
  EXPECT_FALSE(screen_has(final_screen, kFarewell));
}

TEST_F(StopTest, SignalAtTheEndOfAGameActsOnceItsSavedGameIsGone) {
  leave_title_screen();
  answer_first_game_questions();
  for (const std::string& m : kBlackScoresIn3Rounds) move(m);
  // Catches the short time when the result stands in row 22 but row 21 does not yet ask for a key.
  // Without the second condition the stop could just as well arrive during the wait for the next
  // game.
  stop_when(
      "result shown",
      [](const TextScreen& s) { return row_has(s, 22, "BLACK WINS") && !row_has(s, 21, "PRESS"); },
      OutsideStop::kTerminate);
  EXPECT_EQ(run(), 0);
  // The tally is ordered ties, White, Black, so this is one win for Black. The score file must
  // agree with it, which shows that the finished game was counted before the stop took effect.
  EXPECT_EQ(final_state.match.match_score, (std::array<int, 3>{0, 0, 1}));
  EXPECT_EQ(file(kScoreFileName), scores_text(final_state));
  EXPECT_FALSE(file(kSavedGameFileName).has_value());
  EXPECT_EQ(final_state.match.game_no, 1) << "no next game";
}

TEST_F(StopTest, CtrlCOpensTheQuitBoxWhereF1Would) {
  leave_title_screen();
  answer_first_game_questions();
  key_when("Ctrl+C at the move prompt", move_prompt_shown, key::kCtrlC);
  answer("QUIT? ", "\x03");  // inside the box it is an ordinary key: no
  // The move prompt has to be back before this step can run, which shows that the first box was
  // closed by its answer and the program did not quit.
  key_when("Ctrl+C again", move_prompt_shown, key::kCtrlC);
  answer("QUIT? ", "y");
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(file(kSavedGameFileName).has_value());
  EXPECT_EQ(final_state.game.move_no, 1);
}

// Keys typed blind while the terminal is too small reach nothing: the title stays, and a "y"
// cannot answer the quit box that the F1 typed with it opens once the screen is back.
TEST_F(StopTest, KeysTypedWhileTheTerminalIsTooSmallAreThrownAway) {
  // Sizes are rows, then columns. The space would leave the title screen if it were read, so the
  // title still standing in the next two steps shows that it was dropped.
  check("shrink at the title", title_shown, [this](const TextScreen&) {
    platform.set_terminal_size(20, 70);
    platform.push_keys(" ");
  });
  check("grow again", title_shown,
        [this](const TextScreen&) { platform.set_terminal_size(25, 80); });
  leave_title_screen();
  answer_first_game_questions();
  // Here the rows suffice and only the columns are too few. F1 is kept and opens the quit box
  // later, while the "y" and the digits pushed after it must be lost.
  check("shrink at the move prompt", move_prompt_shown, [this](const TextScreen&) {
    platform.set_terminal_size(25, 60);
    platform.push_function_key(1);
    platform.push_keys("y64");
  });
  // Runs while the terminal is still too small, so the flag shows that neither F1 nor "y" has had
  // an effect yet. Growing to 30 x 100 also covers a terminal larger than the 25 x 80 used before.
  check("nothing typed meanwhile", move_prompt_shown, [this](const TextScreen&) {
    EXPECT_FALSE(live_state().turn.quit_requested);
    platform.set_terminal_size(30, 100);
  });
  answer("QUIT? ", "n");
  check("still playing", move_prompt_shown,
        [this](const TextScreen&) { EXPECT_FALSE(live_state().turn.quit_requested); });
  quit_at_move();
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(file(kSavedGameFileName).has_value());
  EXPECT_EQ(final_state.game.move_no, 1);
}

// Behind the too-small notice F1 and Ctrl+C were held silently: Ctrl+C, which the notice
// offers, saves the game under way and quits from there.
TEST_F(StopTest, CtrlCAtTheTooSmallNoticeSavesTheGameAndQuits) {
  leave_title_screen();
  answer_first_game_questions();
  move(
      "6453"
      "55");
  // One row short of the 25 that suffice in the test above. Size and key are set in the same step,
  // so Ctrl+C is already waiting when the notice comes up. No step answers a quit box, because the
  // key quits from the notice directly.
  check("shrink to 80 x 24 at White's move", move_prompt_shown, [this](const TextScreen&) {
    platform.set_terminal_size(24, 80);
    platform.push_key(key::kCtrlC);
  });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(file(kSavedGameFileName).has_value());
  EXPECT_EQ(final_state.game.side_to_move, Side::White);
  EXPECT_EQ(final_state.game.move_no, 2);
  EXPECT_TRUE(file(kScoreFileName).has_value());
  EXPECT_TRUE(file(kSettingsFileName).has_value());
}

TEST_F(StopTest, SecondCopyInTheSameDirectoryLeavesEverythingAlone) {
  platform.fake_files().set_lock_held_elsewhere(true);
  platform.fake_files().put(kScoreFileName, "1 2 3\r\n");
  // Built directly instead of through run(), because already_running() and refusal() are read from
  // the object after it has returned 1.
  Program program(platform);
  EXPECT_EQ(program.run(parse_command_tail(""), nullptr), 1);
  EXPECT_TRUE(program.already_running());
  EXPECT_EQ(program.refusal(),
            "gridpuck: another copy is already running in this directory (/games); leaving it "
            "alone. GRIDPUCK_DIR chooses another directory.");
  EXPECT_TRUE(platform.fake_files().writes().empty());
  // The temporaries in the directory may belong to the running copy, so the clean-up must not
  // happen before the lock is held.
  EXPECT_EQ(platform.fake_files().stale_cleanups(), 0);
  EXPECT_EQ(platform.present_count(), 0) << "nothing shown";
}

TEST_F(StopTest, StaleTemporariesAreRemovedAtStartUp) {
  // A leftover temporary of the score file. The run is stopped at the title, where nothing is
  // written, so its removal can only come from start-up.
  platform.fake_files().put(".gridpuck-GRIDPUCK.SCR-a1b2c3", " 9 ");
  stop_when("title", title_shown, OutsideStop::kTerminate);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(platform.fake_files().stale_cleanups(), 1);
  EXPECT_FALSE(file(".gridpuck-GRIDPUCK.SCR-a1b2c3").has_value());
}

TEST_F(StopTest, FailingWritesKeepTheOldFilesAndThePlayGoesOn) {
  platform.fake_files().put(kScoreFileName, " 4 0 0\r\n");
  // The fault covers every file name, but the score file put before it can still be read: the 4
  // ties show up in the tally below.
  platform.fake_files().set_fault("*", FileFault::kNoSpace);
  leave_title_screen();
  answer_first_game_questions();
  for (const std::string& m : kBlackScoresIn3Rounds) move(m);
  check(
      "next game offered", [](const TextScreen& s) { return row_has(s, 21, "PRESS ANY KEY"); },
      [](const TextScreen& s) {
        // The tally in memory goes on from 4 0 0 to 4 0 1 although the file stays at 4 0 0. The
        // failure goes to the log and not to the screen.
        EXPECT_EQ(row_of(s, 24).substr(0, 43), "MATCHES: TIE:     4  WHITE:   0  BLACK:   1");
        EXPECT_FALSE(screen_has(s, "ERROR"));
      });
  next_game_then_leave();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file(kScoreFileName), " 4 0 0\r\n");
  EXPECT_FALSE(file(kSettingsFileName).has_value());
  EXPECT_TRUE(logged(platform, "could not write GRIDPUCK.SCR"));
  EXPECT_TRUE(logged(platform, "could not write GRIDPUCK.SET"));
}

TEST_F(StopTest, SideHandedToTheComputerDuringMoveEntryIsPlayedByIt) {
  leave_title_screen();
  answer_first_game_questions();
  // F4 is pressed while Black is being asked for its first move. No move is typed for Black, so
  // reaching move 2 means that the computer took over the turn in progress.
  check("Black to the computer", move_prompt_shown,
        [this](const TextScreen&) { platform.push_function_key(4); });
  check(
      "White's turn",
      [](const TextScreen& s) { return row_has(s, 1, "PLAYER: WHITE") && move_prompt_shown(s); },
      [this](const TextScreen& s) {
        EXPECT_EQ(live_state().game.move_no, 2);
        EXPECT_EQ(row_of(s, 24).substr(66, 13), " F4:BLACK=CMP");
        EXPECT_NE(row_of(s, 21).find("->"), std::string::npos) << "Black's move is announced";
      });
  quit_at_move();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(final_state.players.player_type[Side::Black], PlayerType::kComputer);
  // Each number takes three characters and the fields start 14 columns apart: " 1 ", eleven spaces
  // and " 2 " make 17. White stays human (1) and Black is the computer (2).
  EXPECT_EQ(file(kSettingsFileName)->substr(0, 17), " 1             2 ");
}

TEST_F(StopTest, ComputerAgainstComputerAsksOnlyInTheFirstGame) {
  // Both players are the computer. The saved game, one that Black wins at once, keeps the first
  // game down to a single round.
  platform.fake_files().put(kSettingsFileName, " 2  2  .1  1 \r\n 7  4  2 \r\n");
  platform.fake_files().put(kSavedGameFileName, saved_game_black_scores_at_once());
  leave_title_screen();
  answer_resumed_game_questions();
  check(
      "first game won", [](const TextScreen& s) { return row_has(s, 21, "PRESS ANY KEY"); },
      [](const TextScreen& s) {
        EXPECT_NE(row_of(s, 22).find("BLACK WINS GAME NUMBER 1 IN 1 ROUND "), std::string::npos)
            << row_of(s, 22);
      });
  // No key: the wait ends by itself, and the second game starts without a question.
  quit_when("second game under way",
            [](const TextScreen& s) { return row_has(s, 1, "GAME:    2"); });
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(final_state.match.game_no, 2);
  // No question set these for the second game, so board size and level must have been carried over
  // from the first.
  EXPECT_EQ(final_state.setup.board_cols, 5);
  EXPECT_EQ(final_state.turn.level, 1);
  EXPECT_TRUE(file(kSavedGameFileName).has_value()) << "the second game is saved";
  for (const std::string& step : platform.done_steps())
    EXPECT_EQ(step.find("NO. OF BOARD"), std::string::npos);
}

// The trace's pause after each move of the search (debug level 2, set by Ctrl+D twice at the
// quit box) waited for a key that nobody could give: a hang-up, a stop signal and a confirmed
// quit each end it, and the game is saved with the computer still to move.
enum class PauseEnd { kHangUp, kStopSignal, kConfirmedQuit };

class TracePauseTest : public StopTest, public ::testing::WithParamInterface<PauseEnd> {};

TEST_P(TracePauseTest, TracePauseEndsAndTheGameIsSaved) {
  platform.fake_files().put(kSettingsFileName, " 2  1  1  1 \r\n 7  4  2 \r\n");
  leave_title_screen();
  answer("NO. OF BOARD COLS (5,6,7,8)? ", "5");
  answer("ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ", "N");
  answer("OF SCREEN? ", "2");
  answer("HOCKEY MODE [ELSE SOCCER] (Y/N)? ", "Y");
  answer("BLACK: 3 ATTACKERS [ELSE 3 DEFENDERS] (Y/N)? ", "Y");  // White's is the computer's
  answer("BACKWARD SLAPS OK FOR ATTACKERS (Y/N)? ", "N");
  answer("DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", "1");
  // Ctrl+D also closes the box, so F1 has to open it again for the second press. Waiting for the
  // move prompt in between keeps the second F1 from landing in the first box.
  for (int press = 0; press < 2; ++press) {
    key_when("quit box for the debug level", move_prompt_shown, key::kF1);
    answer("QUIT? ", "\x04");
  }
  move(
      "6453"
      "55");
  // rfind with position 0 tests whether the row starts with the text. White's name alone would be
  // true before the trace has printed its first line.
  const auto paused = [](const TextScreen& s) {
    return row_has(s, 1, "PLAYER: WHITE") && row_of(s, 6).rfind("W 1  1/", 0) == 0;  // ply 1
  };
  switch (GetParam()) {
    case PauseEnd::kHangUp:
      stop_when("trace pause", paused, OutsideStop::kHangUp);
      break;
    case PauseEnd::kStopSignal:
      stop_when("trace pause", paused, OutsideStop::kTerminate);
      break;
    case PauseEnd::kConfirmedQuit:
      quit_when("trace pause", paused);
      break;
  }
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(final_state.turn.debug_level, 2);
  ASSERT_TRUE(file(kSavedGameFileName).has_value());
  // Black's one move led to move 2. Still being there with White to move means that the
  // interrupted search played nothing.
  EXPECT_EQ(final_state.game.side_to_move, Side::White) << "the computer's move is not made";
  EXPECT_EQ(final_state.game.move_no, 2);
}

// Indexed by the enumerator's value, so the names must keep the order of PauseEnd: kStopSignal is
// 1 and gives "StopSignal". GoogleTest needs the names to be unique and free of spaces and
// punctuation.
std::string pause_end_name(const ::testing::TestParamInfo<PauseEnd>& info) {
  constexpr const char* kNames[] = {"HangUp", "StopSignal", "ConfirmedQuit"};
  return kNames[static_cast<int>(info.param)];
}

// A new PauseEnd value needs an entry here, a name in pause_end_name and a case in the test's
// switch.
INSTANTIATE_TEST_SUITE_P(Ends, TracePauseTest,
                         ::testing::Values(PauseEnd::kHangUp, PauseEnd::kStopSignal,
                                           PauseEnd::kConfirmedQuit),
                         pause_end_name);

}  // namespace
}  // namespace gp::test
