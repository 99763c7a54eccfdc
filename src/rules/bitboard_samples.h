// Sample positions for comparing the bitboard code with the plain rules, in tests and
// benchmarks: pieces scattered at random, optionally with blocked squares.
#pragma once

#include "rules/position.h"
#include "rules/random.h"
#include "rules/game_setup.h"

namespace gp {

struct SampleOptions {
  int rows = 8;
  int cols = 8;
  int pieces_per_side = 6;  // the goalie and pieces_per_side - 1 attackers and defenders
  int blocked_squares = 0;
  bool puck_on_goal_rows = false;  // allow the puck on row 1 or row `rows`
};

// A well-formed position (the header filled in): each side's goalie on its home row, the
// other pieces and the puck on random empty squares.
Position random_position(Random& random, const SampleOptions& options);

// Sets board size, goal rows and start square of `setup` for a sample's options.
void use_sample_board(GameSetup& setup, const SampleOptions& options);

}  // namespace gp
