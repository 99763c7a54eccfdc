// The kick-off of a board width, loaded at plies 0 and 1 with Black to move, as the benchmarks
// start from it.
#pragma once

#include "rules/random.h"
#include "rules/rules.h"
#include "shell/shared_state.h"

namespace gp {

struct KickOff {
  SharedState state;
  Random random{1};
  Rules rules{state, random};

  explicit KickOff(int cols, int level = 1) {
    state.setup.board_rows = 8;
    state.setup.board_cols = cols;
    state.turn.level = level;
    rules.setup_kickoff(state.game.game_board);
    rules.set_goal_rows();
    state.game.side_to_move = kBlack;
    rules.load_game_position();
    rules.copy_position(1);
  }
};

}  // namespace gp
