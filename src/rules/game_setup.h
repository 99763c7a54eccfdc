// How the game in progress is set up: the board's size, the goal rows, the kick-off square, both
// line-ups, the shot rule and the mode. Set before the kick-off and kept for the whole game.
#pragma once

#include <array>

namespace gp {

// Written to the saved game as the number it stands for.
enum class GameMode : int { kHockey = 1, kSoccer = 2 };

struct GameSetup {
  GameMode game_mode = GameMode::kHockey;
  std::array<int, 3> attacker_count{0, 3, 3};  // per side, slot 0 unused
  std::array<int, 3> defender_count{0, 2, 2};
  bool backward_shots_ok = false;
  int board_rows = 0;
  int board_cols = 0;
  int start_row = 0;  // the puck's kick-off square
  int start_col = 0;
  std::array<int, 3> goal_row{0, 0, 0};  // goal_row[1] = board_rows, goal_row[2] = 1
  bool operator==(const GameSetup&) const = default;
};

}  // namespace gp
