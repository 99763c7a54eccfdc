// The game in progress: the position, the last positions played, whose turn it is, the round and
// move counters, the draw state, what the last look at the position found and the game clocks
// that the saved game carries.
#pragma once

#include <array>
#include <optional>

#include "rules/position.h"

namespace gp {

struct GameRecord {
  Position game_board{};
  PositionHistory position_history{};

  Side side_to_move = Side::Black;
  Side round_side = Side::Black;  // the side that opens every round
  int round_no = 0;
  int move_no = 0;
  bool game_over = false;
  std::optional<Side> winner;  // none for a draw

  // Draw offers and the conditional draw after a refused one.
  bool offer_draw_now = false;
  bool draw_pending = false;
  int draw_side = 0;   // the number of the side that refused, 0 before any refusal
  int draw_round = 0;  // the round by which it must have won
  BySide<int> draw_saved_count{};

  // Each side's number of legal moves and score, for the position last examined.
  BySide<int> side_mobility{};
  BySide<int> side_status{};

  // Seconds, counted by the one-second event while the clock runs.
  double game_seconds = 0;
  BySide<double> side_seconds{};
};

// The game's result as the records write it: 0 a draw, else the winner's side number.
constexpr int result_number(std::optional<Side> winner) {
  return winner ? side_number(*winner) : 0;
}

}  // namespace gp
