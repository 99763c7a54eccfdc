// The text form of squares and moves: a square is its display row, ",", its column, for example
// 3,2; rows are counted from the top of the board as drawn.
#pragma once

#include <string>

#include "rules/position.h"
#include "screen/console.h"

namespace gp {

// The row number the user sees: the board row, or board_rows - row + 1 when White's home row is
// drawn at the bottom.
int display_row(const Console& console, int row);

std::string square_text(const Console& console, int row, int col);

// "from->to", plus " [puck]" for a shot (puck square on the board); no leading blank, no value.
std::string move_squares_text(const Console& console, const Move& move);

// The announcement of a move: one blank, the squares, then " (value)". The value is an int so
// that a sum beyond 16 bits is shown as its arithmetic result.
std::string move_text(const Console& console, const Move& move, int value);

// The move as the player types it at "YOUR MOVE? " and sees it echoed: "6,4-5,3", plus
// " PUCK: 5,5" for a shot.
std::string typed_move_text(const Console& console, const Move& move);

}  // namespace gp
