// Questions answered with one keystroke or one click on the answer's character in the prompt
// itself: yes/no, one digit in a range, a timed pause that a key or click ends, a wait for any
// key, and the three dialogs a human can open while entering a move. Unacceptable keys are
// consumed silently; function keys keep working meanwhile because every poll runs the events.
#pragma once

#include <string>
#include <string_view>

#include "computer/turn_state.h"
#include "rules/game_record.h"
#include "screen/canvas.h"
#include "screen/input.h"

namespace gp {

// Reads 'Y' or 'N' (lower case accepted) at the cursor, by key or by a click on the Y or N of
// the "(Y/N)? " just before the cursor; echoes "YES"/"NO" in the bright colour of echo_side
// ("Y" alone from column 79 on, "N" alone at column 80).
char read_yes_no(Canvas& canvas, Input& input, Side echo_side);
// Blanks the row from the column, beeps, prints the prompt there in the current colour, reads
// the answer, shows it in full in bright cyan, pauses 0.25 s and blanks the question again.
char ask_yes_no_at(Canvas& canvas, Input& input, Side echo_side, int row, int col,
                   std::string_view prompt);
// Clears the row, prints the prompt in bright cyan at column 1 and reads one digit low..high
// (both 0..9) by key or by a click on a digit in range inside the prompt; echoes it in yellow.
// The row is left for the caller to clear.
int ask_digit(Canvas& canvas, Input& input, std::string_view prompt, int row, int low, int high);
// "5,6,7,8" for 5 and 8.
std::string number_list_text(int low, int high);
// Waits the given seconds of the time of day (|now - t0|, so a pause over midnight ends
// there); a key ends it early, and so does a click while the mouse cursor is shown.
void pause_or_key(Canvas& canvas, Input& input, float seconds);
// Discards waiting keys, then waits for one key (consumed). The mouse is not read.
void wait_any_key(Input& input);
// "ABORT GAME AND START ANOTHER (Y/N)? " on the mover's line, which is restored afterwards.
char ask_abort_game(Canvas& canvas, Input& input, Side side);
// "OFFER A DRAW (Y/N)? " on the mover's line; sets offer_draw_now.
void ask_offer_draw(Canvas& canvas, Input& input, GameRecord& game);
// kind 1 "RESIGN (Y/N)? ", kind 2 "ABORT GAME (Y/N)? ", then "ARE YOU SURE (Y/N)? "; two yeses
// end the game (resign: the opponent wins; abort: the stop kAbortGame).
void confirm_resign_or_abort(Canvas& canvas, Input& input, GameRecord& game, TurnState& turn,
                             int kind);

// The click rules of the prompts, applied after a button went up at (mouse_row, mouse_col).
// A click on the prompt row, columns 1..answer_col, on a character between the digits low and
// high makes that character the answer.
void pick_prompt_char(const Canvas& canvas, Input& input, Key& answer, int prompt_row,
                      int answer_col, int low, int high);
// A click on the prompt row at answer_col - 6 answers 'Y', at answer_col - 4 'N'.
void pick_yes_no(const MouseInfo& mouse, Key& answer, int prompt_row, int answer_col);

}  // namespace gp
