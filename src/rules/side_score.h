// The score of a position for one side, which the game shows beside the board and the computer's
// evaluation builds on. There is no material term (nothing is ever captured): the score rewards
// mobility, pieces near the puck's start square and near the puck, and open lines from the puck
// to the goal row.
#pragma once

#include <array>

#include "rules/rules.h"

namespace gp {

// Sum over side's pieces (from the ply stack's pieces(ply, side)) of the king-free distance
// |row - start_row| + |col - start_col|.
int centre_distance(const Rules& rules, int ply, Side side);

// The score of side at ply: 32767 when the puck is on its goal row, -32767 when it is on the
// opponent's goal row or when side_mobility[side] < 1, otherwise a value strictly between.
// side_mobility[1..2] are the move counts generated for both sides in this position.
int side_score_at(const Rules& rules, int ply, Side side, const BySide<int>& side_mobility);

}  // namespace gp
