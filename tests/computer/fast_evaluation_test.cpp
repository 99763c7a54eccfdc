// The table-driven evaluation against the plain one: the same per-side scores and leaf values
// over many random positions, goals and boxed-in sides included; bounds given without counting
// moves that hold the value.
#include "computer/fast_evaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "computer/evaluation.h"
#include "computer/fast_frontier.h"
#include "computer/fast_search_worker.h"
#include "computer_fixture.h"
#include "rules/analyse.h"
#include "rules/bitboard_samples.h"
#include "rules/rules.h"
#include "rules/side_score.h"

namespace gp::test {
namespace {

struct Comparison {
  ComputerRecords state;
  Random random{3};
  Rules rules{state.setup, random};
  Game game{rules, state.game};

  void load(const Position& p, int cols, bool backward) {
    SampleOptions o;
    o.cols = cols;
    use_sample_board(state.setup, o);
    state.setup.backward_shots_ok = backward;
    state.game.game_board = p;
    state.game.side_to_move = Side::White;
    game.load_position();
    rules.copy_position(1);
  }

  void expect_same_values(const std::string& where) {
    BySide<int> mobility{0, 0};
    for (Side side : {Side::White, Side::Black})
      mobility[side] = rules.generator().generate_plain(rules.plies(), 1, side);
    const FastEvaluation fast(make_geometry(state.setup));
    const BitPosition b = bit_position(rules.plies().board(1), make_geometry(state.setup));
    for (Side side : {Side::White, Side::Black}) {
      rules.plies().side(1) = side;
      ASSERT_EQ(fast.side_score(b, side, mobility[side]), side_score_at(rules, 1, side, mobility))
          << where << " score of side " << side_number(side);
      const int leaf = evaluate_leaf(rules, 1, mobility);
      ASSERT_EQ(fast.leaf_value(b, side), leaf) << where << " leaf for side " << side_number(side);
      int lower = 0, upper = 0;
      if (fast.leaf_bounds(b, side, lower, upper)) {
        ASSERT_LE(lower, leaf) << where;
        ASSERT_GE(upper, leaf) << where;
      }
    }
  }
};

TEST(FastEvaluation, SameScoresAndLeafValuesAsThePlainEvaluation) {
  Random positions(31337);
  for (int cols = 5; cols <= 8; ++cols) {
    for (int n = 0; n < 300; ++n) {
      SampleOptions o;
      o.cols = cols;
      o.pieces_per_side = 5 + n % 3;
      o.blocked_squares = n % 4 == 0 ? 6 : 0;
      o.puck_on_goal_rows = n % 3 == 0;
      const Position p = random_position(positions, o);
      Comparison c;
      c.load(p, cols, n % 2 == 1);
      c.expect_same_values(board_text(c.state.setup, p));
    }
  }
}

// A side with no move loses even when it is not its turn; a goal decides before anything.
TEST(FastEvaluation, DecidedPositionsAgree) {
  const char* const positions[] = {
      "G..../...../..*../...../...../...../A..../gADAD",  // Black boxed in
      "G..../...../...../...../...../...../A..../gAD*D",  // the puck on Black's home row
      "G.*../...../...../...../...../...../A..../gADAD",  // a goal for Black, Black boxed in
      "G..../..*../...../...../...../...../...../....g",  // open lines for Black
  };
  for (const char* text : positions) {
    Comparison c;
    ASSERT_TRUE(parse_board_text(text, c.state.setup, c.state.game.game_board)) << text;
    c.load(c.state.game.game_board, 5, false);
    c.expect_same_values(text);
  }
}

// The distances for every puck square at once: spread from the pieces' rows and columns and
// added to the part from the start square, they are the per-square sums; eight pieces as far
// apart as the word allows fill a byte the most.
TEST(FastEvaluation, DistanceSpreadGivesTheDistancesFromEveryPuckSquare) {
  const FastEvaluation e(make_geometry(8, 8, false));
  const Bitboard far_apart = bit_of(square_of(1, 1)) | bit_of(square_of(1, 8)) |
                             bit_of(square_of(8, 1)) | bit_of(square_of(8, 8)) |
                             bit_of(square_of(1, 2)) | bit_of(square_of(8, 7)) |
                             bit_of(square_of(2, 1)) | bit_of(square_of(7, 8));
  std::vector<Bitboard> cases{far_apart, bit_of(square_of(4, 5)), 0};
  Random random(5);
  for (int n = 0; n < 50; ++n) {
    Bitboard pieces = 0;
    for (int k = 0; k < 8; ++k) pieces |= bit_of(random.random_int(kBoardSquares) - 1);
    cases.push_back(pieces);
  }
  for (Bitboard pieces : cases) {
    const auto spread = FastEvaluation::distance_spread(pieces);
    const int start = e.distances(pieces, 0) - FastEvaluation::spread_at(spread, 0);
    for (int puck = 0; puck < kBoardSquares; ++puck)
      ASSERT_EQ(start + FastEvaluation::spread_at(spread, puck), e.distances(pieces, puck))
          << pieces << " " << puck;
  }
}

std::vector<std::uint32_t> sorted_keys(const SearchMoveList& list) {
  std::vector<std::uint32_t> keys;
  for (int i = 0; i < list.count; ++i) {
    const SearchMove& m = list.move[i];
    keys.push_back(static_cast<std::uint32_t>(m.from) << 24 | m.to << 16 | m.puck << 8 | m.kind);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The last ply works out its children's leaf values from its own counts: they must be those of
// the evaluation on every child, for every move of a position, with either side to move; and
// the bounds it gives without counting, for one child or for all quiet moves together, must
// hold the values. A move left out of the touching list must be quiet: no shot, and no gain in
// open lines.
struct FrontierCheck {
  int bounded = 0;
  int passed_as_quiet = 0;
  int boxed_in = 0;  // children where a side has no move

  void check(const GameSetup& setup, const Position& p) {
    const BoardGeometry g = make_geometry(setup);
    const FastEvaluation e(g);
    const BitPosition b = bit_position(p, g);
    for (Side side : {Side::White, Side::Black}) {
      const FrontierNode node(e, b, side);
      SearchMoveList expected, listed;
      list_moves(e.moves(), b, side, expected);
      node.list_moves(listed);
      ASSERT_EQ(sorted_keys(listed), sorted_keys(expected)) << board_text(setup, p);
      SearchMoveList touching;
      node.list_moves(touching, true);
      const std::vector<std::uint32_t> touching_keys = sorted_keys(touching);
      const int quiet_bound = node.quiet_moves_upper_bound();
      for (int i = 0; i < expected.count; ++i) {
        const SearchMove& m = expected.move[i];
        const BitPosition child = apply_move(b, side, m);
        SearchMoveList one;
        one.count = 1;
        one.move[0] = m;
        const bool listed_as_touching = std::binary_search(
            touching_keys.begin(), touching_keys.end(), sorted_keys(one).front());
        // Quiet: no shot, and the mover's open lines do not gain on the opponent's.
        const auto line_balance = [&](const BitPosition& x) {
          return e.open_lines(x.occupied, side, x.puck_square) -
                 e.open_lines(x.occupied, opponent(side), x.puck_square);
        };
        const bool quiet = m.puck == kNoSquare && line_balance(child) <= line_balance(b);
        if (!listed_as_touching) {
          ASSERT_TRUE(quiet) << board_text(setup, p) << " move " << i;
          ++passed_as_quiet;
          ASSERT_LE(-e.leaf_value(child, opponent(side)), quiet_bound)
              << board_text(setup, p) << " move " << i;
        }
        const int leaf = e.leaf_value(child, opponent(side));
        if ((leaf == kWinScore || leaf == -kWinScore) && !e.goal_scored(child)) ++boxed_in;
        // Twice: a node counts its first children slider by slider and the later ones (here
        // every one the second time) from the tables it makes then.
        for (int pass = 0; pass < 2; ++pass) {
          ASSERT_EQ(node.leaf_value_after(m), leaf)
              << board_text(setup, p) << " side " << side_number(side) << " move " << int(m.from)
              << "->" << int(m.to) << " puck " << int(m.puck) << " pass " << pass;
        }
        int lower = 0, upper = 0;
        if (node.value_bounds_after(m, lower, upper)) {
          ASSERT_LE(lower, -leaf) << board_text(setup, p) << " move " << i;
          ASSERT_GE(upper, -leaf) << board_text(setup, p) << " move " << i;
          ASSERT_EQ(node.bounded_leaf_value_after(m, lower), leaf)
              << board_text(setup, p) << " move " << i;
          ++bounded;
        }
      }
    }
  }
};

TEST(FrontierNode, ChildLeafValuesAreTheEvaluationsOfTheChildren) {
  Random positions(808);
  FrontierCheck check;
  for (int n = 0; n < 400; ++n) {
    SampleOptions o;
    o.cols = 5 + n % 4;
    o.pieces_per_side = 3 + n % 5;
    o.blocked_squares = n % 6 == 0 ? 5 : (n % 6 == 3 ? 24 : 0);
    GameSetup setup;
    use_sample_board(setup, o);
    setup.backward_shots_ok = n % 2 == 0;
    check.check(setup, random_position(positions, o));
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(check.bounded, 1000);
  EXPECT_GT(check.passed_as_quiet, 1000);
}

// Cramped sides, which a move can leave without a move: the bounds must then not be given,
// and the lost score must come out of the counts.
TEST(FrontierNode, ChildrenWithASideLeftWithoutMovesAreLostForIt) {
  const char* const boards[] = {
      "G..../...../..*../...../...../...A./...../gAD.D",  // White's slide fills Black's row
      "GADAD/####./..*../...../....d/...../...../....g",  // Black's slide shuts White in
      "GADAD/#####/..*../...../...../...../...../....g",  // White has no move at all
      "GA.D./#...#/..*../...../...../...../...../d.g.d",  // goalies jumping over and not
  };
  FrontierCheck check;
  for (const char* text : boards) {
    GameSetup setup;
    Position p;
    ASSERT_TRUE(parse_board_text(text, setup, p)) << text;
    check.check(setup, p);
    if (HasFatalFailure()) return;
  }
  EXPECT_GE(check.boxed_in, 3);
}

}  // namespace
}  // namespace gp::test
