/*
 * Drives the shell's function keys, cursor keys, clock tick and outside stop signals through the
 * input dispatcher and checks the shared state and the screen they leave. A test queues an event
 * on the scripted platform, then calls dispatch, which runs the matching handler before it
 * returns. Much depends on whether the game clock runs: during a game a confirmed quit is only
 * marked in the turn state, otherwise it leaves by throwing ShutdownRequest. Hang-ups, a thinking
 * computer and a disabled F1 alter that rule, and each has its own test.
 */
#include "shell/function_keys.h"

#include <gtest/gtest.h>

#include "screen/mouse.h"
#include "screen/screen_layer.h"
#include "shell/status_lines.h"
#include "shell_fixture.h"

namespace gp::test {
namespace {

class FunctionKeysTest : public ShellTest {
 protected:
  // Members are built before this body runs, so keys already exists here. Events are enabled only
  // after the handlers are installed. The state describes a game in progress with Black to move;
  // tests that need no game clear clock_running themselves.
  FunctionKeysTest() {
    keys.watch_outside_stop();
    keys.install_handlers();
    keys.set_match_started();
    events.enable_all();
    state.turn.level = 5;
    state.run.clock_running = true;
    state.game.side_to_move = Side::Black;
  }

  void press(int function_key) {
    platform.push_function_key(function_key);
    input.dispatch();
  }
  void press_extended(int scan_code) {
    platform.push_key(Key::extended(scan_code));
    input.dispatch();
  }
  // Opens the quit box with F1 and answers it with the key.
  void answer_quit_box(Key key) {
    // The answer falls due half a second after F1, so it arrives with the box already open. One
    // dispatch covers both keys, because the F1 handler waits for the answer before it returns.
    platform.push_function_key(1);
    platform.push_key_at(platform.now() + 0.5, key);
    input.dispatch();
  }

