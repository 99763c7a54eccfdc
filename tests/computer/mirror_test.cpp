// Both sides are treated alike: the position seen from the other side (rows flipped, White and
// Black swapped, the other side to move) has the mirrored moves, mobilities and scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "computer/evaluation.h"
#include "rules/reference_generator.h"
#include "rules/rules_fixture.h"

namespace gp::test {
namespace {

struct Sample {
  Position board;
  int cols;
  Side side;
  bool backward_shots_ok;
};

// Positions met in random games from several kick-offs, with the side to move.
std::vector<Sample> sample_positions() {
  std::vector<Sample> samples;
  RulesFixture f;
  f.random.reseed(2024);
  const struct {
    int cols;
    const char* lineup;
    bool backward;
  } starts[] = {{5, "AD", false}, {6, "S", true}, {7, "DA", false}, {8, "AA", true}};
  for (const auto& start : starts) {
    f.state.setup.backward_shots_ok = start.backward;
    f.set_kickoff(start.cols, start.lineup);
    for (int turn = 0; turn < 40; ++turn) {
      Rules& r = f.rules;
      samples.push_back({r.plies().board(1), start.cols, r.plies().side(1), start.backward});
      if (r.generate_moves(1) == 0) break;
      r.make_move(1, r.plies().side(1),
                  r.plies().moves(1).move[f.random.random_int(r.plies().moves(1).count)]);
      f.state.game.game_board = r.plies().board(1);
      f.state.game.side_to_move = opponent(f.state.game.side_to_move);
      f.game.load_position();
      r.copy_position(1);
    }
  }
  RulesFixture blocked;
  blocked.set_board("..G.#/.#.../.A.D./..*../#a.d./...../..#a./g....", Side::White);
  samples.push_back({blocked.state.game.game_board, 5, Side::White, false});
  return samples;
}

// The rules set up on one position; start_row is given because the mirror of row 5, the
// puck's start row on 8 rows, is row 4.
struct Examined {
  RulesRecords state;
  Random random{7};
  Rules rules{state.setup, random};
  Game game{rules, state.game};
  std::vector<MoveKey> moves;
  int leaf_value = 0;

  Examined(const Position& board, int cols, Side side, bool backward, int start_row) {
    state.setup.board_rows = 8;
    state.setup.board_cols = cols;
    state.setup.start_row = start_row;
    state.setup.start_col = cols / 2 + 1;
    state.setup.backward_shots_ok = backward;
    state.game.game_board = board;
    state.game.side_to_move = side;
    rules.set_goal_rows();
    game.compute_position_status();  // leaves ply 1 loaded for the side to move
    leaf_value = evaluate_leaf(rules, 1, state.game.side_mobility);
    const MoveList& list = rules.plies().moves(1);
    for (int i = 1; i <= list.count; ++i) moves.push_back(key_of(list.move[i]));
    std::sort(moves.begin(), moves.end());
  }
};

MoveKey mirrored(const MoveKey& m) {
  const auto [fr, fc, tr, tc, pr, pc] = m;
  return {9 - fr, fc, 9 - tr, tc, pr == 0 ? 0 : 9 - pr, pc};
}

TEST(Mirror, SameMovesMobilityAndMirroredScores) {
  const std::vector<Sample> samples = sample_positions();
  ASSERT_GT(samples.size(), 100u);
  for (const Sample& s : samples) {
    const Examined a(s.board, s.cols, s.side, s.backward_shots_ok, 5);
    const Examined b(mirrored_position(s.board, 8, s.cols), s.cols, opponent(s.side),
                     s.backward_shots_ok, 4);
    const std::string where =
        board_text(a.state.setup, s.board) + " side " + std::to_string(side_number(s.side));
    ASSERT_TRUE(is_well_formed_position(b.state.game.game_board, 8, s.cols)) << where;
    std::vector<MoveKey> flipped;
    for (const MoveKey& m : a.moves) flipped.push_back(mirrored(m));
    std::sort(flipped.begin(), flipped.end());
    EXPECT_EQ(b.moves, flipped) << where;
    for (Side side : {Side::White, Side::Black}) {
      EXPECT_EQ(b.state.game.side_mobility[opponent(side)], a.state.game.side_mobility[side])
          << where;
      EXPECT_EQ(b.state.game.side_status[opponent(side)], a.state.game.side_status[side]) << where;
    }
    EXPECT_EQ(b.leaf_value, a.leaf_value) << where;
  }
}

TEST(Mirror, TwiceGivesThePositionBack) {
  RulesFixture f;
  f.set_kickoff(7, "AD");
  Position p = f.state.game.game_board;
  p.cell[4][6] = kBlocked;
  p.cell[3][8] = 55;  // outside the 7-column board: copied as it is
  const Position once = mirrored_position(p, 8, 7);
  EXPECT_EQ(once.cell[3][8], 55);
  EXPECT_EQ(once.cell[5][6], kBlocked);
  EXPECT_EQ(once.cell[8][4], kGoalie) << "White's goalie becomes Black's on the far row";
  EXPECT_EQ(once.puck_square().row, 4);
  EXPECT_EQ(mirrored_position(once, 8, 7), p);
}

}  // namespace
}  // namespace gp::test
