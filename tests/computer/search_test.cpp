#include "computer/search.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "computer_fixture.h"

namespace gp::test {
namespace {

// Black's attacker next to the puck with an open column to row 1: a goal in one.
const char* const kBlackScoresInOne = "G..../...../..*../..a../...../A..../...../....g";
// Black's goalie alone against three shots onto row 8 (column, and both diagonals of the
// defender): whatever Black plays, White scores next.
const char* const kBlackLosesInTwo = "G..../...../...../...../.DA../..*../...../..g..";
// Black's goalie boxed in on its row: no legal move.
const char* const kBlackCannotMove = "G..../...../..*../...../...../...../A..../gADAD";

// Small positions where a plain negamax to depth 3 is cheap.
const char* const kSparsePositions[] = {
    "G..../...../..*../..a../...../A..../...../....g",
    "..G../.A.../...../..*d./...../..D../...a./g....",
    "G...../..A.../...*../...d../.D..../....../..a.../...g..",
    "...G.../......./.A...../...*d../......./..D..../....a../g......",
    "G..../...../.D.../..*../.a.A./...../..d../...g.",
};

struct SearchRun : ComputerFixture {
  RecordingDisplay display;
  RecordingControl control{state};
  GameSearch search{rules, state.turn, display, control};

  void run(int level) {
    state.turn.level = level;
    state.turn.stop = StopCode::kNone;
    game.load_position();
    search.reset_results();
    search.search_best_move_plain();
  }
};

TEST(Search, RootScoreOfEveryIterationIsTheExactNegamaxValue) {
  for (const char* position : kSparsePositions) {
    for (Side side : {Side::Black, Side::White}) {
      for (std::uint64_t seed : {1u, 99u}) {
        SearchRun t;
        t.random.reseed(seed);
        t.set_board(position, side);
        t.run(2);  // depths 1, 2 and 3
        for (std::size_t k = 0; k < t.control.depths.size(); ++k) {
          t.game.load_position();
          const int depth = t.control.depths[k];
          EXPECT_EQ(t.control.values[k], reference_negamax(t.rules, 1, depth))
              << position << " side " << side_number(side) << " depth " << depth;
        }
      }
    }
  }
}

TEST(Search, AmongEqualBestRootMovesTheFirstGeneratedIsChosen) {
  for (const char* position : kSparsePositions) {
    SearchRun t;
    t.set_board(position);
    t.run(1);
    ASSERT_TRUE(t.state.turn.chosen_move.move);
    // The root list of the last iteration is still in move_list[1]: value every move exactly.
    const MoveList roots = t.rules.plies().moves(1);
    const int depth = t.search.state().search_depth;
    int first_best = 0;
    int best_value = -kWinScore - 1;
    for (int i = 1; i <= roots.count; ++i) {
      t.game.load_position();
      t.rules.copy_position(1);
      t.rules.make_move(1, Side::Black, roots.move[i]);
      const int value = -reference_negamax(t.rules, 2, depth);
      if (value > best_value) {
        best_value = value;
        first_best = i;
      }
    }
    const Move& expected = roots.move[first_best];
    const ChosenMove& chosen = t.state.turn.chosen_move;
    EXPECT_EQ(chosen.value, best_value) << position;
    EXPECT_EQ(chosen.move, expected) << position;
  }
}

TEST(Search, AGoalInOneIsFoundAndAdoptedAtDepthOne) {
  SearchRun t;
  t.set_board(kBlackScoresInOne);
  t.run(5);
  EXPECT_EQ(t.control.depths, std::vector<int>{1});  // the proven win ends the deepening
  EXPECT_EQ(t.search.root_score(), kWinScore);
  ASSERT_TRUE(t.state.turn.chosen_move.move);
  EXPECT_EQ(t.state.turn.chosen_move.value, kWinScore);
  const Move& m = *t.state.turn.chosen_move.move;
  EXPECT_EQ(m.from_row, 4);
  EXPECT_EQ(m.to_row, 3);
  EXPECT_EQ(m.puck_row, 1);
  EXPECT_EQ(m.to_col, 3);
  EXPECT_EQ(m.puck_col, 3);
  EXPECT_EQ(t.display.best_lines, 1);
}

TEST(Search, NothingIsAdoptedAtDepthOneWithoutAWin) {
  SearchRun t;
  t.set_board(kSparsePositions[1]);
  t.control.on_iteration = [&](const SearchState&) { t.state.turn.stop = StopCode::kRestartTurn; };
  t.run(3);
  EXPECT_EQ(t.control.depths, std::vector<int>{1});
  EXPECT_FALSE(t.state.turn.chosen_move.move);
  EXPECT_EQ(t.display.best_lines, 0);
  EXPECT_EQ(t.search.state().ply_best_move[1].tag, 1);  // recorded as best, not adopted
}

TEST(Search, EveryRootMoveLosingEndsTheSearchWithoutAMove) {
  SearchRun t;
  t.set_board(kBlackLosesInTwo);
  t.run(4);
  EXPECT_EQ(t.control.depths, (std::vector<int>{1, 2}));
  EXPECT_EQ(t.search.root_score(), -kWinScore);
  EXPECT_FALSE(t.state.turn.chosen_move.move);
}

TEST(Search, ASideWithoutMovesHasLostAtDepthOne) {
  SearchRun t;
  t.set_board(kBlackCannotMove);
  t.run(3);
  EXPECT_EQ(t.control.depths, std::vector<int>{1});
  EXPECT_EQ(t.search.root_score(), -kWinScore);
  EXPECT_FALSE(t.state.turn.chosen_move.move);
  EXPECT_EQ(t.control.polls, 0);  // no move was ever tried
}

TEST(Search, LevelOneSearchesDepthsOneAndTwo) {
  SearchRun t;
  t.set_board(kSparsePositions[1]);
  t.run(1);
  EXPECT_EQ(t.control.depths, (std::vector<int>{1, 2}));
  EXPECT_EQ(t.search.state().max_depth, 2);
  EXPECT_TRUE(t.state.turn.chosen_move.move);
  EXPECT_EQ(t.display.best_line_depths.front(), 2);
  EXPECT_EQ(t.display.eval_shows, static_cast<int>(t.search.state().evaluations));
  EXPECT_EQ(t.display.last_evaluations, t.search.state().evaluations);
  EXPECT_EQ(t.display.clears, 1);
  EXPECT_EQ(t.control.discards, 1);
}

// A goal scored inside the line ends it there: the other side may not shoot the puck back out.
TEST(Search, AGoalBelowTheRootIsALeaf) {
  // A line in which a goal is scored at ply 2 or 3 and the puck could be shot off the goal row
  // again changes the value of depth 3 when the line goes on.
  const char* const position = "...G./d..a./...../...../....A/.*.../D..../.g...";
  SearchRun t;
  t.set_board(position);
  t.run(2);
  ASSERT_EQ(t.control.depths.size(), 3u);
  t.game.load_position();
  const int with_goal_leaf = reference_negamax(t.rules, 1, 3, true);
  t.game.load_position();
  const int line_goes_on = reference_negamax(t.rules, 1, 3, false);
  ASSERT_NE(with_goal_leaf, line_goes_on) << "the position does not exercise the rule";
  EXPECT_EQ(t.control.values[2], with_goal_leaf);
}

TEST(Search, InterruptPollsAtTheFirstMoveAndThenEverySeventh) {
  SearchRun t;
  t.state.turn.debug_level = 1;  // the trace counts the moves tried
  t.set_board(kSparsePositions[0]);
  t.run(1);
  const int moves_tried = t.display.moves_shown;
  ASSERT_GT(moves_tried, 7);
  EXPECT_EQ(t.control.polls, (moves_tried + 6) / 7);
  EXPECT_EQ(t.display.windows, moves_tried);
  EXPECT_EQ(t.display.dims, moves_tried);
  EXPECT_EQ(t.display.waits, 0);  // trace mode 1 does not pause
}

TEST(Search, TraceModeTwoWaitsAfterEveryMoveAndNormalPlayTracesNothing) {
  SearchRun traced;
  traced.state.turn.debug_level = 2;
  traced.set_board(kSparsePositions[0]);
  traced.run(1);
  EXPECT_EQ(traced.display.waits, traced.display.moves_shown);

  SearchRun plain;
  plain.set_board(kSparsePositions[0]);
  plain.run(1);
  EXPECT_EQ(plain.display.moves_shown + plain.display.boards + plain.display.statuses, 0);
}

// A stop request at any moment unwinds every node: the stack is back at ply 0, the ply boards
// are restored, no further iteration runs, and the held move is the last one adopted.
TEST(Search, AStopRequestUnwindsTheSearchAtAnyPoll) {
  for (int stop_at : {1, 2, 5, 40, 200, 1000}) {
    SearchRun t;
    t.set_board(kSparsePositions[2]);
    int iterations_before_stop = 0;
    t.control.on_poll = [&](int poll) {
      if (poll == stop_at) {
        t.state.turn.stop = StopCode::kRestartTurn;
        iterations_before_stop = static_cast<int>(t.control.depths.size());
      }
    };
    t.run(3);
    const SearchState& s = t.search.state();
    EXPECT_EQ(s.current_ply, 0) << stop_at;
    EXPECT_EQ(t.rules.plies().board(1), t.rules.plies().board(0)) << stop_at;
    if (!t.state.turn.stop_requested()) continue;  // the search ended before that poll
    EXPECT_EQ(static_cast<int>(t.control.depths.size()), iterations_before_stop + 1) << stop_at;
    // Only depth 2 and deeper adopt; an interrupted first move of depth 2 leaves nothing.
    if (iterations_before_stop == 0) {
      EXPECT_FALSE(t.state.turn.chosen_move.move) << stop_at;
    }
  }
}

TEST(Search, AStopBeforeAnyRootMoveOfDepthTwoLeavesNoMove) {
  SearchRun t;
  t.set_board(kSparsePositions[1]);
  t.control.on_iteration = [&](const SearchState& s) {
    if (s.search_depth == 1)
      t.control.on_poll = [&](int) { t.state.turn.stop = StopCode::kRestartTurn; };
  };
  t.run(3);
  EXPECT_EQ(t.control.depths, (std::vector<int>{1, 2}));
  EXPECT_FALSE(t.state.turn.chosen_move.move);
  EXPECT_EQ(t.search.root_score(), -kWinScore);  // the new iteration's start value
}

TEST(Search, ALevelOutsideItsRangeIsKeptWithinTheArrays) {
  SearchRun t;
  t.set_board(kBlackScoresInOne);
  t.run(0);
  EXPECT_EQ(t.search.state().max_depth, 2);
  t.run(42);
  EXPECT_EQ(t.search.state().max_depth, 10);
}

}  // namespace
}  // namespace gp::test
