// The per-side score and the value of a search leaf.
#include "computer/evaluation.h"

#include <gtest/gtest.h>

#include "rules/rules_fixture.h"
#include "rules/side_score.h"

namespace gp::test {
namespace {

// 8 columns, start square (5,5). White's goalie on (1,1), Black's on (8,8), puck on (4,3):
// every line from the puck to either goal row is open.
constexpr const char* kOpenBoard =
    "G......./......../......../..*...../......../......../......../.......g";

TEST(SideScoreAt, AddsUpMobilityDistancesAndOpenLines) {
  RulesFixture f;
  f.set_board(kOpenBoard, Side::White);
  const BySide<int> mobility{10, 12};
  EXPECT_EQ(centre_distance(f.rules, 1, Side::White), 8);
  EXPECT_EQ(centre_distance(f.rules, 1, Side::Black), 6);
  // White: 10 - 8 + 56 - (3 + 2) + 1000 + column + diagonal to (8,7); (8,-1) is off the board.
  EXPECT_EQ(side_score_at(f.rules, 1, Side::White, mobility), 10 - 8 + 56 - 5 + 1000 + 1000);
  // Black: 12 - 6 + 56 - (4 + 5) + 1000 + column + diagonal to (1,6); (1,0) is off the board.
  EXPECT_EQ(side_score_at(f.rules, 1, Side::Black, mobility), 12 - 6 + 56 - 9 + 1000 + 1000);
  EXPECT_EQ(evaluate_leaf(f.rules, 1, mobility), 2053 - 2053);
}

TEST(SideScoreAt, AnythingOnALineOrItsEndSquareRemovesTheBonus) {
  const BySide<int> mobility{10, 12};
  struct Case {
    const char* board;
    int white_score;
  } cases[] = {
      {"G......./......../......../..*...../......../......../......../..#....g", 1553},
      {"G......./......../......../..*...../......../....#.../......../.......g", 1553},
      {"G......./......../......../..*...../......../..#...../......../.......g", 1553},
  };
  for (const Case& c : cases) {
    RulesFixture f;
    f.set_board(c.board, Side::White);
    EXPECT_EQ(side_score_at(f.rules, 1, Side::White, mobility), c.white_score) << c.board;
  }
}

TEST(SideScoreAt, GoalsAndImmobilityDecide) {
  RulesFixture f;
  f.set_board("G......./......../......../......../......../......../......../...*...g",
              Side::White);
  const BySide<int> mobility{5, 5};
  EXPECT_EQ(side_score_at(f.rules, 1, Side::White, mobility), WIN_SCORE);
  EXPECT_EQ(side_score_at(f.rules, 1, Side::Black, mobility), -WIN_SCORE);
  EXPECT_EQ(evaluate_leaf(f.rules, 1, mobility), WIN_SCORE);  // White to move
  f.rules.copy_position(2);
  EXPECT_EQ(evaluate_leaf(f.rules, 2, mobility), -WIN_SCORE);  // Black to move at ply 2
  EXPECT_EQ(side_score_at(f.rules, 1, Side::White, BySide<int>{0, 5}), WIN_SCORE)
      << "a goal beats immobility";
}

TEST(EvaluateLeaf, SideToMoveIsTestedFirst) {
  RulesFixture f;
  f.set_board(kOpenBoard, Side::White);
  EXPECT_EQ(evaluate_leaf(f.rules, 1, BySide<int>{0, 0}), -WIN_SCORE);
  EXPECT_EQ(evaluate_leaf(f.rules, 1, BySide<int>{0, 7}), -WIN_SCORE);
  EXPECT_EQ(evaluate_leaf(f.rules, 1, BySide<int>{7, 0}), WIN_SCORE) << "the opponent cannot move";
}

TEST(SideScoreAt, CornerPuckHasOnlyOneDiagonalTarget) {
  // Puck on (4,1): the target (8,5) is on the board, (8,-3) is not and costs no path test.
  RulesFixture f;
  f.set_board("G......./......../......../*......./......../......../......../.......g",
              Side::White);
  const BySide<int> mobility{10, 10};
  // 10 - 8 + 56 - 3 + 1000 + column + one diagonal
  EXPECT_EQ(side_score_at(f.rules, 1, Side::White, mobility), 1055 + 1000);
}

}  // namespace
}  // namespace gp::test
