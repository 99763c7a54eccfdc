// The unfinished game as text (the 26 lines of GRIDPUCK.TMP). The file itself is read and
// written by the game shell through the platform.
#pragma once

#include <string>
#include <string_view>

#include "rules/game_record.h"
#include "rules/game_setup.h"

namespace gp {

std::string write_saved_game(const GameSetup& setup, const GameRecord& game);

// Reads a saved game into the set-up and the game record, all or nothing: when the text is
// complete and playable their values are replaced, start_row and start_col are derived from the
// board size and the result is true; otherwise both are left untouched and the result is false.
//
// Damaged, so rejected: a missing value or one that is not a number, a number that does not
// fit its field (an integer outside 16 bits or with a fraction, a clock beyond double range), a
// board that is not 8 rows by 5..8 columns, a code in the playing area other than 0, +-1, +-2,
// +-3, +4 and 1000, not exactly one puck there or a header puck square that does not name it,
// more than 7 pieces of one side, a history position outside 0..10.
// Taken as they are: the cells outside the playing area and the history slots; any non-zero
// flag is true. The header's piece counts are recounted from the board.
// Mended: a clock is held to 0..kClockLimit with the decimals a print zone holds (held_clock: a
// negative one becomes 0, a huge one is held at the limit, a fraction is rounded only where its
// digits do not fit; the writer holds them the same way, so what it writes reads back as
// written); a side_to_move or round_side other than 1 or 2 becomes 1; a move_no or round_no below
// 1 becomes 1; a game_mode other than 1 or 2 becomes 1 (hockey); an attacker or defender count
// other than 2 or 3 becomes 2.
bool read_saved_game(std::string_view text, GameSetup& setup, GameRecord& game);

}  // namespace gp
