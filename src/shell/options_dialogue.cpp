/*
 * Puts the questions that come before a game and stores the answers in GameSetup and TurnState.
 * The board size is asked for only when settle_board_size_unasked returns false. ask_game_options
 * settles the mode first, because the line-ups and the wording of its last question depend on it.
 * ask_level repeats read_level_answer until that returns a key, which is then known to be a level
 * in range.
 */
#include "shell/options_dialogue.h"

#include <string>

#include "screen/mouse.h"
#include "screen/prompts.h"
#include "screen/screen_layer.h"

namespace gp {

namespace {

void bright_on_background(Canvas& canvas, int colour) {
  canvas.screen().color(colour + canvas.palette().bright, canvas.display().back_colour);
}

// The line-up of one hockey side: "Y" is three attackers and two defenders, "N" the reverse.
void ask_line_up(const GameQuestions& q, GameSetup& setup, Side side) {
  bool three_attackers = false;
  if (q.players.played_by_computer(side)) {
    three_attackers = q.random.next() < 0.5;
  } else {
    bright_on_background(q.canvas, q.canvas.palette().cyan);
    const std::string name = side == Side::White ? "WHITE" : "BLACK";
    three_attackers = ask_yes_no_at(q.canvas, q.input, q.echo_side, 4, 1,
                                    name + ": 3 ATTACKERS [ELSE 3 DEFENDERS] (Y/N)? ") == 'Y';
  }
  // Either answer gives the side five pieces: 3 + 2 for "Y", 2 + 3 for "N".
  setup.attacker_count[side] = three_attackers ? 3 : 2;
  setup.defender_count[side] = three_attackers ? 2 : 3;
}

// One pass of the level question: the answer typed or clicked, none when it was not a level.
Key read_level_answer(Canvas& canvas, Input& input, int max_level) {
  TextScreen& screen = canvas.screen();
  clear_row(canvas, 2);
  input.speaker().beep(432, 0.5);
  screen.color(canvas.palette().yellow, canvas.display().back_colour);
  screen.locate(2, 1);
  screen.print("DIFFICULTY LEVEL (" + number_list_text(1, max_level) + ")? ");
  // The cursor now stands just after the question. The column tells pick_prompt_char where the
  // prompt ends, and both values bring the cursor back for the echo.
  const int answer_row = screen.cursor_row();
  const int answer_col = screen.cursor_col();
  narrate_question(canvas);
  input.speaker().wait_tunes();
  // Keys typed before or during the beep are dropped, so that they cannot answer a question not
  // yet read.
  input.discard_keys();

  Key answer;
  while (answer.empty()) {
    answer = input.poll_key().upper_case();
    mouse_show(input);
    mouse_poll(canvas, input);
    if (input.mouse().mouse_buttons != 0) {
      mouse_wait_release(canvas, input);
      pick_prompt_char(canvas, input, answer, 2, answer_col, 1, max_level);
    }
    // Idles only while there is no answer, so a key or a picked digit ends the loop without a
    // further wait.
    if (answer.empty()) input.idle();
  }
  mouse_hide(input);
  // ask_level prints the digit wherever the cursor is left, so it must return to the end of the
  // question.
  screen.locate(answer_row, answer_col);
  if (!answer.is_digit_between(1, max_level)) return key::kNone;
  return answer;
}

}  // namespace

bool settle_board_size_unasked(GameSetup& setup, Random& random, bool both_sides_computer) {
  if (!both_sides_computer) {
    setup.board_rows = 8;
    return false;
  }
  // No usable size yet in this run: pick one; 5 columns are left to human players.
  const bool size_unset =
      setup.board_rows < 1 || setup.board_rows > 8 || setup.board_cols < 1 || setup.board_cols > 8;
  if (size_unset) {
    setup.board_rows = 8;
    // The draw is 1 to 3, so the columns come to 6, 7 or 8: a draw of 1 gives 1 + 5 = 6.
    setup.board_cols = random.random_int(3) + 5;
  }
  return true;
}

void choose_board_size(const GameQuestions& q, GameSetup& setup) {
  // The call also sets board_rows to 8 when it returns false, so only the columns remain to be
  // asked.
  if (!settle_board_size_unasked(setup, q.random, q.players.both_computer())) {
    setup.board_cols = ask_digit(q.canvas, q.input,
                                 "NO. OF BOARD COLS (" + number_list_text(5, 8) + ")? ", 6, 5, 8);
  }
  pause_or_key(q.canvas, q.input, 0.5f);
  clear_row(q.canvas, 5);
  clear_row(q.canvas, 6);
}

void ask_game_options(const GameQuestions& q, GameSetup& setup) {
  const Palette& p = q.canvas.palette();
  bright_on_background(q.canvas, p.green);
  setup.game_mode = ask_yes_no_at(q.canvas, q.input, q.echo_side, 3, 1,
                                  "HOCKEY MODE [ELSE SOCCER] (Y/N)? ") == 'Y'
                        ? GameMode::kHockey
                        : GameMode::kSoccer;
  // Soccer keeps these three and three; in hockey ask_line_up overwrites both counts for each
  // side.
  for (Side side : {Side::White, Side::Black}) {
    setup.attacker_count[side] = 3;
    setup.defender_count[side] = 3;
  }
  if (setup.game_mode == GameMode::kHockey) {
    for (Side side : {Side::White, Side::Black}) ask_line_up(q, setup, side);
  }
  bright_on_background(q.canvas, p.red);
  const std::string word = setup.game_mode == GameMode::kHockey ? "SLAP" : "KICK";
  setup.backward_shots_ok = ask_yes_no_at(q.canvas, q.input, q.echo_side, 5, 1,
                                          "BACKWARD " + word + "S OK FOR ATTACKERS (Y/N)? ") == 'Y';
}

void ask_level(Canvas& canvas, Input& input, TurnState& turn, int max_level) {
  TextScreen& screen = canvas.screen();
  Key answer;
  while (answer.empty()) answer = read_level_answer(canvas, input, max_level);
  screen.color(canvas.palette().yellow, canvas.display().back_colour);
  screen.print(answer.text());
  pause_or_key(canvas, input, 0.25f);
  // The loop above ends only with a digit from 1 to max_level, so the conversion needs no check.
  turn.level = answer.digit();
  select_normal_colour(canvas);
  screen.locate(2, 1);
  screen.print(std::string(80, ' '));
}

}  // namespace gp
