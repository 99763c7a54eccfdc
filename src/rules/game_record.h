// The game in progress: the position, the last positions played, whose turn it is, the round and
// move counters, the draw state, what the last look at the position found and the game clocks
// that the saved game carries. Arrays indexed by side have slot 0 unused.
#pragma once

#include <array>

#include "rules/position.h"

namespace gp {

struct GameRecord {
  Position game_board{};
  PositionHistory position_history{};

  int side_to_move = kBlack;
  int round_side = kBlack;  // the side that opens every round
  int round_no = 0;
  int move_no = 0;
  bool game_over = false;
  int winner = 0;  // 0 draw, 1 White, 2 Black

  // Draw offers and the conditional draw after a refused one.
  bool offer_draw_now = false;
  bool draw_pending = false;
  int draw_side = 0;   // the side that refused
  int draw_round = 0;  // the round by which it must have won
  std::array<int, 3> draw_saved_count{0, 0, 0};

  // Each side's number of legal moves and score, for the position last examined.
  std::array<int, 3> side_mobility{0, 0, 0};
  std::array<int, 3> side_status{0, 0, 0};

  // Seconds, counted by the one-second event while the clock runs.
  double game_seconds = 0;
  std::array<double, 3> side_seconds{0, 0, 0};
};

}  // namespace gp
