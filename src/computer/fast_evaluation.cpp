/*
 * Builds the tables that leaf scoring looks up. For each puck square the constructor stores a
 * distance sum per piece square, then masks of the lines to both goal rows. Unused line slots keep
 * a zero bonus, so the header can test all three without branching.
 */
#include "computer/fast_evaluation.h"

#include <cstdlib>

namespace gp {

namespace {

// The squares after (row, col) up to and including (to_row, to_col), one step at a time.
Bitboard path_between(int row, int col, int to_row, int to_col) {
  // The steps are signs, so the target must share a row, column or diagonal with the start;
  // otherwise the loop would never meet it.
  const int step_r = (to_row > row) - (to_row < row);
  const int step_c = (to_col > col) - (to_col < col);
  Bitboard path = 0;
  do {
    row += step_r;
    col += step_c;
    path |= bit_of(square_of(row, col));
  } while (row != to_row || col != to_col);
  return path;
}

}  // namespace

FastEvaluation::FastEvaluation(const BoardGeometry& geometry) : moves_(geometry) {
  const BoardGeometry& g = moves_.geometry();
  for (int puck = 0; puck < kBoardSquares; ++puck) {
    const int pr = row_of(puck), pc = col_of(puck);
    for (int sq = 0; sq < kBoardSquares; ++sq) {
      const int r = row_of(sq), c = col_of(sq);
      const int from_start = std::abs(r - g.start_row) + std::abs(c - g.start_col);
      const int from_puck = std::abs(r - pr) + std::abs(c - pc);
      distance_sum_[puck][sq] = static_cast<std::uint8_t>(from_start + from_puck);
    }
    if (pr > g.rows || pc > g.cols) continue;
    for (Side side : {Side::White, Side::Black}) {
      const int goal = g.goal_row[side];
      if (goal < 1 || goal > g.rows || goal == pr) continue;
      Lines& lines = lines_[side][puck];
      const auto add = [&lines](Bitboard path) {
        lines.bonus[static_cast<std::size_t>(lines.count)] = kOpenLineBonus;
        lines.path[static_cast<std::size_t>(lines.count++)] = path;
      };
      add(path_between(pr, pc, goal, pc));
      const int k = goal - pr;
      // With the puck on row 3, column 2, goal row 8 and 8 columns, k is 5: column 7 is kept,
      // column -3 dropped.
      for (int target_col : {pc + k, pc - k})
        if (target_col >= 1 && target_col <= g.cols) add(path_between(pr, pc, goal, target_col));
    }
  }
}

}  // namespace gp
