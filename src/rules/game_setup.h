// How the game in progress is set up: the board's size, the goal rows, the kick-off square, both
// line-ups, the shot rule and the mode. Set before the kick-off and kept for the whole game.
#pragma once

#include "rules/board_types.h"

namespace gp {

// Written to the saved game as the number it stands for.
enum class GameMode : int { kHockey = 1, kSoccer = 2 };

struct GameSetup {
  GameMode game_mode = GameMode::kHockey;
  BySide<int> attacker_count{3, 3};
  BySide<int> defender_count{2, 2};
  bool backward_shots_ok = false;
  int board_rows = 0;
  int board_cols = 0;
  int start_row = 0;  // the puck's kick-off square
  int start_col = 0;
  BySide<int> goal_row{};  // White's is board_rows, Black's 1
  bool operator==(const GameSetup&) const = default;
};

}  // namespace gp
