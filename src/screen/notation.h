// The text form of squares and moves as the screen shows them: a square is its display row,
// ",", its column, for example 3,2; rows are counted from the top of the board as drawn
// (display_row, square_notation and move_notation in rules/move_notation.h).
#pragma once

#include <string>

#include "rules/move_notation.h"
#include "rules/position.h"

namespace gp {

// The announcement of a move: one blank, the squares, then " (value)". The value is an int so
// that a sum beyond 16 bits is shown as its arithmetic result.
std::string move_text(const BoardOrientation& shown, const Move& move, int value);

// The move as the player types it at "YOUR MOVE? " and sees it echoed: "6,4-5,3", plus
// " PUCK: 5,5" for a shot.
std::string typed_move_text(const BoardOrientation& shown, const Move& move);

}  // namespace gp
