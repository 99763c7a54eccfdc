/*
 * Asks questions on the text screen and turns a key or a mouse click into the answer. The waits
 * share one pass: poll a key, look at the mouse, idle when neither brought anything. Callers of
 * read_yes_no print the question first and leave the cursor right behind it, because that position
 * places both the echo and the clickable letters. Game dialogues leave their outcome in the game
 * record or the turn state, where move entry and its caller pick it up.
 */
#include "screen/prompts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "screen/mouse.h"
#include "screen/screen_layer.h"

namespace gp {

namespace {

// True when a button went down on this pass; then waits for its release.
bool clicked(Canvas& canvas, Input& input) {
  mouse_show(input);
  mouse_poll(canvas, input);
  if (input.mouse().mouse_buttons == 0) return false;
  // Waiting refreshes the stored cell, so callers judge a click by where the button went up.
  mouse_wait_release(canvas, input);
  return true;
}

}  // namespace

// Relies on the question ending in "(Y/N)? " just before answer_col: with the answer at column 21,
// Y stands at 15 and N at 17. A click elsewhere leaves answer unchanged.
void pick_yes_no(const MouseInfo& m, Key& answer, int prompt_row, int answer_col) {
  if (m.mouse_row != prompt_row) return;
  if (m.mouse_col == answer_col - 6) answer = Key('Y');
  if (m.mouse_col == answer_col - 4) answer = Key('N');
}

void pick_prompt_char(const Canvas& canvas, Input& input, Key& answer, int prompt_row,
                      int answer_col, int low, int high) {
  const MouseInfo& m = input.mouse();
  if (m.mouse_row != prompt_row || m.mouse_col < 1 || m.mouse_col > answer_col) return;
  mouse_hide(input);
  // The character drawn under the pointer counts as the key, so a prompt listing "1,2,3" can be
  // clicked; a comma fails the range test and changes nothing.
  const Key shown(static_cast<char>(canvas.screen().cell(m.mouse_row, m.mouse_col).ch));
  if (shown.is_digit_between(low, high)) answer = shown;
}

char read_yes_no(Canvas& canvas, Input& input, Side echo_side) {
  TextScreen& screen = canvas.screen();
  // Taken before the wait, since event handlers run during it and the echo must still land behind
  // the question.
  const ScreenPos answer_at{screen.cursor_row(), screen.cursor_col()};
  narrate_question(canvas);
  input.discard_keys();
  // A key other than Y or N passes both tests below, and the next round starts with an empty
  // answer.
  for (;;) {
    Key answer;
    while (answer.empty()) {
      answer = input.poll_key().upper_case();
      if (input.quitting()) return 'N';  // every question of a game is safe to deny
      if (clicked(canvas, input)) {
        pick_yes_no(input.mouse(), answer, answer_at.row, answer_at.col);
      } else if (answer.empty()) {
        input.idle();
      }
    }
    mouse_hide(input);
    screen.locate(answer_at.row, answer_at.col);
    set_side_colour(canvas, echo_side, 1);
    if (answer.is('Y')) {
      // YES needs three cells: from column 78 it ends at 80, while from 79 it would run past the
      // edge, so only the letter is printed.
      screen.print(answer_at.col < 79 ? "YES" : "Y");
      return 'Y';
    }
    if (answer.is('N')) {
      screen.print(answer_at.col < 80 ? "NO" : "N");
      return 'N';
    }
  }
}

char ask_yes_no_at(Canvas& canvas, Input& input, Side echo_side, int row, int col,
                   std::string_view prompt) {
  TextScreen& screen = canvas.screen();
  const Palette& pal = canvas.palette();
  // Reaches from col through column 80, so col 30 gives 51 blanks. The lower bound of 0 matters
  // for a col above 81, where a negative count would become a huge length.
  const std::string blanks(static_cast<std::size_t>(std::max(81 - col, 0)), ' ');
  screen.locate(row, col);
  screen.print(blanks);
  input.speaker().beep(332, 0.5);
  screen.locate(row, col);
  screen.print(prompt);
  const int answer_col = screen.cursor_col();
  const int answer_row = screen.cursor_row();
  input.speaker().wait_tunes();  // keys pressed during the beep are no answer
  const char answer = read_yes_no(canvas, input, echo_side);
  // Covers the echo in one fixed colour. After a quit this is the first time the NO appears,
  // because read_yes_no then returns without printing.
  screen.locate(answer_row, answer_col);
  screen.color(pal.cyan + pal.bright, canvas.display().back_colour);
  screen.print(answer == 'Y' ? "YES" : "NO");
  screen.newline();
  pause_or_key(canvas, input, 0.25f);
  select_normal_colour(canvas);
  screen.locate(row, col);
  screen.print(blanks);
  return answer;
}

int ask_digit(Canvas& canvas, Input& input, std::string_view prompt, int row, int low, int high) {
  TextScreen& screen = canvas.screen();
  const Palette& pal = canvas.palette();
  mouse_hide(input);
  clear_row(canvas, row);
  screen.color(pal.cyan + pal.bright, canvas.display().back_colour);
  screen.locate(row, 1);
  screen.print(prompt);
  const ScreenPos answer_at{screen.cursor_row(), screen.cursor_col()};
  narrate_question(canvas);
  input.discard_keys();
  Key answer;
  // Every pass overwrites answer, so an unsuitable key is simply dropped, and a click on a listed
  // digit replaces a key read in the same pass.
  while (!answer.is_digit_between(low, high)) {
    answer = input.poll_key();
    if (clicked(canvas, input)) {
      mouse_hide(input);
      pick_prompt_char(canvas, input, answer, row, answer_at.col, low, high);
    } else if (answer.empty()) {
      input.idle();
    }
  }
  mouse_hide(input);
  screen.color(pal.yellow, canvas.display().back_colour);
  screen.locate(answer_at.row, answer_at.col);
  screen.print(answer.text());
  const int result = answer.digit();
  input.speaker().wait_tunes();
  select_normal_colour(canvas);
  return result;
}

// The comma goes before each number but the first: 1 to 3 gives "1,2,3", and low above high gives
// an empty string.
std::string number_list_text(int low, int high) {
  std::string text;
  for (int n = low; n <= high; ++n) {
    if (n != low) text += ",";
    text += std::to_string(n);
  }
  return text;
}

void pause_or_key(Canvas& canvas, Input& input, float seconds) {
  input.discard_keys();
  input.speaker().wait_tunes();
  // A button still held from an earlier click has to come up first, or it would end the pause at
  // once.
  if (input.mouse().mouse_shown) {
    mouse_poll(canvas, input);
    mouse_wait_release(canvas, input);
  }
  const double t0 = input.time_of_day();
  // The clock restarts at midnight. A pause begun at 86399.9 then sees a difference near -86400,
  // and the absolute value ends it early instead of holding it for almost a day.
  while (std::fabs(input.time_of_day() - t0) < static_cast<double>(seconds)) {
    // The key that cuts the pause short is consumed here and does not reach the next question.
    if (!input.poll_key().empty() || input.quitting()) return;
    if (input.mouse().mouse_shown) {
      mouse_poll(canvas, input);
      if (input.mouse().mouse_buttons != 0) {
        mouse_wait_release(canvas, input);
        return;
      }
    }
    input.idle();
  }
}

void wait_any_key(Input& input) {
  input.discard_keys();
  while (input.poll_key().empty() && !input.quitting()) input.idle();
}

char ask_abort_game(Canvas& canvas, Input& input, Side side) {
  const ScreenPos line = side_line_position(canvas.board_orientation(), side);
  // Must precede the question, which overwrites this part of the line.
  const LineTail tail = save_line_tail(canvas.screen(), line.row, line.col);
  // Move entry goes on typing where it was when the answer is no.
  save_cursor_state(canvas);
  show_side_message(canvas, side, "ABORT GAME AND START ANOTHER (Y/N)? ", 1);
  input.speaker().beep(1600, 1);
  input.speaker().wait_tunes();
  const char answer = read_yes_no(canvas, input, side);
  restore_line_tail(canvas.screen(), line.row, line.col, tail);
  restore_cursor_state(canvas);
  return answer;
}

void ask_offer_draw(Canvas& canvas, Input& input, GameRecord& game) {
  show_side_message(canvas, game.side_to_move, "OFFER A DRAW (Y/N)? ", 1);
  input.speaker().beep(1900, 1);
  input.speaker().wait_tunes();
  // Only records the wish; move entry passes the offer on and then clears the flag.
  game.offer_draw_now = read_yes_no(canvas, input, game.side_to_move) == 'Y';
}

void confirm_resign_or_abort(Canvas& canvas, Input& input, GameRecord& game, TurnState& turn,
                             int kind) {
  const Side side = game.side_to_move;
  show_side_message(canvas, side, std::string(kind == 1 ? "RESIGN" : "ABORT GAME") + " (Y/N)? ", 1);
  input.speaker().tone(900, 1);
  input.speaker().tone(0, 0.5);
  input.speaker().tone(900, 0.5);
  input.speaker().tone(0, 0.1);
  input.speaker().wait_tunes();
  // Nothing in the game has changed up to here, and a quit reads as N, so leaving the program
  // never counts as a resignation.
  if (read_yes_no(canvas, input, side) != 'Y') return;
  show_side_message(canvas, side, "ARE YOU SURE (Y/N)? ", 1);
  if (read_yes_no(canvas, input, side) != 'Y') return;
  game.game_over = true;
  // Resigning names the opponent as winner, while aborting leaves winner alone and signals through
  // the turn's stop code.
  if (kind == 1) {
    game.winner = opponent(side);
  } else {
    turn.stop = StopCode::kAbortGame;
  }
}

}  // namespace gp
