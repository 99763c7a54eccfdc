// The search's own move lists and move making on bitboards, counted as a move tree (perft)
// against the rules' count: the same number of sequences from every kick-off and from random
// positions, with a goal ending a sequence.
#include <gtest/gtest.h>

#include <string>

#include "computer/fast_evaluation.h"
#include "computer/fast_search_worker.h"
#include "computer_fixture.h"
#include "rules/bitboard_samples.h"

namespace gp::test {
namespace {

std::uint64_t bitboard_perft(const FastEvaluation& e, const BitPosition& b, Side side, int depth) {
  SearchMoveList list;
  list_moves(e.moves(), b, side, list);
  EXPECT_EQ(list.count, e.moves().count_moves(b, side));
  if (depth <= 1) return static_cast<std::uint64_t>(list.count);
  std::uint64_t total = 0;
  for (int i = 0; i < list.count; ++i) {
    const BitPosition next = apply_move(b, side, list.move[i]);
    if (!e.goal_scored(next)) total += bitboard_perft(e, next, opponent(side), depth - 1);
  }
  return total;
}

// The same count with the plain generator and the rules' make and unmake.
std::uint64_t rules_perft(Rules& rules, int ply, int depth) {
  const int count = rules.generator().generate_plain(rules.plies(), ply, rules.plies().side(ply));
  if (depth <= 1) return static_cast<std::uint64_t>(count);
  const Side side = rules.plies().side(ply);
  const auto& goal = rules.setup().goal_row;
  std::uint64_t total = 0;
  for (int i = 1; i <= count; ++i) {
    const Move move = rules.plies().moves(ply).move[i];
    rules.make_move(ply, side, move);
    const int puck_row = rules.plies().board(ply).puck_square().row;
    if (puck_row != goal[Side::White] && puck_row != goal[Side::Black]) {
      rules.copy_position(ply + 1);
      total += rules_perft(rules, ply + 1, depth - 1);
    }
    rules.unmake_move(ply, move);
  }
  return total;
}

std::uint64_t both_counts(ComputerFixture& f, int depth, std::uint64_t& rules_count) {
  const BoardGeometry g = make_geometry(f.state.setup);
  const FastEvaluation e(g);
  f.game.load_position();
  f.rules.copy_position(1);
  rules_count = rules_perft(f.rules, 1, depth);
  return bitboard_perft(e, bit_position(f.state.game.game_board, g), f.state.game.side_to_move,
                        depth);
}

TEST(BitboardPerft, SameCountsAsTheRulesFromEveryKickOff) {
  for (int cols = 5; cols <= 8; ++cols) {
    for (bool backward : {false, true}) {
      ComputerFixture f;
      f.state.setup.backward_shots_ok = backward;
      f.set_kickoff(cols);
      std::uint64_t expected = 0;
      const std::uint64_t counted = both_counts(f, 3, expected);
      EXPECT_EQ(counted, expected) << cols << " columns" << (backward ? " backward" : "");
    }
  }
}

// The n-th of a run of random positions: 5 to 8 columns, 4 to 7 pieces a side, blocked squares
// every third time, backward shots and White to move every second.
void set_random_board(ComputerFixture& f, Random& positions, int n) {
  SampleOptions o;
  o.cols = 5 + n % 4;
  o.pieces_per_side = 4 + n % 4;
  o.blocked_squares = n % 3 == 0 ? 4 : 0;
  use_sample_board(f.state.setup, o);
  f.state.setup.backward_shots_ok = n % 2 == 0;
  f.state.game.game_board = random_position(positions, o);
  f.state.game.side_to_move = n % 2 == 0 ? Side::White : Side::Black;
}

TEST(BitboardPerft, SameCountsAsTheRulesFromRandomPositions) {
  Random positions(4242);
  for (int n = 0; n < 16; ++n) {
    ComputerFixture f;
    set_random_board(f, positions, n);
    std::uint64_t expected = 0;
    const std::uint64_t counted = both_counts(f, 3, expected);
    EXPECT_EQ(counted, expected) << board_text(f.state.setup, f.state.game.game_board);
  }
}

bool listed(const FastEvaluation& e, const BitPosition& b, Side side, const SearchMove& move) {
  SearchMoveList list;
  list_moves(e.moves(), b, side, list);
  for (int i = 0; i < list.count; ++i)
    if (list.move[i].packed() == move.packed()) return true;
  return false;
}

// The line test for a quiet move and a reply of the other side against making each and listing
// the other's moves again: every pair from random positions, shots and goalies included.
TEST(BitboardMoves, AMoveAndAReplyStayLegalTogetherExactlyWhenTheLineTestSaysSo) {
  Random positions(515);
  int blocked_pairs = 0;
  for (int n = 0; n < 40; ++n) {
    ComputerFixture f;
    set_random_board(f, positions, n);
    const BoardGeometry g = make_geometry(f.state.setup);
    const FastEvaluation e(g);
    const BitPosition b = bit_position(f.state.game.game_board, g);
    const Side side = f.state.game.side_to_move;
    SearchMoveList moves, replies;
    list_moves(e.moves(), b, side, moves);
    list_moves(e.moves(), b, opponent(side), replies);
    for (int i = 0; i < moves.count; ++i) {
      const SearchMove& move = moves.move[i];
      if (move.puck != kNoSquare) continue;
      const BitPosition after_move = apply_move(b, side, move);
      for (int r = 0; r < replies.count; ++r) {
        const SearchMove& reply = replies.move[r];
        if (move.to == reply.to || move.to == reply.puck) continue;
        const bool both = listed(e, after_move, opponent(side), reply) &&
                          listed(e, apply_move(b, opponent(side), reply), side, move);
        ASSERT_EQ(stay_legal_together(e.moves().attacks(), move, reply), both)
            << n << ": " << int{move.from} << "-" << int{move.to} << " and " << int{reply.from}
            << "-" << int{reply.to} << "/" << int{reply.puck};
        if (!both) ++blocked_pairs;
      }
    }
  }
  EXPECT_GT(blocked_pairs, 0);
}

}  // namespace
}  // namespace gp::test
