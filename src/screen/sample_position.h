// A fixed position on an 8 x 8 board that holds every kind of square and piece: both sides'
// attackers, defenders and goalies, the puck, a blocked square, and empty dark and light
// squares. Shown by the program before the game loop takes over, and used by the board tests.
#pragma once

#include "rules/position.h"

namespace gp {

// The position; the puck stands at (puck_row, 4) so a test can put it on a home row.
Position sample_position(int puck_row = 5);

}  // namespace gp
