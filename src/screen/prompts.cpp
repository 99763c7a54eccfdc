#include "screen/prompts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "screen/mouse.h"
#include "screen/screen_layer.h"

namespace gp {

namespace {

// True when a button went down on this pass; then waits for its release.
bool clicked(Console& console) {
  mouse_show(console);
  mouse_poll(console);
  if (console.mouse().mouse_buttons == 0) return false;
  mouse_wait_release(console);
  return true;
}

}  // namespace

void pick_yes_no(Console& console, Key& answer, int prompt_row, int answer_col) {
  const MouseInfo& m = console.mouse();
  if (m.mouse_row != prompt_row) return;
  if (m.mouse_col == answer_col - 6) answer = Key('Y');
  if (m.mouse_col == answer_col - 4) answer = Key('N');
}

void pick_prompt_char(Console& console, Key& answer, int prompt_row, int answer_col, int low,
                      int high) {
  const MouseInfo& m = console.mouse();
  if (m.mouse_row != prompt_row || m.mouse_col < 1 || m.mouse_col > answer_col) return;
  mouse_hide(console);
  const Key shown(static_cast<char>(console.screen().cell(m.mouse_row, m.mouse_col).ch));
  if (shown.is_digit_between(low, high)) answer = shown;
}

char read_yes_no(Console& console) {
  TextScreen& screen = console.screen();
  const ScreenPos answer_at{screen.cursor_row(), screen.cursor_col()};
  narrate_question(console.canvas());
  console.discard_keys();
  for (;;) {
    Key answer;
    while (answer.empty()) {
      answer = console.poll_key().upper_case();
      if (console.quitting()) return 'N';  // every question of a game is safe to deny
      if (clicked(console)) {
        pick_yes_no(console, answer, answer_at.row, answer_at.col);
      } else if (answer.empty()) {
        console.idle();
      }
    }
    mouse_hide(console);
    screen.locate(answer_at.row, answer_at.col);
    set_side_colour(console.canvas(), console.game().side_to_move, 1);
    if (answer.is('Y')) {
      screen.print(answer_at.col < 79 ? "YES" : "Y");
      return 'Y';
    }
    if (answer.is('N')) {
      screen.print(answer_at.col < 80 ? "NO" : "N");
      return 'N';
    }
  }
}

char ask_yes_no_at(Console& console, int row, int col, std::string_view prompt) {
  TextScreen& screen = console.screen();
  const Palette& pal = console.palette();
  const std::string blanks(static_cast<std::size_t>(std::max(81 - col, 0)), ' ');
  screen.locate(row, col);
  screen.print(blanks);
  console.beep(332, 0.5);
  screen.locate(row, col);
  screen.print(prompt);
  const int answer_col = screen.cursor_col();
  const int answer_row = screen.cursor_row();
  console.wait_tunes();  // keys pressed during the beep are no answer
  const char answer = read_yes_no(console);
  screen.locate(answer_row, answer_col);
  screen.color(pal.cyan + pal.bright, console.display().back_colour);
  screen.print(answer == 'Y' ? "YES" : "NO");
  screen.newline();
  pause_or_key(console, 0.25f);
  select_normal_colour(console.canvas());
  screen.locate(row, col);
  screen.print(blanks);
  return answer;
}

int ask_digit(Console& console, std::string_view prompt, int row, int low, int high) {
  TextScreen& screen = console.screen();
  const Palette& pal = console.palette();
  mouse_hide(console);
  clear_row(console.canvas(), row);
  screen.color(pal.cyan + pal.bright, console.display().back_colour);
  screen.locate(row, 1);
  screen.print(prompt);
  const ScreenPos answer_at{screen.cursor_row(), screen.cursor_col()};
  narrate_question(console.canvas());
  console.discard_keys();
  Key answer;
  while (!answer.is_digit_between(low, high)) {
    answer = console.poll_key();
    if (clicked(console)) {
      mouse_hide(console);
      pick_prompt_char(console, answer, row, answer_at.col, low, high);
    } else if (answer.empty()) {
      console.idle();
    }
  }
  mouse_hide(console);
  screen.color(pal.yellow, console.display().back_colour);
  screen.locate(answer_at.row, answer_at.col);
  screen.print(answer.text());
  const int result = answer.digit();
  console.wait_tunes();
  select_normal_colour(console.canvas());
  return result;
}

std::string number_list_text(int low, int high) {
  std::string text;
  for (int n = low; n <= high; ++n) {
    if (n != low) text += ",";
    text += std::to_string(n);
  }
  return text;
}

void pause_or_key(Console& console, float seconds) {
  console.discard_keys();
  console.wait_tunes();
  if (console.mouse().mouse_shown) {
    mouse_poll(console);
    mouse_wait_release(console);
  }
  const double t0 = console.time_of_day();
  while (std::fabs(console.time_of_day() - t0) < static_cast<double>(seconds)) {
    if (!console.poll_key().empty() || console.quitting()) return;
    if (console.mouse().mouse_shown) {
      mouse_poll(console);
      if (console.mouse().mouse_buttons != 0) {
        mouse_wait_release(console);
        return;
      }
    }
    console.idle();
  }
}

void wait_any_key(Console& console) {
  console.discard_keys();
  while (console.poll_key().empty() && !console.quitting()) console.idle();
}

char ask_abort_game(Console& console) {
  const Side side = console.game().side_to_move;
  const ScreenPos line = side_line_position(console.board_orientation(), side);
  const LineTail tail = save_line_tail(console.screen(), line.row, line.col);
  // Move entry goes on typing where it was when the answer is no.
  save_cursor_state(console.canvas());
  show_side_message(console.canvas(), side, "ABORT GAME AND START ANOTHER (Y/N)? ", 1);
  console.beep(1600, 1);
  console.wait_tunes();
  const char answer = read_yes_no(console);
  restore_line_tail(console.screen(), line.row, line.col, tail);
  restore_cursor_state(console.canvas());
  return answer;
}

void ask_offer_draw(Console& console) {
  show_side_message(console.canvas(), console.game().side_to_move, "OFFER A DRAW (Y/N)? ", 1);
  console.beep(1900, 1);
  console.wait_tunes();
  console.game().offer_draw_now = read_yes_no(console) == 'Y';
}

void confirm_resign_or_abort(Console& console, int kind) {
  const Side side = console.game().side_to_move;
  show_side_message(console.canvas(), side,
                    std::string(kind == 1 ? "RESIGN" : "ABORT GAME") + " (Y/N)? ", 1);
  console.tone(900, 1);
  console.tone(0, 0.5);
  console.tone(900, 0.5);
  console.tone(0, 0.1);
  console.wait_tunes();
  if (read_yes_no(console) != 'Y') return;
  show_side_message(console.canvas(), side, "ARE YOU SURE (Y/N)? ", 1);
  if (read_yes_no(console) != 'Y') return;
  console.game().game_over = true;
  if (kind == 1) {
    console.game().winner = opponent(side);
  } else {
    console.turn().stop = StopCode::kAbortGame;
  }
}

}  // namespace gp
