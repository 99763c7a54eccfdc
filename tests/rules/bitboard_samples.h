// Sample positions for comparing the bitboard code with the plain rules: pieces scattered at
// random, optionally with blocked squares.
#pragma once

#include <cstdint>

#include "rules/game_setup.h"
#include "rules/position.h"
#include "rules/random.h"

namespace gp {

struct SampleOptions {
  int rows = 8;
  int cols = 8;
  int pieces_per_side = 6;  // the goalie and pieces_per_side - 1 attackers and defenders
  int blocked_squares = 0;
  bool puck_on_goal_rows = false;  // allow the puck on row 1 or row `rows`
};

namespace sample_detail {

// A random empty square of the rows first_row..last_row.
inline bool place_at_random(Random& random, Position& p, const SampleOptions& o, int first_row,
                            int last_row, std::int16_t code, int& row, int& col) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    row = first_row + random.random_int(last_row - first_row + 1) - 1;
    col = random.random_int(o.cols);
    if (p.cell[row][col] == kEmpty) {
      p.cell[row][col] = code;
      return true;
    }
  }
  return false;
}

}  // namespace sample_detail

// A well-formed position (the header filled in): each side's goalie on its home row, the
// other pieces and the puck on random empty squares.
inline Position random_position(Random& random, const SampleOptions& o) {
  Position p;
  int row = 0, col = 0;
  const int puck_first = o.puck_on_goal_rows ? 1 : 2;
  const int puck_last = o.puck_on_goal_rows ? o.rows : o.rows - 1;
  sample_detail::place_at_random(random, p, o, puck_first, puck_last, kPuck, row, col);
  p.set_puck_square({row, col});
  for (Side side : {Side::White, Side::Black}) {
    const int sign = side == Side::White ? -1 : 1;
    const int home = side == Side::White ? 1 : o.rows;
    int placed = 0;
    if (o.pieces_per_side > 0 &&
        sample_detail::place_at_random(random, p, o, home, home,
                                       static_cast<std::int16_t>(sign * kGoalie), row, col))
      ++placed;
    for (int k = 1; k < o.pieces_per_side; ++k) {
      const int kind = random.random_int(2);  // attacker or defender
      if (sample_detail::place_at_random(random, p, o, 1, o.rows,
                                         static_cast<std::int16_t>(sign * kind), row, col))
        ++placed;
    }
    p.set_piece_count(side, placed);
  }
  for (int k = 0; k < o.blocked_squares; ++k)
    sample_detail::place_at_random(random, p, o, 1, o.rows, kBlocked, row, col);
  return p;
}

// Sets board size, goal rows and start square of `setup` for a sample's options.
inline void use_sample_board(GameSetup& setup, const SampleOptions& options) {
  setup.board_rows = options.rows;
  setup.board_cols = options.cols;
  setup.goal_row = {options.rows, 1};
  setup.start_row = options.rows / 2 + 1;
  setup.start_col = options.cols / 2 + 1;
}

}  // namespace gp
