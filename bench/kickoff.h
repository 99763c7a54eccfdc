// The kick-off of a board width, loaded at plies 0 and 1 with Black to move, as the benchmarks
// start from it.
#pragma once

#include "computer/computer_turn.h"
#include "rules/game_record.h"
#include "rules/game_setup.h"
#include "rules/random.h"
#include "rules/rules.h"

namespace gp {

struct KickOff {
  GameSetup setup;
  GameRecord game;
  ComputerTurn turn;
  Random random{1};
  Rules rules{setup, random};

  explicit KickOff(int cols, int level = 1) {
    setup.board_rows = 8;
    setup.board_cols = cols;
    turn.level = level;
    rules.setup_kickoff(game.game_board);
    rules.set_goal_rows();
    game.side_to_move = Side::Black;
    rules.load_position(game.game_board, game.side_to_move);
    rules.copy_position(1);
  }
};

}  // namespace gp
