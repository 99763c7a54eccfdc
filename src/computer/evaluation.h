// The value of a search leaf for the side to move, built on both sides' scores
// (rules/side_score.h).
#pragma once

#include <array>

#include "rules/rules.h"

namespace gp {

// The value of ply for ply_side[ply]: a decided score of the side to move first, then the
// opponent's (negated), else the difference of the two scores. The caller stores it as
// ply_value[ply].
int evaluate_leaf(const Rules& rules, int ply, const BySide<int>& side_mobility);

}  // namespace gp
