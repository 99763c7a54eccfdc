#include "rules/side_score.h"

#include <cstdlib>

namespace gp {

namespace {

constexpr int kOpenLineBonus = 500;

// Distance of side's pieces from the puck, found by scanning the board (goalie included).
int puck_distance(const Rules& rules, int ply, Side side, int puck_row, int puck_col) {
  const Position& board = rules.plies().board(ply);
  const GameSetup& setup = rules.setup();
  int sum = 0;
  for (int r = 1; r <= setup.board_rows; ++r)
    for (int c = 1; c <= setup.board_cols; ++c)
      if (owns(side, board.cell[r][c])) sum += std::abs(r - puck_row) + std::abs(c - puck_col);
  return sum;
}

// 500 for each open line from the puck to the goal row: its own column and the two 45-degree
// diagonals whose end square lies on the board. The end square must be empty too.
int open_line_bonus(const Rules& rules, int ply, int goal, int puck_row, int puck_col) {
  int bonus = 0;
  if (rules.board_rules(ply).straight_path_clear(puck_row, puck_col, goal, puck_col))
    bonus += kOpenLineBonus;
  const int k = goal - puck_row;
  for (int target_col : {puck_col + k, puck_col - k})
    if (on_board(rules.setup(), goal, target_col) &&
        rules.board_rules(ply).diagonal_path_clear(puck_row, puck_col, goal, target_col))
      bonus += kOpenLineBonus;
  return bonus;
}

}  // namespace

int centre_distance(const Rules& rules, int ply, Side side) {
  const GameSetup& setup = rules.setup();
  const PieceList& list = rules.plies().pieces(ply, side);
  int sum = 0;
  for (int k = 1; k <= list.count; ++k)
    sum += std::abs(list.entry[k].row - setup.start_row) +
           std::abs(list.entry[k].col - setup.start_col);
  return sum;
}

int side_score_at(const Rules& rules, int ply, Side side, const BySide<int>& side_mobility) {
  const GameSetup& setup = rules.setup();
  const auto [puck_row, puck_col] = rules.plies().board(ply).puck_square();
  const int goal = setup.goal_row[side];
  if (puck_row == goal) return kWinScore;
  if (puck_row == setup.goal_row[opponent(side)]) return -kWinScore;
  if (side_mobility[side] < 1) return -kWinScore;

  int score = side_mobility[side];
  score = score - centre_distance(rules, ply, side) + 56;
  score = score - puck_distance(rules, ply, side, puck_row, puck_col) + 1000;
  return score + open_line_bonus(rules, ply, goal, puck_row, puck_col);
}

}  // namespace gp
