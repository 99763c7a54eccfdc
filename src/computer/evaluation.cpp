/*
 * Scores a search leaf from both sides' scores, letting a decided one override the difference.
 */
#include "computer/evaluation.h"

#include <cstdlib>

#include "rules/side_score.h"

namespace gp {

int evaluate_leaf(const Rules& rules, int ply, const BySide<int>& side_mobility) {
  const Side side = rules.plies().side(ply);
  const int a = side_score_at(rules, ply, side, side_mobility);
  if (std::abs(a) == kWinScore) return a;
  const int b = side_score_at(rules, ply, opponent(side), side_mobility);
  // b is the opponent's view, so its win returns -kWinScore.
  if (std::abs(b) == kWinScore) return -b;
  return a - b;
}

}  // namespace gp