  int viewer_calls = 0;
  // Takes the place of the instructions viewer. Its checks run while the F5 handler is still
  // active, the only moment when F5 is disabled and the mouse hidden; afterwards both are back.
  FunctionKeys keys{console, [this](Console& c, bool& ready) {
                      ++viewer_calls;
                      ready = true;
                      EXPECT_FALSE(c.input().events().key_enabled(key::kF5));
                      EXPECT_FALSE(c.input().mouse().mouse_shown);
                    }};
};

TEST_F(FunctionKeysTest, LevelStaysWithinOneToNine) {
  state.turn.level = 9;
  press(8);
  EXPECT_EQ(state.turn.level, 9);
  EXPECT_EQ(text_at(25, 46, 15), "F7/F8=LEVEL (9)");
  state.turn.level = 1;
  press(7);
  EXPECT_EQ(state.turn.level, 1);
  EXPECT_EQ(text_at(25, 46, 15), "F7/F8=LEVEL (1)");
  press(8);
  EXPECT_EQ(state.turn.level, 2);
}

TEST_F(FunctionKeysTest, PauseStopsAtItsLimits) {
  // More presses than the range needs, so the surplus ones must leave the value at the limit. The
  // float comparison tolerates the rounding that repeated small steps build up.
  for (int i = 0; i < 120; ++i) press_extended(scan::kUp);
  EXPECT_FLOAT_EQ(state.players.pause_secs, 9.9f);
  EXPECT_EQ(text_at(23, 77, 3), "9.9");
  for (int i = 0; i < 120; ++i) press_extended(scan::kDown);
  EXPECT_FLOAT_EQ(state.players.pause_secs, 0.1f);
  EXPECT_EQ(text_at(23, 77, 3), "0.1");
}

TEST_F(FunctionKeysTest, SideColoursCycleAndNeverMeet) {
  state.display.white_side_colour = 6;
  state.display.black_side_colour = 7;
  press(6);
  EXPECT_EQ(state.display.white_side_colour, 2) << "7 is Black's, 8 wraps to 2";
  EXPECT_NE(state.display.tie_colour, 2) << "the tie colour moves off a side colour";
  for (int i = 0; i < 30; ++i) {
    // Every third press is F9 and the others F6, so the colours meet in varied combinations; the
    // rules are checked after each press, not just at the end.
    press(i % 3 == 0 ? 9 : 6);
    EXPECT_NE(state.display.white_side_colour, state.display.black_side_colour);
    EXPECT_GE(state.display.white_side_colour, 2);
    EXPECT_LE(state.display.white_side_colour, 7);
    EXPECT_NE(state.display.tie_colour, state.display.white_side_colour);
    EXPECT_NE(state.display.tie_colour, state.display.black_side_colour);
    EXPECT_GE(state.display.tie_colour, 2);
    EXPECT_LE(state.display.tie_colour, 7);
  }
  EXPECT_EQ(fg_at(24, 48), state.display.white_side_colour) << "the colour key is repainted";
  EXPECT_EQ(fg_at(24, 55), state.display.white_side_colour) << "and the player keys";
  // No colour or player key may be left disabled once its handler has returned.
  for (const Key e : {key::kF3, key::kF4, key::kF6, key::kF9}) EXPECT_TRUE(events.key_enabled(e));
}

TEST_F(FunctionKeysTest, BorderColourWrapsAfterSeven) {
  state.display.border_colour = 7;
  press(10);
  EXPECT_EQ(state.display.border_colour, 0);
  EXPECT_EQ(screen.border(), 0);
  press(10);
  EXPECT_EQ(screen.border(), 1);
}

TEST_F(FunctionKeysTest, ColourKeysChangeNothingOnAMonochromeDisplay) {
  set_display(false);
  // Copied after the display is switched, so the repainting done by the switch does not count as a
  // change.
  const TextScreen before = screen;
  for (int key : {6, 9, 10}) press(key);
  EXPECT_EQ(state.display.white_side_colour, 7);
  EXPECT_EQ(state.display.black_side_colour, 7);
  EXPECT_EQ(state.display.border_colour, 0);
  EXPECT_EQ(screen.border(), before.border());
  EXPECT_EQ(screen_dump(screen), screen_dump(before));
}

TEST_F(FunctionKeysTest, HandlersKeepTheCursorAndColourOfTheInterruptedActivity) {
  screen.locate(12, 40);
  screen.color(14, 3);
  // F2, F3 and F4 are pressed once each, hence sound off and both sides played by the computer
  // below.
  for (int key : {2, 3, 4, 8, 7, 6, 9, 10}) press(key);
  press_extended(scan::kUp);
  press_extended(scan::kLeft);
  // One and a half seconds hold just one full second, so the game time becomes 1.
  platform.advance(1.5);  // a clock tick
  input.dispatch();
  EXPECT_EQ(state.game.game_seconds, 1);
  EXPECT_EQ(screen.cursor_row(), 12);
  EXPECT_EQ(screen.cursor_col(), 40);
  EXPECT_EQ(screen.foreground(), 14);
  EXPECT_EQ(screen.background(), 3);
  // An entry left here would mean that a handler saved the cursor without restoring it.
  EXPECT_TRUE(canvas.saved_cursor_states().empty());
  EXPECT_FALSE(state.display.sound_on);
  EXPECT_EQ(state.players.player_type[Side::White], PlayerType::kComputer);
  EXPECT_EQ(text_at(24, 55, 25), "F3:WHITE=CMP F4:BLACK=CMP");
  EXPECT_EQ(text_at(25, 9, 8), "F2=SOUND");
}

TEST_F(FunctionKeysTest, ClockTickCountsTheSideToMove) {
  state.match.move_seconds = {0, 0};
  for (int i = 0; i < 3; ++i) {
    platform.advance(1.0);
    input.dispatch();
  }
  EXPECT_EQ(state.game.game_seconds, 3);
  EXPECT_EQ(state.game.side_seconds[Side::Black], 3);
  EXPECT_EQ(state.game.side_seconds[Side::White], 0);
  EXPECT_EQ(text_at(23, 1, 24), "CURRENT MOVE:      3 SEC");
  EXPECT_EQ(text_at(25, 63, 8), "00:00:03");
  state.run.clock_running = false;
  platform.advance(1.0);
  input.dispatch();
  EXPECT_EQ(state.game.game_seconds, 3) << "no game, no counting";
  // The time of day goes on without a game: four seconds have passed in all, though only three
  // were counted for the game.
  EXPECT_EQ(text_at(25, 72, 8), "12:00:04");
}

TEST_F(FunctionKeysTest, QuitBoxRestoresWhatItCoveredAndTheCursor) {
  screen.color(11, 5);
  // The text fills columns 30 to 59 of five rows, reaching beyond the box's line at row 12,
  // columns 35 to 45, on both sides.
  for (int row = 10; row <= 14; ++row) {
    screen.locate(row, 30);
    screen.print("covered text that must survive");
  }
  screen.locate(21, 40);
  // Differs from the colours of the covered text, so restoring the cells cannot pass for restoring
  // the current colour.
  screen.color(15, 1);
  const TextScreen before = screen;
  answer_quit_box(Key('n'));
  EXPECT_FALSE(state.turn.quit_requested);
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(screen.cell(row, col), before.cell(row, col)) << row << "," << col;
  EXPECT_EQ(screen.cursor_row(), 21);
  EXPECT_EQ(screen.cursor_col(), 40);
  EXPECT_EQ(screen.foreground(), 15);
  EXPECT_TRUE(events.key_enabled(key::kF1));
}

TEST_F(FunctionKeysTest, QuitConfirmedDuringAGameOnlyMarksTheRequest) {
  for (Key key : {Key('y'), Key('Q'), key::kEsc}) {
    // Cleared each round, or the first key's request would satisfy the check for the later ones.
    state.turn.quit_requested = false;
    answer_quit_box(key);
    EXPECT_TRUE(state.turn.quit_requested) << key;
    EXPECT_EQ(text_at(1, 77, 4), "QUIT");
    // 31 is 15, bright white, plus 16 for blinking.
    EXPECT_EQ(fg_at(1, 77), 31) << "bright white, blinking";
  }
}

TEST_F(FunctionKeysTest, CtrlDAtTheQuitBoxCyclesTheDebugLevelAndAnswersNo) {
  // The level goes from 0 to 1, then 2, then back to 0. '\x04' is the code that Ctrl-D sends.
  for (int expected : {1, 2, 0}) {
    answer_quit_box(Key('\x04'));
    EXPECT_EQ(state.turn.debug_level, expected);
    EXPECT_FALSE(state.turn.quit_requested);
  }
}

TEST_F(FunctionKeysTest, QuitBoxShowsItsQuestionWithTheCursorOnTheSecondBlank) {
  state.display.sound_on = false;
  platform.push_function_key(1);
  // The late answer leaves time for a clock tick while the box is open.
  platform.push_key_at(platform.now() + 2.5, Key('n'));
  bool seen = false;
  // The clock keeps ticking while the box waits; look at the box from inside the wait.
  events.set_clock_handler([&] {
    // Only the first tick looks at the box; later ones return at once.
    if (seen) return;
    seen = true;
    EXPECT_EQ(text_at(12, 35, 11), "::QUIT?  ::");
    // The border cell holds character 177, which text_at gives as ':' in the line above.
    EXPECT_EQ(screen.cell(12, 35).ch, 177);
    // The line starts at column 35, so QUIT? takes 37 to 41 and the two blanks are 42 and 43.
    EXPECT_EQ(screen.cursor_col(), 43);
    EXPECT_EQ(fg_at(12, 37), 31);
    EXPECT_EQ(bg_at(12, 37), 4);
    EXPECT_TRUE(screen.cell(12, 37).attr & 0x80) << "blinking";
    EXPECT_FALSE(events.key_enabled(key::kF1));
  });
  events.enable_clock();
  platform.set_idle_step(0.6);
  input.dispatch();
  // Without this the test would pass even if the handler, and every check in it, had never run.
  EXPECT_TRUE(seen);
}

TEST_F(FunctionKeysTest, QuitConfirmedOutsideAGameLeavesAtOnce) {
  state.run.clock_running = false;
  // With no game there is no next turn to act on the mark, so the exception comes out through
  // dispatch; the request is marked all the same.
  EXPECT_THROW(answer_quit_box(Key('y')), ShutdownRequest);
  EXPECT_TRUE(state.turn.quit_requested);
}

TEST_F(FunctionKeysTest, StopFromOutsideIsAConfirmedQuit) {
  platform.set_outside_stop(OutsideStop::kTerminate);
  input.dispatch();  // in a game: marked, acted on at the next turn
  EXPECT_TRUE(state.turn.quit_requested);
  EXPECT_FALSE(state.display.hung_up);
  EXPECT_EQ(text_at(1, 77, 4), "QUIT");
}

TEST_F(FunctionKeysTest, StopFromOutsideWithoutAGameLeavesAtOnce) {
  state.run.clock_running = false;
  platform.set_outside_stop(OutsideStop::kTerminate);
  EXPECT_THROW(input.dispatch(), ShutdownRequest);
}

TEST_F(FunctionKeysTest, HangUpDuringAGameLeavesAtOnceBecauseNobodyCanAnswer) {
  // The game clock runs here, so a terminate signal would only be marked; a hang-up throws in the
  // same state.
  platform.set_outside_stop(OutsideStop::kHangUp);
  EXPECT_THROW(input.dispatch(), ShutdownRequest);
  EXPECT_TRUE(state.display.hung_up);
}

TEST_F(FunctionKeysTest, HangUpWhileTheComputerThinksIsLeftToTheSearchsQuitPoll) {
  // This flag alone turns the previous test's exception into two marks, leaving the search to end
  // by itself.
  keys.set_computer_thinking(true);
  platform.set_outside_stop(OutsideStop::kHangUp);
  EXPECT_NO_THROW(input.dispatch());
  EXPECT_TRUE(state.turn.quit_requested);
  EXPECT_TRUE(state.display.hung_up);
}

TEST_F(FunctionKeysTest, StopWhileF1IsDisabledWaitsForThePendingQuitCheck) {
  state.run.clock_running = false;
  // With no game the stop would throw from dispatch; while F1 is disabled it is only marked, so
  // the work in hand can finish.
  events.disable_key(key::kF1);  // the end of a game, before its saved game is deleted
  platform.set_outside_stop(OutsideStop::kTerminate);
  EXPECT_NO_THROW(input.dispatch());
  EXPECT_TRUE(state.turn.quit_requested);
  // F1 is enabled first, then the explicit check acts on the mark left by the earlier dispatch.
  events.enable_key(key::kF1);
  EXPECT_THROW(keys.act_on_pending_quit(), ShutdownRequest);
}

TEST_F(FunctionKeysTest, StopWhileTheQuitBoxWaitsAnswersIt) {
  // No key is scripted: the box would wait for ever, but a signal arrives while it is open.
  events.set_clock_handler([this] { platform.set_outside_stop(OutsideStop::kTerminate); });
  platform.set_idle_step(0.6);
  platform.push_function_key(1);
  input.dispatch();
  EXPECT_TRUE(state.turn.quit_requested);
  EXPECT_EQ(text_at(1, 77, 4), "QUIT");
  EXPECT_NE(screen.cell(12, 37).ch, 177) << "the box is closed";
  EXPECT_TRUE(events.key_enabled(key::kF1));
}

TEST_F(FunctionKeysTest, InstructionsKeyRunsTheViewerWithTheMouseHidden) {
  // The mouse has to be showing beforehand, otherwise neither hiding it for the viewer nor showing
  // it again would prove anything.
  mouse_init(input, state.display);
  mouse_show(input);
  screen.locate(5, 6);
  press(5);
  EXPECT_EQ(viewer_calls, 1);
  EXPECT_TRUE(state.run.viewer_ready);
  EXPECT_TRUE(input.mouse().mouse_shown) << "shown again afterwards";
  EXPECT_TRUE(events.key_enabled(key::kF5));
  EXPECT_EQ(screen.cursor_row(), 5);
  EXPECT_EQ(screen.cursor_col(), 6);
}

}  // namespace
}  // namespace gp::test
