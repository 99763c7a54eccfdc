// Squares and moves as the player sees and types them. A square is its display row, ",", its
// column, for example 3,2; display rows are counted from the top of the board as drawn, so they
// are the board rows turned over when White's home row is drawn at the bottom. A move is
// "from->to", plus " [puck]" for a shot. The same move is typed as its digits: "3242" and, for
// a shot, the puck's square "52" after it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rules/position.h"

namespace gp {

// The way the board is drawn, which is all that the notation depends on besides the squares.
struct BoardOrientation {
  int board_rows = 8;
  int board_cols = 5;
  bool white_home_at_bottom = false;
};

// Whether two moves go between the same squares whatever their tags.
bool same_squares(const Move& a, const Move& b);

// The row the user sees for a board row, and the board row for a row the user sees (the same
// turn-over both ways).
int display_row(const BoardOrientation& board, int row);

std::string square_notation(const BoardOrientation& board, int row, int col);
bool is_shot(const BoardOrientation& board, int puck_row, int puck_col);
// "from->to" plus " [puck]" for a shot (puck square on the board); no leading blank.
std::string move_notation(const BoardOrientation& board, const Move& move);
// The digits the player types for the move: from, to and, for a shot, the puck's square.
std::string typed_move(const BoardOrientation& board, const Move& move);
// Reads what move_notation writes back into board squares; nothing for any other text or a
// square off the board. A move without a shot has puck square 0,0.
std::optional<Move> parse_move_notation(const BoardOrientation& board, std::string_view text);

}  // namespace gp
