// Move-tree counts of the kick-offs, pinned. Depth 4 runs only in optimised builds; the widest
// boards at depth 4 are in a disabled test (run with --gtest_also_run_disabled_tests).
#include <gtest/gtest.h>

#include <numeric>

#include "reference_generator.h"
#include "rules_fixture.h"

namespace gp::test {
namespace {

struct PerftCase {
  int cols;
  const char* lineup;  // White's and Black's: A = 3 attackers, D = 3 defenders; S = soccer
  bool backward_shots_ok;
  std::array<std::uint64_t, 5> count;  // depths 1..4
};

const PerftCase kPerft[] = {
    {5, "AA", false, {0, 48, 1901, 90675, 3872240}},
    {6, "AA", false, {0, 58, 2755, 158000, 8148253}},
    {7, "AA", false, {0, 68, 3769, 252149, 15167776}},
    {8, "AA", false, {0, 77, 4793, 361680, 24488358}},
    {6, "DD", false, {0, 54, 2579, 144539, 7578052}},
    {7, "AD", false, {0, 61, 3380, 216652, 13130859}},
    {5, "S", false, {0, 43, 1482, 67072, 2733520}},
    {8, "S", false, {0, 72, 4114, 302361, 20030983}},
    {6, "AA", true, {0, 60, 2857, 169386, 8795900}},
};

#ifdef NDEBUG
constexpr bool kOptimised = true;
#else
constexpr bool kOptimised = false;
#endif

void check_perft(const PerftCase& c, int depth) {
  RulesFixture f;
  f.state.backward_shots_ok = c.backward_shots_ok;
  f.set_kickoff(c.cols, c.lineup);
  EXPECT_EQ(perft(f.rules, depth), c.count[depth])
      << c.cols << " columns " << c.lineup << (c.backward_shots_ok ? " backward" : "")
      << " depth " << depth;
}

TEST(Perft, KickoffsToDepthThree) {
  for (const PerftCase& c : kPerft)
    for (int depth = 1; depth <= (kOptimised ? 3 : 2); ++depth) check_perft(c, depth);
}

TEST(Perft, NarrowKickoffsAtDepthFour) {
  if (!kOptimised) GTEST_SKIP() << "too slow without optimisation";
  for (const PerftCase& c : kPerft)
    if (c.cols == 5) check_perft(c, 4);
}

TEST(Perft, DISABLED_AllKickoffsAtDepthFour) {
  for (const PerftCase& c : kPerft) check_perft(c, 4);
}

TEST(Perft, AgreesWithTheRayReference) {
  RulesFixture f;
  f.set_kickoff(5, "AD");
  const int depth = kOptimised ? 3 : 2;
  EXPECT_EQ(perft(f.rules, depth),
            reference_perft(f.state, f.state.game_board, kBlack, depth));
}

TEST(Perft, DoesNotDependOnTheMoveOrder) {
  RulesFixture a, b;
  a.random.reseed(1);
  b.random.reseed(99);
  a.set_kickoff(6, "DA");
  b.set_kickoff(6, "DA");
  EXPECT_EQ(perft(a.rules, 2), perft(b.rules, 2));
}

TEST(Perft, DivideAddsUpAndLeavesTheStackRestored) {
  RulesFixture f;
  f.set_kickoff(7, "S");
  const Position root = f.rules.ply_board[0];
  const auto entries = perft_divide(f.rules, 2);
  const std::uint64_t sum = std::accumulate(
      entries.begin(), entries.end(), std::uint64_t{0},
      [](std::uint64_t s, const DivideEntry& e) { return s + e.count; });
  EXPECT_EQ(entries.size(), 63u);
  EXPECT_EQ(sum, perft(f.rules, 2));
  EXPECT_EQ(f.rules.ply_board[0], root);
}

TEST(Perft, NothingFollowsAGoal) {
  // White's attacker on (6,3) can shoot the puck from (7,3) onto Black's home row.
  RulesFixture f;
  f.set_board("G..../...../...../...../...../..A../..*../g....", kWhite);
  bool saw_goal = false;
  for (const DivideEntry& e : perft_divide(f.rules, 2)) {
    const bool goal = e.move.puck_row == 8;
    saw_goal |= goal;
    if (goal) EXPECT_EQ(e.count, 0u);
    else EXPECT_GT(e.count, 0u);
  }
  EXPECT_TRUE(saw_goal);
  EXPECT_EQ(perft(f.rules, 2), reference_perft(f.state, f.state.game_board, kWhite, 2));
}

}  // namespace
}  // namespace gp::test
