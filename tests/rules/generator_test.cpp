// The move generator against an independent ray-walking reference, over many positions reached
// by random play; and making and taking back every generated move.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "reference_generator.h"
#include "rules_fixture.h"

namespace gp::test {
namespace {

std::vector<MoveKey> generated(Rules& rules, int ply) {
  const int n = rules.generate_moves(ply);
  std::vector<MoveKey> keys;
  for (int i = 1; i <= n; ++i) {
    EXPECT_EQ(rules.plies().moves(ply).move[i].tag, 1);
    keys.push_back(key_of(rules.plies().moves(ply).move[i]));
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::vector<std::pair<int, int>> squares_of(const PieceList& list) {
  std::vector<std::pair<int, int>> squares;
  for (int k = 1; k <= list.count; ++k) squares.emplace_back(list.entry[k].row, list.entry[k].col);
  std::sort(squares.begin(), squares.end());
  return squares;
}

struct PiecesAndLists {
  Position board;
  BySide<PieceList> lists;
};

// Every generated move is made and taken back at ply 1; afterwards ply 1 must equal what it was.
void check_make_and_unmake(RulesFixture& f) {
  Rules& r = f.rules;
  const Side side = r.plies().side(1);
  const PiecesAndLists before{r.plies().board(1), r.plies().piece_lists(1)};
  const MoveList list = r.plies().moves(1);
  for (int i = 1; i <= list.count; ++i) {
    const Move& m = list.move[i];
    r.make_move(1, side, m);
    const Position& b = r.plies().board(1);
    const bool shot = m.puck_row != 0;
    ASSERT_TRUE(r.check_position_consistency(1));
    EXPECT_TRUE(owns(side, b.cell[m.to_row][m.to_col]));
    if (shot) {
      EXPECT_EQ(b.cell[m.puck_row][m.puck_col], kPuck);
      EXPECT_EQ(b.puck_square().row, m.puck_row);
      EXPECT_EQ(b.puck_square().col, m.puck_col);
    } else {
      EXPECT_EQ(b.puck_square().row, before.board.puck_square().row);
      EXPECT_EQ(b.puck_square().col, before.board.puck_square().col);
    }
    r.unmake_move(1, m);
    ASSERT_EQ(r.plies().board(1), before.board) << "after taking back move " << i;
    // The lists come back from ply 0, so they name the same squares, maybe in another order.
    for (Side s : kBothSides)
      ASSERT_EQ(squares_of(r.plies().pieces(1, s)), squares_of(before.lists[s]));
  }
}

// Plays random moves from a kick-off; at every position the generator must agree with the
// reference and every move must be taken back cleanly.
// Fewer games without optimisation, where the self-checks make every move slow.
#ifdef NDEBUG
constexpr int kGamesPerLineUp = 8;
#else
constexpr int kGamesPerLineUp = 2;
#endif

void random_games(int cols, const std::string& lineup, bool backward, std::uint64_t seed) {
  RulesFixture f;
  f.random.reseed(seed);
  f.state.setup.backward_shots_ok = backward;
  for (int game = 0; game < kGamesPerLineUp; ++game) {
    f.set_kickoff(cols, lineup);
    for (int turn = 0; turn < 60; ++turn) {
      Rules& r = f.rules;
      const auto expected =
          ReferenceGenerator(f.state.setup, r.plies().board(1), r.plies().side(1)).moves();
      ASSERT_EQ(generated(r, 1), expected)
          << "cols " << cols << " game " << game << " turn " << turn << " board "
          << board_text(f.state.setup, r.plies().board(1));
      check_make_and_unmake(f);
      if (r.plies().moves(1).count == 0) break;
      const Move m = r.plies().moves(1).move[f.random.random_int(r.plies().moves(1).count)];
      r.make_move(1, r.plies().side(1), m);
      f.state.game.game_board = r.plies().board(1);
      const int puck_row = f.state.game.game_board.puck_square().row;
      if (puck_row == 1 || puck_row == 8) break;  // a goal ends the game
      f.state.game.side_to_move = opponent(f.state.game.side_to_move);
      f.game.load_position();
      r.copy_position(1);
    }
  }
}

TEST(GenerateMoves, AgreesWithRayReferenceInRandomGames) {
  random_games(5, "AA", false, 1);
  random_games(6, "DA", true, 2);
  random_games(7, "AD", false, 3);
  random_games(8, "S", true, 4);
  random_games(8, "DD", false, 5);
}

TEST(GenerateMoves, AgreesWithRayReferenceAroundBlockedSquares) {
  RulesFixture f;
  f.set_board("..G.#/.#.../.A.D./..*../#a.d./...../..#a./g....", Side::White);
  const auto expected =
      ReferenceGenerator(f.state.setup, f.rules.plies().board(1), Side::White).moves();
  EXPECT_EQ(generated(f.rules, 1), expected);
}

TEST(GenerateMoves, SameSetInAFreshOrderEachCall) {
  RulesFixture f;
  f.set_kickoff(8);
  std::vector<Move> first(f.rules.plies().moves(1).move.begin() + 1,
                          f.rules.plies().moves(1).move.begin() + 1 + f.rules.generate_moves(1));
  std::vector<Move> second(f.rules.plies().moves(1).move.begin() + 1,
                           f.rules.plies().moves(1).move.begin() + 1 + f.rules.generate_moves(1));
  EXPECT_NE(first, second);
  auto less = [](const Move& a, const Move& b) { return key_of(a) < key_of(b); };
  std::sort(first.begin(), first.end(), less);
  std::sort(second.begin(), second.end(), less);
  EXPECT_EQ(first, second);
}

TEST(GenerateMoves, BoxedInSideHasNoMoves) {
  // White's goalie is hemmed in by its own pieces on row 1; the others are walled in.
  RulesFixture f;
  f.set_board("GAD../AD.../...../..*../...../...../...../....g", Side::White);
  EXPECT_GT(f.rules.generate_moves(1), 0);
  f.set_board("GDA##/DA###/###../..*../...../...../...../....g", Side::White);
  EXPECT_EQ(f.rules.generate_moves(1), 0);
}

TEST(GenerateMoves, GoaliesNeverShoot) {
  // Black's goalie stands next to the puck on (7,3) and may only slide along row 8.
  RulesFixture f;
  f.set_board("G..../...../...../...../...../...../..*../..g..", Side::Black);
  const int n = f.rules.generate_moves(1);
  EXPECT_EQ(n, 4);
  for (int i = 1; i <= n; ++i) {
    EXPECT_EQ(f.rules.plies().moves(1).move[i].to_row, 8);
    EXPECT_EQ(f.rules.plies().moves(1).move[i].puck_row, 0);
  }
}

TEST(GenerateMoves, TheCountStaysAtMaxMovesWhenMoreMovesExist) {
  // No position of seven pieces a side comes near 256 moves, so the attacker beside the puck
  // is listed seven times: about 40 moves each.
  RulesFixture f;
  f.state.setup.backward_shots_ok = true;
  f.set_board("......../......../......../...A..../...*..../......../......../........",
              Side::White);
  PieceList& list = f.rules.plies().pieces(1, Side::White);
  const int once = f.rules.generate_moves(1);
  ASSERT_GT(once * kMaxPieces, kMaxMoves);
  list.count = kMaxPieces;
  for (int k = 1; k <= kMaxPieces; ++k) list.entry[k] = list.entry[1];
  EXPECT_EQ(f.rules.generate_moves(1), kMaxMoves);
  EXPECT_EQ(f.rules.plies().moves(1).count, kMaxMoves);
  for (int i = 1; i <= kMaxMoves; ++i)
    EXPECT_TRUE(f.rules.board_rules(1).is_legal_move(Side::White, f.rules.plies().moves(1).move[i]))
        << i;
}

// ---- The self-check after every make and unmake ----

TEST(CheckPositionConsistency, FindsEveryKindOfDamage) {
  RulesFixture f;
  f.set_kickoff(6, "DA");
  Rules& r = f.rules;
  EXPECT_TRUE(r.check_position_consistency(1));
  const Position good = r.plies().board(1);
  const BySide<PieceList> lists = r.plies().piece_lists(1);
  const auto damaged = [&](auto damage) {
    r.plies().board(1) = good;
    r.plies().piece_lists(1) = lists;
    damage(r.plies().board(1), r.plies().piece_lists(1));
    return !r.check_position_consistency(1);
  };
  EXPECT_TRUE(damaged([](Position& b, auto&) { b.cell[4][1] = kPuck; })) << "a second puck";
  EXPECT_TRUE(damaged([](Position& b, auto&) { b.cell[0][4] = 1; })) << "header names no puck";
  EXPECT_TRUE(damaged([](Position& b, auto&) { b.set_piece_count(Side::White, 5); }))
      << "header count";
  EXPECT_TRUE(damaged([](Position& b, auto&) { b.cell[4][1] = 7; })) << "unknown code";
  EXPECT_TRUE(damaged([](Position&, auto& l) {
    l[Side::White].entry[1] = {4, 1};
  })) << "a list entry on an empty square";
  EXPECT_TRUE(damaged([](Position&, auto& l) {
    l[Side::Black].entry[2] = l[Side::Black].entry[1];
  })) << "a square listed twice";
  EXPECT_TRUE(damaged([](Position&, auto& l) { --l[Side::Black].count; })) << "a piece not listed";
  EXPECT_FALSE(damaged([](Position& b, auto&) { b.cell[3][7] = 7; }))
      << "outside the 6-column board nothing is checked";
}

#ifndef NDEBUG
TEST(SelfCheckDeathTest, MakeAndUnmakeStopOnAnInconsistentPosition) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  RulesFixture f;
  f.set_kickoff(5, "AA");
  Rules& r = f.rules;
  const Move step{1, 6, 2, 5, 2, 0, 0};  // Black's attacker one square forward
  ASSERT_TRUE(r.board_rules(1).is_legal_move(Side::Black, step));

  // A piece list that names an empty square is caught at the next make.
  r.plies().pieces(1, Side::White).entry[1] = {4, 1};
  EXPECT_DEATH(r.make_move(1, Side::Black, step), "inconsistent position at ply 1 after make_move");

  // Unmake restores the lists from the parent ply: damage there is caught after the unmake.
  r.copy_position(1);
  r.plies().pieces(0, Side::White).entry[1] = {4, 1};
  r.make_move(1, Side::Black, step);
  EXPECT_DEATH(r.unmake_move(1, step), "inconsistent position at ply 1 after unmake_move");
}
#else
TEST(SelfCheckDeathTest, MakeAndUnmakeStopOnAnInconsistentPosition) {
  GTEST_SKIP() << "the self-check runs in builds without NDEBUG";
}
#endif

}  // namespace
}  // namespace gp::test
