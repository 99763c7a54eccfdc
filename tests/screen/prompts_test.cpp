/*
 * Scripted keys and clicks, each due at a moment of the fake platform's clock, are fed to the
 * questions and pauses of the screen code. A test queues its input first and then makes the
 * blocking call, which uses up that input while the clock runs on. Afterwards it checks the
 * returned answer, the characters and colours left on the screen, the tones sounded, and how much
 * time went by. Since the clock never restarts within a test, later input is timed from
 * platform.now() and not from zero.
 */
#include "screen/prompts.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "screen/screen_layer.h"
#include "screen_fixture.h"

namespace gp::test {
namespace {

class PromptsTest : public ScreenTest {
 protected:
  // The click tests need a mouse that has been started; starting it leaves the cursor hidden,
  // which the pause test further down relies on.
  void SetUp() override { start_mouse(); }
  // Prints a yes/no prompt ending at the given answer column on row 4.
  void print_prompt_ending_at(int answer_col) {
    // The prompt has 12 characters, so an answer column of 41 starts it at 29 and puts Y at 29 + 6
    // = 35. The cursor is left on the answer column, where read_yes_no echoes.
    const std::string prompt = "SURE (Y/N)? ";
    screen.locate(4, answer_col - static_cast<int>(prompt.size()));
    screen.print(prompt);
  }
};

// Keys typed before a question are thrown away, so scripted answers come a moment later.
constexpr double kLater = 0.05;
// Dialogs with a beep discard what was typed while it sounded; answers come after it.
constexpr double kAfterBeep = 0.5;

// The early 'y' would give the wrong answer if it were not discarded, and Enter, 'x', '7' and F1
// must all be passed over before 'n' counts. The echo is in the bright form of Black's colour, 4 +
// 8 = 12.
TEST_F(PromptsTest, ReadYesNoTakesLowerCaseAndIgnoresOtherKeys) {
  state.game.side_to_move = Side::Black;
  state.display.black_side_colour = 4;
  print_prompt_ending_at(41);
  platform.push_key(Key('y'));  // before the question: discarded
  for (char key : {'\r', 'x', '7'}) platform.push_key_at(kLater, Key(key));
  platform.push_key_at(kLater, key::kF1);
  platform.push_key_at(kLater, Key('n'));
  EXPECT_EQ(read_yes_no(canvas, input, state.game.side_to_move), 'N');
  EXPECT_EQ(text_at(4, 41, 3), "NO ");
  EXPECT_EQ(screen.cell(4, 41).attr, make_attr(12, 1));
  EXPECT_EQ(platform.keys_waiting(), 0u);
}

// The whole word is echoed only if it fits up to column 80, otherwise just its first letter. YES
// at 78 ends exactly at 80; at 79 it would need column 81, so Y alone appears, while NO still fits
// there.
TEST_F(PromptsTest, ReadYesNoShortensTheEchoAtTheRightEdge) {
  struct Case {
    int col;
    const char* key;
    const char* echo;
  };
  const Case cases[] = {
      {78, "y", "YES"}, {79, "y", "Y"}, {79, "n", "NO"}, {80, "n", "N"}, {80, "y", "Y"}};
  for (const Case& c : cases) {
    screen.locate(10, 1);
    screen.print(std::string(80, '.'));
    screen.locate(10, c.col);
    // The clock has moved on since the last case, so the key is timed from now; a fixed early time
    // could fall before the question and be thrown away.
    platform.push_key_at(platform.now() + kLater, Key(c.key[0]));
    read_yes_no(canvas, input, state.game.side_to_move);
    const std::string echo = c.echo;
    EXPECT_EQ(text_at(10, c.col, static_cast<int>(echo.size())), echo) << c.col << c.key;
    // Only the case of Y at column 79 has a cell left to look at: column 80 must keep its dot,
    // which shows that the short echo wipes nothing after it.
    if (c.col + echo.size() <= 80) {
      EXPECT_EQ(text_at(10, c.col + echo.size(), 1), ".");
    }
    EXPECT_EQ(text_at(11, 1, 1), " ") << "nothing wraps onto the next row";
  }
}

TEST_F(PromptsTest, ClickOnYAnswersAndClickOnSlashDoesNothing) {
  print_prompt_ending_at(41);  // "(Y/N)? ": Y at 35, / at 36, N at 37
  platform.push_click_at(kLater, 4, 36);
  platform.push_click_at(kLater, 5, 35);  // right column, wrong row
  platform.push_click_at(kLater, 4, 35);
  EXPECT_EQ(read_yes_no(canvas, input, state.game.side_to_move), 'Y');
  // The clicks on the slash and on the wrong row are used up, not left over for the next question,
  // and the mouse cursor is hidden again once an answer is in.
  EXPECT_EQ(platform.clicks_waiting(), 0u);
  EXPECT_FALSE(platform.mouse_shown());

  print_prompt_ending_at(41);
  platform.push_click_at(platform.now() + kLater, 4, 37);
  EXPECT_EQ(read_yes_no(canvas, input, state.game.side_to_move), 'N');
}

TEST_F(PromptsTest, AskYesNoAtShowsTheAnswerThenRemovesTheQuestion) {
  screen.color(11, 1);
  platform.push_key_at(kLater, Key('y'));
  EXPECT_EQ(
      ask_yes_no_at(canvas, input, state.game.side_to_move, 3, 10, "ALLOW DRAW OFFERS (Y/N)? "),
      'Y');
  // 71 blanks reach from column 10 to column 80, so the question and its echoed answer are both
  // gone.
  EXPECT_EQ(text_at(3, 10, 71), std::string(71, ' '));
  EXPECT_EQ(platform.tone_frequencies(), (std::vector<double>{332, 0}));
  EXPECT_GE(platform.now(), 0.25) << "the answer stays a quarter second";
}

// The range is checked as well as the character: 4 lies below 5..8, 9 above it, and 0 and 'a' are
// no choices either, so the 6 is the first key to count. The prompt fills columns 1 to 29 and the
// digit is echoed at 30 in its own colour, after which the normal colour 7 is back.
TEST_F(PromptsTest, AskDigitTakesOnlyDigitsInRangeByKey) {
  for (char key : {'4', '9', '0', 'a'}) platform.push_key_at(kLater, Key(key));
  platform.push_key_at(kLater, Key('6'));
  const std::string prompt = "NO. OF BOARD COLS (" + number_list_text(5, 8) + ")? ";
  EXPECT_EQ(ask_digit(canvas, input, prompt, 2, 5, 8), 6);
  EXPECT_EQ(text_at(2, 1, 30), "NO. OF BOARD COLS (5,6,7,8)? 6");
  EXPECT_EQ(screen.cell(2, 30).attr, make_attr(14, 1));
  EXPECT_EQ(screen.cell(2, 1).attr, make_attr(11, 1));
  EXPECT_EQ(screen.foreground(), 7);
}

TEST_F(PromptsTest, AskDigitTakesAClickOnADigitOfTheList) {
  // The list "5,6,7,8" starts at column 20: 5 at 20, 6 at 22.
  platform.push_click_at(kLater, 2, 19);  // the "(": ignored
  platform.push_click_at(kLater, 2, 22);
  EXPECT_EQ(ask_digit(canvas, input, "NO. OF BOARD COLS (5,6,7,8)? ", 2, 5, 8), 6);
}

TEST_F(PromptsTest, AskDigitIgnoresDigitsOfThePromptOutsideTheRange) {
  platform.push_click_at(kLater, 2, 12);  // the 3 in "LEVEL 3 OR 4": out of range 4..4
  platform.push_click_at(kLater, 2, 17);
  EXPECT_EQ(ask_digit(canvas, input, "PICK LEVEL 3 OR 4? ", 2, 4, 4), 4);
}

TEST(NumberListText, Cases) {
  EXPECT_EQ(number_list_text(5, 8), "5,6,7,8");
  EXPECT_EQ(number_list_text(1, 9), "1,2,3,4,5,6,7,8,9");
  EXPECT_EQ(number_list_text(3, 3), "3");
}

TEST_F(PromptsTest, PauseEndsAfterItsTimeWithoutInput) {
  pause_or_key(canvas, input, 0.5f);
  EXPECT_GE(platform.now(), 0.5);
  EXPECT_LT(platform.now(), 0.6);
}

TEST_F(PromptsTest, PauseEndsAtOnceOnAKey) {
  platform.push_key_at(0.1, Key('k'));
  pause_or_key(canvas, input, 5.0f);
  EXPECT_LT(platform.now(), 0.2);
  EXPECT_EQ(platform.keys_waiting(), 0u);
}

// The same click is tried twice. With the cursor hidden the pause runs its full second; after
// mouse_show it ends about a tenth of a second in, measured from a fresh start time because the
// first pause has used up a second.
TEST_F(PromptsTest, PauseEndsOnAClickOnlyWhileTheMouseCursorIsShown) {
  platform.push_click_at(0.1, 12, 40);
  pause_or_key(canvas, input, 1.0f);
  EXPECT_GE(platform.now(), 1.0) << "hidden cursor: the click does not count";

  mouse_show(input);
  const double start = platform.now();
  platform.push_click_at(start + 0.1, 12, 40);
  pause_or_key(canvas, input, 1.0f);
  EXPECT_LT(platform.now() - start, 0.2);
}

// The pause starts 0.3 seconds before midnight. The time of day falls back to 0 there, so an end
// time worked out as 86399.7 + 5 would never come; the pause must stop at the change of day
// instead.
TEST_F(PromptsTest, PauseOverMidnightEndsAtMidnight) {
  platform.set_time_of_day(24 * 3600.0 - 0.3);
  pause_or_key(canvas, input, 5.0f);
  EXPECT_LT(platform.now(), 0.5);
}

// The pause time is counted from the end of the tune: 0.5 seconds of music and then 0.1 of pause
// make 0.6.
TEST_F(PromptsTest, PauseWaitsForTheTuneQueueFirst) {
  input.speaker().play("MBT120L4C");  // a quarter note at 120: half a second
  pause_or_key(canvas, input, 0.1f);
  EXPECT_GE(platform.now(), 0.6);
}

TEST_F(PromptsTest, WaitAnyKeyDiscardsEarlierKeysAndIgnoresTheMouse) {
  platform.push_key(Key('a'));
  platform.push_click_at(0.1, 3, 3);
  platform.push_key_at(0.3, Key('b'));
  wait_any_key(input);
  EXPECT_GE(platform.now(), 0.3);
  EXPECT_EQ(platform.keys_waiting(), 0u);
}

// Once a quit is under way nobody may be there to answer: a question is denied and every wait
// gives way at once, so the program gets to saving the game. Each of these waited for good
// after a hang-up, or for its whole time.
TEST_F(PromptsTest, EveryWaitEndsAtOnceWhileAQuitIsUnderWay) {
  // Either flag alone must be enough, so each pass sets one and clears the other.
  for (bool hang_up : {false, true}) {
    SCOPED_TRACE(hang_up ? "hang-up" : "quit confirmed or asked for by a signal");
    state.turn.quit_requested = !hang_up;
    state.display.hung_up = hang_up;
    const double start = platform.now();
    EXPECT_EQ(read_yes_no(canvas, input, state.game.side_to_move), 'N');
    wait_any_key(input);
    pause_or_key(canvas, input, 600);
    input.speaker().play("MBT32L1CCCC");  // eight seconds
    input.speaker().wait_tunes();
    // The limit covers all the waits of this pass together, the 600-second pause and the queued
    // tune among them.
    EXPECT_LT(platform.now() - start, 0.5);
  }
}

// The last argument picks the question, 1 to resign and 2 to abort. A no to the second question
// leaves the game as it was, and each question sounds its own 900 tone. Two yeses give the game to
// the other side without asking the turn to stop, which only the abort does.
TEST_F(PromptsTest, ResignNeedsTwoYeses) {
  state.game.side_to_move = Side::White;
  platform.push_key_at(kAfterBeep, Key('y'));
  // The second question beeps as well, so its answer comes another half second later; sent
  // together with the first, it would be discarded.
  platform.push_key_at(2 * kAfterBeep, Key('n'));
  confirm_resign_or_abort(canvas, input, console.game(), console.turn(), 1);
  EXPECT_FALSE(state.game.game_over);
  EXPECT_EQ(text_at(4, 29, 20), "ARE YOU SURE (Y/N)? ");
  EXPECT_EQ(platform.tone_frequencies(), (std::vector<double>{900, 0, 900, 0}));

  platform.push_key_at(platform.now() + kAfterBeep, Key('Y'));
  platform.push_key_at(platform.now() + 2 * kAfterBeep, Key('Y'));
  confirm_resign_or_abort(canvas, input, console.game(), console.turn(), 1);
  EXPECT_TRUE(state.game.game_over);
  EXPECT_EQ(state.game.winner, Side::Black);
  EXPECT_FALSE(state.turn.stop_requested());
}

TEST_F(PromptsTest, AbortWithTwoYesesEndsWithoutAWinner) {
  state.game.side_to_move = Side::Black;
  platform.push_key_at(kAfterBeep, Key('n'));
  confirm_resign_or_abort(canvas, input, console.game(), console.turn(), 2);
  EXPECT_FALSE(state.game.game_over);
  // A no to the first question ends the dialog: its text and answer still stand on the line, not
  // replaced by ARE YOU SURE.
  EXPECT_EQ(text_at(21, 29, 21), "ABORT GAME (Y/N)? NO ");

  platform.push_key_at(platform.now() + kAfterBeep, Key('y'));
  platform.push_key_at(platform.now() + 2 * kAfterBeep, Key('y'));
  confirm_resign_or_abort(canvas, input, console.game(), console.turn(), 2);
  EXPECT_TRUE(state.game.game_over);
  EXPECT_TRUE(state.turn.stop_requested());
  EXPECT_EQ(state.game.winner, std::nullopt);
}

// This question can come in the middle of typing a move, so the whole row must return cell by
// cell, colours and blink included. The prompt starts at column 29 and the typed "3," follows at
// 40, so the cursor has to be back at 42 for the next digit.
TEST_F(PromptsTest, AbortGameQuestionPutsTheLineBackExactly) {
  state.game.side_to_move = Side::White;
  show_side_message(canvas, Side::White, "YOUR MOVE? ", 1);
  screen.color(15 + 16, 1);
  screen.print("3,");
  // Index 0 is unused, so that the index is the screen column.
  std::array<Cell, 81> before{};
  for (int c = 1; c <= 80; ++c) before[c] = screen.cell(4, c);
  const int cursor_col = screen.cursor_col();

  platform.push_key_at(kAfterBeep, Key('n'));
  EXPECT_EQ(ask_abort_game(canvas, input, state.game.side_to_move), 'N');
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(screen.cell(4, c), before[c]) << c;
  EXPECT_EQ(screen.cursor_row(), 4);
  EXPECT_EQ(screen.cursor_col(), cursor_col) << "move entry types on where it was";
  EXPECT_EQ(platform.tone_frequencies(), (std::vector<double>{1600, 0}));
}

TEST_F(PromptsTest, OfferDrawSetsTheFlag) {
  state.game.side_to_move = Side::Black;
  platform.push_key_at(kAfterBeep, Key('y'));
  ask_offer_draw(canvas, input, console.game());
  EXPECT_TRUE(state.game.offer_draw_now);
  EXPECT_EQ(text_at(21, 29, 23), "OFFER A DRAW (Y/N)? YES");

  // The flag is true from the first offer, so this shows that a no clears it and does not merely
  // leave it alone.
  platform.push_key_at(platform.now() + kAfterBeep, Key('n'));
  ask_offer_draw(canvas, input, console.game());
  EXPECT_FALSE(state.game.offer_draw_now);
}

// A function key pressed while a question waits runs its handler and is no answer.
TEST_F(PromptsTest, FunctionKeysKeepWorkingDuringAQuestion) {
  int sound_toggles = 0;
  events.set_handler(key::kF2, [&] {
    ++sound_toggles;
    // The handler runs while read_yes_no is waiting and moves the cursor to row 25. Without the
    // save and restore around it the answer would be echoed there and not at row 4, column 41.
    save_cursor_state(canvas);
    screen.locate(25, 9);
    screen.print("F2=SOUND");
    restore_cursor_state(canvas);
  });
  events.enable_key(key::kF2);
  print_prompt_ending_at(41);
  platform.push_key_at(kLater, key::function(2));
  platform.push_key_at(kLater, Key('y'));
  EXPECT_EQ(read_yes_no(canvas, input, state.game.side_to_move), 'Y');
  EXPECT_EQ(sound_toggles, 1);
  EXPECT_EQ(text_at(4, 41, 3), "YES");
}

}  // namespace
}  // namespace gp::test
