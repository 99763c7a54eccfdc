// Move-tree counts (perft): the plain ray reference, the move order, divide, and what ends a
// line. The kick-offs' signatures are pinned through the analysis tool (tests/tools).
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "perft_signatures.h"
#include "reference_generator.h"
#include "rules_fixture.h"

namespace gp::test {
namespace {

TEST(Perft, AgreesWithTheRayReference) {
#ifdef NDEBUG
  constexpr int kDepth = 3;
#else
  constexpr int kDepth = 2;
#endif
  for (const PerftSignature& s : {kSignatures[2], kSignatures[5], kSignatures[11]}) {
    RulesFixture f;
    f.state.setup.backward_shots_ok = s.backward_shots_ok;
    f.set_kickoff(s.cols, s.lineup);
    EXPECT_EQ(perft(f.rules, kDepth),
              reference_perft(f.state.setup, f.state.game.game_board, Side::Black, kDepth))
        << describe(s);
  }
}

TEST(Perft, DoesNotDependOnTheMoveOrder) {
  RulesFixture a, b;
  a.random.reseed(1);
  b.random.reseed(99);
  a.set_kickoff(6, "DA");
  b.set_kickoff(6, "DA");
  EXPECT_EQ(perft(a.rules, 3), perft(b.rules, 3));
}

TEST(Perft, DivideIsSortedAddsUpAndLeavesTheStackRestored) {
  RulesFixture f;
  f.set_kickoff(7, "S");
  const Position root = f.rules.plies().board(0);
  const auto entries = perft_divide(f.rules, 2);
  ASSERT_EQ(entries.size(), 63u);
  for (std::size_t i = 1; i < entries.size(); ++i)
    EXPECT_LT(key_of(entries[i - 1].move), key_of(entries[i].move));
  const std::uint64_t sum =
      std::accumulate(entries.begin(), entries.end(), std::uint64_t{0},
                      [](std::uint64_t s, const DivideEntry& e) { return s + e.count; });
  EXPECT_EQ(sum, 3170u);
  EXPECT_EQ(f.rules.plies().board(0), root);
  EXPECT_EQ(perft(f.rules, 2), 3170u) << "a second count from the same stack";
}

TEST(Perft, AGoalDoesNotStopTheCount) {
  // White's attacker on (6,3) can shoot the puck from (7,3) onto Black's home row; the game
  // would end there, but the count goes on with Black's replies.
  RulesFixture f;
  f.set_board("G..../...../...../...../...../..A../..*../g....", Side::White);
  bool saw_goal = false;
  for (const DivideEntry& e : perft_divide(f.rules, 2)) {
    saw_goal |= e.move.puck_row == 8;
    EXPECT_GT(e.count, 0u) << "Black still has moves after every White move";
  }
  EXPECT_TRUE(saw_goal);
  EXPECT_EQ(perft(f.rules, 3),
            reference_perft(f.state.setup, f.state.game.game_board, Side::White, 3));
}

TEST(Perft, ASideWithoutMovesEndsItsLineWithoutALeaf) {
  // White is boxed in: after any of Black's moves White has nothing, so no line reaches ply 2.
  RulesFixture f;
  f.set_board("GDA##/DA###/###../..*../...../...../...../....g", Side::Black);
  EXPECT_GT(perft(f.rules, 1), 0u);
  EXPECT_EQ(perft(f.rules, 2), 0u);
  EXPECT_EQ(perft(f.rules, 3), 0u);
}

}  // namespace
}  // namespace gp::test
