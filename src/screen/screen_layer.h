// The conventions every screen-writing part follows: side colours, the two side message lines
// (just above and just below the board), clearing rows, saving and restoring the cursor and
// colour (nested, for the event handlers) and the tail of a row (for questions that overwrite
// a message line for a moment), time and number formatting, centring, the shot-rule legend
// and the draw-countdown panel. Every operation that finishes a coloured item selects white
// on back_colour again.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "rules/game_record.h"
#include "rules/game_setup.h"
#include "rules/number_text.h"  // number_text: " 5 ", "-5 ", as every number is written
#include "screen/canvas.h"
#include "screen/palette.h"

namespace gp {

struct ScreenPos {
  int row = 1;
  int col = 1;
  bool operator==(const ScreenPos&) const = default;
};

// Selects the side's colour on back_colour: side 1 white_side_colour, any other side
// black_side_colour. Style 0 plain, 1 bright, 2 bright and blinking; other styles change nothing.
void set_side_colour(Canvas& canvas, Side side, int style);
// Selects white (7) on back_colour, the colour of ordinary text.
void select_normal_colour(Canvas& canvas);

// Where the side's message line starts: row 4 when the side's home row is drawn at the top,
// the row just below the board otherwise; always column 29.
ScreenPos side_line_position(const BoardOrientation& shown, Side side);
// Prints the text at the start of the side's line in set_side_colour(side, style), blanks the
// rest of the row (when the text did not reach column 80) and leaves the cursor after the text.
void show_side_message(Canvas& canvas, Side side, std::string_view text, int style);
// Blanks the side's message line from column 29 to 80.
void clear_side_message(Canvas& canvas, Side side);
// Places the cursor for extra lines beside a side's message line: offset 1 is the line itself;
// otherwise column 1 below a line above the board, or column 12 above a line below it.
void place_side_detail(Canvas& canvas, int offset, Side side);
// White on back_colour, then 80 blanks on the row.
void clear_row(Canvas& canvas, int row);

// "WHITE" or "BLACK", for the narration.
std::string side_name(Side side);
// Narrates the question that ends just before the cursor: the text of the cursor's row up to
// it, blanks trimmed (nothing when narration is off).
void narrate_question(Canvas& canvas);

// Pushes the cursor position and current colours; restore pops and applies the latest one.
// Restoring with nothing saved does nothing.
void save_cursor_state(Canvas& canvas);
void restore_cursor_state(Canvas& canvas);

// The characters and attribute bytes of a row from a column through 80.
struct LineTail {
  std::string characters;
  std::string attributes;
};
LineTail save_line_tail(const TextScreen& screen, int row, int col);
// Prints the saved cells back from (row, col), each in its own colours (blink included).
void restore_line_tail(TextScreen& screen, int row, int col, const LineTail& tail);

// hh:mm:ss, two digits at least each; hours above 99 show as 00 and the minutes then count
// every minute (100 hours give 00:6000:00).
std::string format_hms(double seconds);
// The column at which a centred text starts: 40.5 - floor(length / 2), halves to even.
int centre_column(std::string_view text);

// The shot-rule legend at row 1, columns 53..80 ("BACK SLAPS OK", "NO BACK KICKS", ...).
void show_shot_rule(Canvas& canvas, const GameSetup& setup);
// The conditional-draw panel to the right of the board (rows 13..15 with 8 rows).
void show_draw_countdown(Canvas& canvas, const GameRecord& game);

// Number texts with their leading blank (" 5 ", "-5 ") come from rules/number_text.h,
// included above.
// A display template: each run of "#" is a right-aligned numeric field of that many columns
// (the value rounded), "#.#" style fields have a point and digits after it; a value too wide
// for its field is written in full after a "%"; other characters stand as they are. Values
// fill the fields in order; output stops at a field left without a value.
std::string format_using(std::string_view pattern, std::initializer_list<double> values);
// Prints format_using at the cursor in the current colours.
void print_using(TextScreen& screen, std::string_view pattern,
                 std::initializer_list<double> values);

}  // namespace gp
