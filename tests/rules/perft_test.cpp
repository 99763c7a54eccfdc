// Move-tree counts (perft) of the kick-offs, pinned as signatures: any change to the rules or to
// the generator behind generate_moves that alters one of them fails here. The counts are taken
// the way a user takes them, with the analysis tool on a file from the game's own writer.
#include <gtest/gtest.h>

#include "temp_path.h"

#include <fstream>
#include <future>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "reference_generator.h"
#include "rules/saved_game.h"
#include "rules_fixture.h"

namespace gp::test {
namespace {

struct PerftSignature {
  int cols;
  const char* lineup;  // White's and Black's: A = 3 attackers, D = 3 defenders; S = soccer
  bool backward_shots_ok;
  std::array<std::uint64_t, 5> nodes;  // depths 1..4 (slot 0 unused)
};

// Black to move at every kick-off.
const PerftSignature kSignatures[] = {
    {5, "AA", false, {0, 48, 1901, 90675, 3877704}},
    {6, "AA", false, {0, 58, 2755, 158000, 8156456}},
    {7, "AA", false, {0, 68, 3769, 252149, 15179182}},
    {8, "AA", false, {0, 77, 4793, 361680, 24503016}},
    {5, "DD", false, {0, 45, 1792, 83816, 3650064}},
    {6, "DA", false, {0, 61, 2919, 170262, 8866112}},
    {7, "AD", false, {0, 61, 3380, 216652, 13136701}},
    {5, "S", false, {0, 43, 1482, 67072, 2737992}},
    {6, "S", false, {0, 53, 2246, 123748, 6173136}},
    {7, "S", false, {0, 63, 3170, 205422, 12041136}},
    {8, "S", false, {0, 72, 4114, 302361, 20044114}},
    {6, "AA", true, {0, 60, 2857, 169386, 8826105}},
};

std::string describe(const PerftSignature& s) {
  return std::to_string(s.cols) + " columns " + s.lineup +
         (s.backward_shots_ok ? " backward shots" : "");
}

// The kick-off of the signature, saved by the game's writer; the file's name.
std::string kickoff_file(const PerftSignature& s) {
  RulesFixture f;
  f.state.setup.backward_shots_ok = s.backward_shots_ok;
  f.set_kickoff(s.cols, s.lineup);
  const std::string name = gp::test::unique_temp_path("perft") + std::to_string(s.cols) + s.lineup +
                           (s.backward_shots_ok ? "b" : "") + ".tmp";
  std::ofstream(name, std::ios::binary) << write_saved_game(f.state.setup, f.state.game);
  return name;
}

// What the tool prints for "perft FILE DEPTH"; the error text when it fails.
std::string tool_perft(const std::string& file, int depth) {
  const std::string depth_text = std::to_string(depth);
  const char* argv[] = {"gridpuck-analyse", "perft", file.c_str(), depth_text.c_str()};
  std::ostringstream out, err;
  if (run_analyse(4, argv, out, err) != 0) return err.str();
  return out.str();
}

std::string expected_output(int depth, std::uint64_t nodes) {
  return "{\"depth\": " + std::to_string(depth) + ", \"nodes\": " + std::to_string(nodes) + "}\n";
}

TEST(PerftSignatures, KickoffsToDepthThree) {
  for (const PerftSignature& s : kSignatures) {
    const std::string file = kickoff_file(s);
    for (int depth = 1; depth <= 3; ++depth)
      EXPECT_EQ(tool_perft(file, depth), expected_output(depth, s.nodes[depth]))
          << describe(s) << " depth " << depth;
  }
}

// Depth 4 costs seconds per row with the plain generator, so it runs only in optimised builds,
// where the rows are counted side by side.
TEST(PerftSignatures, KickoffsAtDepthFour) {
#ifndef NDEBUG
  GTEST_SKIP() << "depth 4 runs only in builds with NDEBUG (the release preset)";
#endif
  std::vector<std::future<std::string>> counts;
  for (const PerftSignature& s : kSignatures)
    counts.push_back(std::async(std::launch::async, tool_perft, kickoff_file(s), 4));
  for (std::size_t i = 0; i < counts.size(); ++i)
    EXPECT_EQ(counts[i].get(), expected_output(4, kSignatures[i].nodes[4]))
        << describe(kSignatures[i]);
}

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
    EXPECT_EQ(perft(f.rules, kDepth), reference_perft(f.state.setup, f.state.game.game_board, kBlack, kDepth))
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
  const Position root = f.rules.ply_board(0);
  const auto entries = perft_divide(f.rules, 2);
  ASSERT_EQ(entries.size(), 63u);
  for (std::size_t i = 1; i < entries.size(); ++i)
    EXPECT_LT(key_of(entries[i - 1].move), key_of(entries[i].move));
  const std::uint64_t sum = std::accumulate(
      entries.begin(), entries.end(), std::uint64_t{0},
      [](std::uint64_t s, const DivideEntry& e) { return s + e.count; });
  EXPECT_EQ(sum, 3170u);
  EXPECT_EQ(f.rules.ply_board(0), root);
  EXPECT_EQ(perft(f.rules, 2), 3170u) << "a second count from the same stack";
}

TEST(Perft, AGoalDoesNotStopTheCount) {
  // White's attacker on (6,3) can shoot the puck from (7,3) onto Black's home row; the game
  // would end there, but the count goes on with Black's replies.
  RulesFixture f;
  f.set_board("G..../...../...../...../...../..A../..*../g....", kWhite);
  bool saw_goal = false;
  for (const DivideEntry& e : perft_divide(f.rules, 2)) {
    saw_goal |= e.move.puck_row == 8;
    EXPECT_GT(e.count, 0u) << "Black still has moves after every White move";
  }
  EXPECT_TRUE(saw_goal);
  EXPECT_EQ(perft(f.rules, 3), reference_perft(f.state.setup, f.state.game.game_board, kWhite, 3));
}

TEST(Perft, ASideWithoutMovesEndsItsLineWithoutALeaf) {
  // White is boxed in: after any of Black's moves White has nothing, so no line reaches ply 2.
  RulesFixture f;
  f.set_board("GDA##/DA###/###../..*../...../...../...../....g", kBlack);
  EXPECT_GT(perft(f.rules, 1), 0u);
  EXPECT_EQ(perft(f.rules, 2), 0u);
  EXPECT_EQ(perft(f.rules, 3), 0u);
}

}  // namespace
}  // namespace gp::test
