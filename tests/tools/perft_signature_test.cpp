// The kick-offs' move-tree counts taken the way a user takes them: with the analysis tool on a
// file from the game's own writer.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "rules/perft_signatures.h"
#include "rules/rules_fixture.h"
#include "rules/saved_game.h"
#include "temp_path.h"
#include "tools/analyse/analyse_tool.h"

namespace gp::test {
namespace {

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

}  // namespace
}  // namespace gp::test
