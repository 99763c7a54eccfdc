// The bitboard code against the plain rules: slides against the ray walk, the generator's list
// move for move (and the random numbers it draws) against the plain generator, and the move
// counts against the plain counts, over many random positions and seeds.
#include "rules/bitboard.h"

#include <gtest/gtest.h>

#include <string>

#include "rules/analyse.h"
#include "rules/bitboard_moves.h"
#include "rules/bitboard_samples.h"
#include "rules/rules.h"
#include "rules_fixture.h"

namespace gp::test {
namespace {

// Checks the fast bitboard code by computing the same answer a slower way and demanding equality.
// The table tests compare slides, rays and in-between squares with step-by-step walks over the 8
// by 8 word. The generator tests load a position into ply 1 of a Bench, run the plain and the fast
// generator from the same seed, and compare lists, random state and move counts. Positions come
// from random scattering, from crowded boards and from random play. Seeds are fixed, so a failure
// can be repeated, and the failure text carries the board, side and shot rule.
Bitboard random_word(Random& random, int density) {
  Bitboard b = 0;
  for (int sq = 0; sq < kBoardSquares; ++sq)
    if (random.random_int(100) <= density) b |= bit_of(sq);
  return b;
}

TEST(AttackTables, SlidesAgreeWithTheRayWalk) {
  const AttackTables& t = AttackTables::instance();
  Random random(7);
  // random_int(100) gives 1 to 100, so density 0 leaves the word empty and density 100 fills it;
  // the slides are thus tested with no blocker and with every square blocked.
  for (int density : {0, 10, 30, 60, 100}) {
    for (int k = 0; k < 200; ++k) {
      const Bitboard blockers = random_word(random, density);
      for (int sq = 0; sq < kBoardSquares; ++sq) {
        ASSERT_EQ(t.rook(sq, blockers), rook_attacks_by_rays(sq, blockers)) << sq;
        ASSERT_EQ(t.bishop(sq, blockers), bishop_attacks_by_rays(sq, blockers)) << sq;
      }
    }
  }
}

// Walking from a square in each of the eight directions, the squares passed before reaching
// another are exactly those between the two; squares on no common line have none between.
TEST(AttackTables, BetweenHoldsTheSquaresPassedOnTheWay) {
  const AttackTables& t = AttackTables::instance();
  constexpr int kSteps[8][2] = {{0, 1}, {0, -1}, {1, 0},  {-1, 0},
                                {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  for (int a = 0; a < kBoardSquares; ++a) {
    Bitboard aligned = 0;
    for (const auto& step : kSteps) {
      Bitboard passed = 0;
      for (int row = a / 8 + step[0], col = a % 8 + step[1];
           row >= 0 && row < 8 && col >= 0 && col < 8; row += step[0], col += step[1]) {
        const int b = row * 8 + col;
        // The comparison comes before b is added, so neither end counts as between. From square 0
        // going right, b = 1 expects nothing, b = 2 expects square 1, and b = 3 expects squares 1
        // and 2.
        ASSERT_EQ(t.between(a, b), passed) << a << " " << b;
        aligned |= bit_of(b);
        passed |= bit_of(b);
      }
    }
    for (int b = 0; b < kBoardSquares; ++b) {
      // The square a itself was never reached by the walk, so this also demands that nothing lies
      // between a square and itself.
      if (!has_square(aligned, b)) {
        ASSERT_EQ(t.between(a, b), 0u) << a << " " << b;
      }
    }
  }
}

// The eight rays of a square split its slide over an empty word; each names its direction, the
// way back is the opposite one, and the ascending rays hold only higher squares.
TEST(AttackTables, RaysSplitTheSlideByDirection) {
  const AttackTables& t = AttackTables::instance();
  for (int sq = 0; sq < kBoardSquares; ++sq) {
    Bitboard all = 0;
    for (int d = 0; d < AttackTables::kDirections; ++d) {
      const Bitboard ray = t.ray(sq, d);
      // Rays may not overlap. Together with the check of their union below, this means each square
      // of the open slide belongs to exactly one direction.
      ASSERT_EQ(all & ray, 0u) << sq << " " << d;
      all |= ray;
      // r &= r - 1 clears the lowest set bit, so the loop visits each square of the ray once.
      for (Bitboard r = ray; r; r &= r - 1) {
        const int to = lowest_square(r);
        ASSERT_EQ(t.direction(sq, to), d) << sq << " " << to;
        ASSERT_EQ(t.direction(to, sq), AttackTables::opposite(d)) << sq << " " << to;
        ASSERT_EQ(AttackTables::ascends(d), to > sq) << sq << " " << to;
      }
    }
    ASSERT_EQ(all, rook_attacks_by_rays(sq, 0) | bishop_attacks_by_rays(sq, 0)) << sq;
    for (int to = 0; to < kBoardSquares; ++to) {
      // sq is not on its own rays, so a square has no direction to itself either.
      if (!has_square(all, to)) {
        ASSERT_EQ(t.direction(sq, to), AttackTables::kNoDirection) << sq << " " << to;
      }
    }
  }
}

TEST(AttackTables, KingStepsStayOnTheWord) {
  const AttackTables& t = AttackTables::instance();
  EXPECT_EQ(bit_count(t.king(square_of(1, 1))), 3);
  EXPECT_EQ(bit_count(t.king(square_of(1, 8))), 3);
  EXPECT_EQ(bit_count(t.king(square_of(4, 8))), 5);
  EXPECT_EQ(bit_count(t.king(square_of(4, 4))), 8);
  EXPECT_FALSE(has_square(t.king(square_of(4, 8)), square_of(5, 1)));  // no wrap-around
}

// One rules set-up whose ply 1 holds a given position for a given side.
struct Bench {
  // Members are built in the order they are declared, and each initialiser uses members above it:
  // rules needs state and random, game needs rules and state. Reordering them would use objects
  // not yet built.
  RulesRecords state;
  Random random{1};
  Rules rules{state.setup, random};
  Game game{rules, state.game};

  // Fills in the set-up and the game record first, because load_position and copy_position then
  // carry them on to ply 1, where both generators are run.
  void load(const Position& position, int rows, int cols, Side side, bool backward) {
    SampleOptions o;
    o.rows = rows;
    o.cols = cols;
    use_sample_board(state.setup, o);
    state.setup.backward_shots_ok = backward;
    state.game.game_board = position;
    state.game.side_to_move = side;
    game.load_position();
    rules.copy_position(1);
  }

  // Both generators from the same random state must give the same list and leave the
  // random source in the same state.
  void expect_same_lists(std::uint64_t seed, const std::string& where) {
    random.reseed(seed);
    const int plain_count =
        rules.generator().generate_plain(rules.plies(), 1, rules.plies().side(1));
    // A copy, not a reference: the fast generator writes to the same ply's list and would
    // overwrite the result it is to be compared with.
    const MoveList plain = rules.plies().moves(1);
    const std::uint64_t plain_state = random.state();
    random.reseed(seed);
    // Emptied so that moves left by the plain generator cannot pass for output of the fast one.
    rules.plies().moves(1) = MoveList{};
    const int fast_count = rules.generator().generate(rules.plies(), 1, rules.plies().side(1));
    ASSERT_EQ(fast_count, plain_count) << where;
    ASSERT_EQ(rules.plies().moves(1).count, plain.count) << where;
    for (int i = 1; i <= plain.count; ++i)
      ASSERT_EQ(rules.plies().moves(1).move[i], plain.move[i]) << where << " move " << i;
    // An equal list is not enough. If one generator drew more or fewer numbers, everything drawn
    // after it from the shared source would differ, and so would the rest of a game.
    ASSERT_EQ(random.state(), plain_state) << where << ": different numbers drawn";
  }

  // Counts for both sides, whichever is to move. generate_plain writes its list to ply 1, so
  // afterwards that list is Black's, the last side tried; a caller that needs the moves must
  // generate them again.
  void expect_same_counts(const std::string& where) {
    const BoardGeometry geometry = make_geometry(state.setup);
    const BitboardMoves moves(geometry);
    const BitPosition bits = bit_position(rules.plies().board(1), geometry);
    for (Side side : {Side::White, Side::Black}) {
      const int plain = rules.generator().generate_plain(rules.plies(), 1, side);
      ASSERT_EQ(moves.count_moves(bits, side), plain) << where << " side " << side_number(side);
    }
  }
};

std::string describe(const RulesRecords& state, const Position& p, Side side, bool backward) {
  return board_text(state.setup, p) + " side " + std::to_string(side_number(side)) +
         (backward ? " backward" : "");
}

TEST(BitboardGenerator, SameListAndDrawsAsThePlainGeneratorOnScatteredPositions) {
  Random positions(2025);
  for (int cols = 5; cols <= 8; ++cols) {
    for (int blocked : {0, 3}) {
      for (int n = 0; n < 60; ++n) {
        SampleOptions o;
        o.cols = cols;
        o.blocked_squares = blocked;
        // Even n gives six pieces a side and odd n seven. Every fifth position may also have the
        // puck on row 1 or 8.
        o.pieces_per_side = 6 + (n % 2);
        o.puck_on_goal_rows = n % 5 == 0;
        const Position p = random_position(positions, o);
        for (Side side : {Side::White, Side::Black}) {
          for (bool backward : {false, true}) {
            // A fresh bench for each side and shot rule, so no list or setting carries over from
            // the case before.
            Bench b;
            b.load(p, 8, cols, side, backward);
            const std::string where = describe(b.state, p, side, backward);
            // Two unrelated seeds for each position, since the order of the list depends on the
            // numbers drawn; n = 3 gives 1003 and 236.
            b.expect_same_lists(1000 + n, where);
            b.expect_same_lists(77 * n + 5, where);
            b.expect_same_counts(where);
          }
        }
      }
    }
  }
}

// Crowded boards put many pieces next to the puck, with shots in every direction.
TEST(BitboardGenerator, SameListAndCountsWithManyPiecesAroundThePuck) {
  Random positions(99);
  for (int n = 0; n < 200; ++n) {
    SampleOptions o;
    // Widths run 5, 6, 7, 8 in turn. The tightest case, 5 columns with 8 blocked squares, puts up
    // to 14 pieces, the puck and the blocks on 40 squares, leaving about 17 free.
    o.cols = 5 + n % 4;
    o.pieces_per_side = 7;
    o.blocked_squares = n % 3 == 0 ? 8 : 0;
    const Position p = random_position(positions, o);
    for (Side side : {Side::White, Side::Black}) {
      Bench b;
      b.load(p, 8, o.cols, side, n % 2 == 0);
      const std::string where = describe(b.state, p, side, n % 2 == 0);
      b.expect_same_lists(n, where);
      b.expect_same_counts(where);
    }
  }
}

// Positions that games reach: random play from every kick-off.
TEST(BitboardGenerator, SameListAndCountsAlongRandomGames) {
  for (int cols = 5; cols <= 8; ++cols) {
    for (const char* lineup : {"AA", "DA", "S"}) {
      Bench b;
      // The game has its own random source because the list check reseeds the bench's; sharing one
      // would tie the moves played to the seeds of the checks.
      Random play(static_cast<std::uint64_t>(cols) * 31 + lineup[0]);
      b.state.setup.board_rows = 8;
      b.state.setup.board_cols = cols;
      b.state.setup.game_mode = std::string(lineup) == "S" ? GameMode::kSoccer : GameMode::kHockey;
      for (Side side : {Side::White, Side::Black}) {
        const char kind =
            b.state.setup.game_mode == GameMode::kSoccer ? 'S' : lineup[side_number(side) - 1];
        // 'A' gives three attackers and two defenders, 'D' two and three, and 'S' three of both.
        b.state.setup.attacker_count[side] = kind == 'D' ? 2 : 3;
        b.state.setup.defender_count[side] = kind == 'A' ? 2 : 3;
      }
      b.rules.setup_kickoff(b.state.game.game_board);
      b.rules.set_goal_rows();
      b.state.game.side_to_move = Side::Black;
      for (int turn = 0; turn < 80; ++turn) {
        b.game.load_position();
        b.rules.copy_position(1);
        const std::string where =
            describe(b.state, b.state.game.game_board, b.state.game.side_to_move, false) +
            " turn " + std::to_string(turn);
        // The seed changes from turn to turn, so the generators are not compared on the same run
        // of numbers throughout a game.
        b.expect_same_lists(play.state() + turn, where);
        b.expect_same_counts(where);
        b.rules.plies().side(1) = b.state.game.side_to_move;
        // The count check left Black's list at ply 1, so the moves are generated again for the
        // side to move before one is picked.
        const int n =
            b.rules.generator().generate_plain(b.rules.plies(), 1, b.rules.plies().side(1));
        // Without a move the game is over, and there would be no entry to pick; otherwise
        // random_int(n) gives 1 to n, matching a list that starts at 1.
        if (n == 0) break;
        b.rules.make_move(1, b.state.game.side_to_move,
                          b.rules.plies().moves(1).move[play.random_int(n)]);
        // The next turn loads ply 1 from the game record, so the board after the move has to be
        // stored there first.
        b.state.game.game_board = b.rules.plies().board(1);
        const int puck_row = b.state.game.game_board.puck_square().row;
        // The puck on either end row is a goal and ends the game.
        if (puck_row == 1 || puck_row == 8) break;
        b.state.game.side_to_move = opponent(b.state.game.side_to_move);
      }
    }
  }
}

TEST(BitPosition, ReadsEveryKindOfSquare) {
  RulesRecords state;
  // Rows are written from row 1 on, with White in capitals and Black in small letters; * is the
  // puck and # a blocked square. So "..*#d" in fourth place puts the puck on (4,3), a block on
  // (4,4) and a black defender on (4,5).
  ASSERT_TRUE(parse_board_text("G..../.A.../...../..*#d/...../..D../...a./g....", state.setup,
                               state.game.game_board));
  const BoardGeometry g = make_geometry(8, 5, false);
  const BitPosition b = bit_position(state.game.game_board, g);
  EXPECT_EQ(b.by_kind[Side::White][kGoalie], bit_of(square_of(1, 1)));
  EXPECT_EQ(b.by_kind[Side::White][kAttacker], bit_of(square_of(2, 2)));
  EXPECT_EQ(b.by_kind[Side::White][kDefender], bit_of(square_of(6, 3)));
  EXPECT_EQ(b.by_kind[Side::Black][kDefender], bit_of(square_of(4, 5)));
  EXPECT_EQ(b.blocked, bit_of(square_of(4, 4)));
  EXPECT_EQ(b.puck_square, square_of(4, 3));
  // Six pieces, the puck and the blocked square: occupied includes all that can stop a slide, not
  // just pieces.
  EXPECT_EQ(bit_count(b.occupied), 8);
  // On a 5-column board the word still has eight columns; the squares beyond the board are held in
  // off_board and must not show up as occupied.
  EXPECT_EQ(b.occupied & g.off_board, 0u);
}

}  // namespace
}  // namespace gp::test
