#include "shell/options_dialogue.h"

#include <string>

#include "screen/mouse.h"
#include "screen/prompts.h"
#include "screen/screen_layer.h"

namespace gp {

namespace {

void bright_on_background(ShellConsole& console, int colour) {
  console.screen().color(colour + console.palette().bright, console.display().back_colour);
}

// The line-up of one hockey side: "Y" is three attackers and two defenders, "N" the reverse.
void ask_line_up(ShellConsole& console, Side side) {
  SharedState& s = console.state();
  bool three_attackers = false;
  if (s.players.played_by_computer(side)) {
    three_attackers = console.random().next() < 0.5;
  } else {
    bright_on_background(console, console.palette().cyan);
    const std::string name = side == Side::White ? "WHITE" : "BLACK";
    three_attackers = ask_yes_no_at(console.canvas(), console.input(), console.game().side_to_move,
                                    4, 1, name + ": 3 ATTACKERS [ELSE 3 DEFENDERS] (Y/N)? ") == 'Y';
  }
  s.setup.attacker_count[side] = three_attackers ? 3 : 2;
  s.setup.defender_count[side] = three_attackers ? 2 : 3;
}

// One pass of the level question: the answer typed or clicked, none when it was not a level.
Key read_level_answer(ShellConsole& console) {
  SharedState& s = console.state();
  TextScreen& screen = console.screen();
  clear_row(console.canvas(), 2);
  console.beep(432, 0.5);
  screen.color(console.palette().yellow, s.display.back_colour);
  screen.locate(2, 1);
  screen.print("DIFFICULTY LEVEL (" + number_list_text(1, s.run.max_level) + ")? ");
  const int answer_row = screen.cursor_row();
  const int answer_col = screen.cursor_col();
  narrate_question(console.canvas());
  console.wait_tunes();
  console.discard_keys();

  Key answer;
  while (answer.empty()) {
    answer = console.poll_key().upper_case();
    mouse_show(console.input());
    mouse_poll(console.canvas(), console.input());
    if (console.mouse().mouse_buttons != 0) {
      mouse_wait_release(console.canvas(), console.input());
      pick_prompt_char(console.canvas(), console.input(), answer, 2, answer_col, 1,
                       s.run.max_level);
    }
    if (answer.empty()) console.idle();
  }
  mouse_hide(console.input());
  screen.locate(answer_row, answer_col);
  if (!answer.is_digit_between(1, s.run.max_level)) return key::kNone;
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
    setup.board_cols = random.random_int(3) + 5;
  }
  return true;
}

void choose_board_size(ShellConsole& console) {
  if (!settle_board_size_unasked(console.setup(), console.random(),
                                 console.players().both_computer())) {
    console.setup().board_cols =
        ask_digit(console.canvas(), console.input(),
                  "NO. OF BOARD COLS (" + number_list_text(5, 8) + ")? ", 6, 5, 8);
  }
  pause_or_key(console.canvas(), console.input(), 0.5f);
  clear_row(console.canvas(), 5);
  clear_row(console.canvas(), 6);
}

void ask_game_options(ShellConsole& console) {
  SharedState& s = console.state();
  const Palette& p = console.palette();
  bright_on_background(console, p.green);
  s.setup.game_mode = ask_yes_no_at(console.canvas(), console.input(), console.game().side_to_move,
                                    3, 1, "HOCKEY MODE [ELSE SOCCER] (Y/N)? ") == 'Y'
                          ? GameMode::kHockey
                          : GameMode::kSoccer;
  for (Side side : {Side::White, Side::Black}) {
    s.setup.attacker_count[side] = 3;
    s.setup.defender_count[side] = 3;
  }
  if (s.setup.game_mode == GameMode::kHockey) {
    for (Side side : {Side::White, Side::Black}) ask_line_up(console, side);
  }
  bright_on_background(console, p.red);
  const std::string word = s.setup.game_mode == GameMode::kHockey ? "SLAP" : "KICK";
  s.setup.backward_shots_ok =
      ask_yes_no_at(console.canvas(), console.input(), console.game().side_to_move, 5, 1,
                    "BACKWARD " + word + "S OK FOR ATTACKERS (Y/N)? ") == 'Y';
}

void ask_level(ShellConsole& console) {
  SharedState& s = console.state();
  TextScreen& screen = console.screen();
  Key answer;
  while (answer.empty()) answer = read_level_answer(console);
  screen.color(console.palette().yellow, s.display.back_colour);
  screen.print(answer.text());
  pause_or_key(console.canvas(), console.input(), 0.25f);
  s.turn.level = answer.digit();
  select_normal_colour(console.canvas());
  screen.locate(2, 1);
  screen.print(std::string(80, ' '));
}

}  // namespace gp
