// A small rules set-up for tests: the game's records, a seeded random source, the rules and the
// game, with
// positions written as board texts (row 1 first, "/" between rows; . empty, * puck, # blocked,
// A D G White, a d g Black).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "rules/analyse.h"
#include "rules/game.h"
#include "rules/rules.h"

namespace gp::test {

// The records the rules and the game work on.
struct RulesRecords {
  GameSetup setup;
  GameRecord game;
};

struct RulesFixture {
  RulesRecords state;
  Random random{12345};
  Rules rules{state.setup, random};
  Game game{rules, state.game};

  // Puts the position into game_board, loads the stack and prepares ply 1 for `side`.
  void set_board(const std::string& text, Side side = Side::Black) {
    ASSERT_TRUE(parse_board_text(text, state.setup, state.game.game_board)) << text;
    state.game.side_to_move = side;
    rules.set_goal_rows();
    game.load_position();
    rules.copy_position(1);
  }

  // The kick-off of the given width and line-ups ("AA": both 3 attackers; "S" soccer).
  void set_kickoff(int cols, const std::string& lineup = "AA") {
    state.setup.board_rows = 8;
    state.setup.board_cols = cols;
    state.setup.game_mode = lineup == "S" ? GameMode::kSoccer : GameMode::kHockey;
    for (Side side : {Side::White, Side::Black}) {
      const char kind = lineup == "S" ? 'S' : lineup[side_number(side) - 1];
      state.setup.attacker_count[side] = kind == 'D' ? 2 : 3;
      state.setup.defender_count[side] = kind == 'A' ? 2 : 3;
    }
    rules.setup_kickoff(state.game.game_board);
    rules.set_goal_rows();
    state.game.side_to_move = Side::Black;
    game.load_position();
    rules.copy_position(1);
  }

  bool legal(int fr, int fc, int tr, int tc, int pr = 0, int pc = 0) {
    return rules.board_rules(1).is_legal_move(rules.plies().side(1),
                                              Move::between({fr, fc}, {tr, tc}, {pr, pc}));
  }
};

}  // namespace gp::test
