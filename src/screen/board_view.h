// The board on screen: each square 5 text columns by 2 text rows, the board starting at row 5,
// column 29, with the two piece counts left of it. The board's orientation (White's home row at
// the top or at the bottom) is a shared setting asked once per game by ask_board_orientation.
#pragma once

#include "rules/move_notation.h"  // display_row: the display row of a board row and back
#include "rules/position.h"
#include "screen/assist.h"
#include "screen/canvas.h"
#include "screen/input.h"

namespace gp {

// display_row(canvas.board_orientation(), board_row) (rules/move_notation.h) gives the display
// row, 1 = the top of the board on screen; it is its own inverse, so it also turns a display
// row back into a board row.
// The upper text row of a display row (display row 1 starts at text row 5).
constexpr int square_screen_row(int display_row) { return 2 * (display_row - 1) + 5; }
// The leftmost text column of a board column (column 1 starts at text column 29).
constexpr int square_screen_col(int col) { return 5 * (col - 1) + 29; }

// Draws one square with its piece; the colour is left at whatever the last character used.
void draw_square(Canvas& canvas, const Position& position, int board_row, int col);
// Recounts the pieces into the header, draws every square, prints White's count at (5, 26)
// and Black's at (2 x board_rows + 2, 26), then selects white on back_colour. In the assisted
// mode the game board (the position equal to game_board) also shows each side's last move: the left
// and right edges of the square it left, the square it went to and the puck's destination become
// dots (250), diamonds (4) and rings (9) in the side's bright colour on black, the newer move on
// top.
void draw_board(Canvas& canvas, const AssistState& assist, const Position& game_board,
                Position& position);
// Asks "WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN? " on row 6 and sets
// white_home_at_bottom; answered by key or by a click on the 1 or 2 of the prompt.
void ask_board_orientation(Canvas& canvas, Input& input, DisplaySettings& display);

}  // namespace gp
