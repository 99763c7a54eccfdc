// The unfinished game as text (the 26 lines of GRIDPUCK.TMP). The file itself is read and
// written by the game shell through the platform.
#pragma once

#include <string>
#include <string_view>

#include "shell/shared_state.h"

namespace gp {

std::string write_saved_game(const SharedState& state);

// Reads a saved game into state, all or nothing: when the text is complete and sound the game's
// values are replaced, start_row and start_col are derived from the board size, resumed_game is
// set and the result is true; otherwise state is left untouched and the result is false.
//
// Mended on reading: a negative clock becomes 0; a side_to_move or round_side other than 1 or 2
// becomes 1; a move_no or round_no below 1 becomes 1.
// Rejected: a missing value or one that is not a number, an integer outside 16 bits, a clock
// that is not finite, a game_mode other than 1 or 2, an attacker or defender count other than
// 2 or 3, a board that is not 8 rows by 5..8 columns, a history position outside 0..10, and a
// game board that is not a well-formed position of that size.
bool read_saved_game(std::string_view text, SharedState& state);

}  // namespace gp
