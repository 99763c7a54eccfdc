// The board size that needs no question: settled for two computer sides, asked for otherwise.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "shell/options_dialogue.h"

namespace gp::test {
namespace {

TEST(ChooseBoardSize, ComputerAgainstComputerPicksSixToEightOnceAndKeepsIt) {
  std::array<int, 9> seen{};
  // The seeds are fixed, so each run repeats the same draws; sixty of them give each of the three
  // widths ample chance to turn up, which the counts after the loop require.
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    GameSetup setup;
    Random random{seed};
    const bool both_sides_computer = true;
    EXPECT_TRUE(settle_board_size_unasked(setup, random, both_sides_computer));
    EXPECT_EQ(setup.board_rows, 8);
    // These stop the test instead of noting a failure, because the width is the index into an
    // array of nine: a width of 9 would write past its end.
    ASSERT_GE(setup.board_cols, 6);
    ASSERT_LE(setup.board_cols, 8);
    ++seen[setup.board_cols];
    const int first = setup.board_cols;
    EXPECT_TRUE(settle_board_size_unasked(setup, random, both_sides_computer));
    EXPECT_EQ(setup.board_cols, first) << "later games keep the size";
  }
  EXPECT_GT(seen[6], 0);
  EXPECT_GT(seen[7], 0);
  EXPECT_GT(seen[8], 0);
}

TEST(ChooseBoardSize, AHumanPlayerIsAskedForTheColumns) {
  GameSetup setup;
  Random random;
  // Zero rows must be replaced by 8 even though the call returns false, while the 7 columns must
  // come through untouched.
  setup.board_rows = 0;
  setup.board_cols = 7;
  const bool both_sides_computer = false;  // White is the computer, Black a human
  EXPECT_FALSE(settle_board_size_unasked(setup, random, both_sides_computer));
  EXPECT_EQ(setup.board_rows, 8);
  EXPECT_EQ(setup.board_cols, 7) << "the answer to the question sets the columns";
}

}  // namespace
}  // namespace gp::test
