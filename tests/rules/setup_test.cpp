// Kick-off line-ups, board size, goal rows, the piece lists and the predicates.
#include <gtest/gtest.h>

#include <algorithm>

#include "rules_fixture.h"

namespace gp::test {
namespace {

// One line of the kick-off table: the arguments for set_kickoff and what it must leave behind. The
// board text runs from row 1 down with '/' between rows, White in capitals, Black in small letters
// and '*' for the puck. start_col follows cols / 2 + 1 in whole numbers: 5 gives 3, 6 and 7 give
// 4, 8 gives 5.
struct KickoffCase {
  int cols;
  const char* lineup;  // White's and Black's: A = 3 attackers, D = 3 defenders; S = soccer
  const char* board;
  int start_col;
};

// White's letter comes first, and two pieces of the other kind and a goalie complete each side:
// "AD" gives White 3 attackers and 2 defenders, Black 2 attackers and 3 defenders, so six pieces
// each.
const KickoffCase kKickoffs[] = {
    {5, "AD", "..G../.D.D./.AAA./...../..*../.a.a./.ddd./..g..", 3},
    {5, "AA", "..G../.D.D./.AAA./...../..*../.aaa./.d.d./..g..", 3},
    {6, "DA", "...G../..DDD./..A.A./....../...*../..aaa./..d.d./...g..", 4},
    {7, "DD", "...G.../..DDD../..A.A../......./...*.../..a.a../..ddd../...g...", 4},
    {8, "S", "....G.../...DDD../...AAA../......../....*.../...aaa../...ddd../....g...", 5},
};

TEST(SetupKickoff, LineUpsForEveryWidth) {
  for (const KickoffCase& c : kKickoffs) {
    RulesFixture f;
    f.set_kickoff(c.cols, c.lineup);
    EXPECT_EQ(board_text(f.state.setup, f.state.game.game_board), c.board) << c.cols << c.lineup;
    EXPECT_EQ(f.state.setup.start_row, 5);
    EXPECT_EQ(f.state.setup.start_col, c.start_col);
    // Row 0 of the grid holds no squares but a header: the two piece counts, then the puck's row
    // and column. It repeats what the board shows, so code that changes one must update the other.
    const auto& header = f.state.game.game_board.cell[0];
    const int pieces = std::string(c.lineup) == "S" ? 7 : 6;
    EXPECT_EQ(header[1], pieces);
    EXPECT_EQ(header[2], pieces);
    EXPECT_EQ(header[3], 5);
    EXPECT_EQ(header[4], c.start_col);
    EXPECT_TRUE(is_well_formed_position(f.state.game.game_board, 8, c.cols));
  }
}

// Both marked cells lie outside the squares and header entries of a 5-column game, so clearing
// only the playing area would leave them behind.
TEST(SetupKickoff, ClearsWholeGridOfTheOldPosition) {
  RulesFixture f;
  f.state.game.game_board.cell[8][8] = 7;
  f.state.game.game_board.cell[0][7] = 3;
  f.set_kickoff(5);
  EXPECT_EQ(f.state.game.game_board.cell[8][8], 0);
  EXPECT_EQ(f.state.game.game_board.cell[0][7], 0);
}

// goal_row is the row a side has to reach, not the one it defends, and it is worked out from
// board_rows, which must be set first.
TEST(GoalRows, WhiteScoresOnBlacksHomeRow) {
  RulesFixture f;
  f.state.setup.board_rows = 8;
  f.rules.set_goal_rows();
  EXPECT_EQ(f.state.setup.goal_row[Side::White], 8);
  EXPECT_EQ(f.state.setup.goal_row[Side::Black], 1);
}

// The sign of a code gives the owner, negative for White and positive for Black, and its size, 1
// to 3, the kind of piece. A square is not adjacent to itself.
TEST(Predicates, CodesOwnersAndKingSteps) {
  for (int code : {1, 2, 3, -1, -2, -3}) EXPECT_TRUE(is_piece_code(code)) << code;
  for (int code : {0, 4, -4, 1000, 5}) EXPECT_FALSE(is_piece_code(code)) << code;
  EXPECT_TRUE(owns(Side::White, -2));
  EXPECT_FALSE(owns(Side::White, 2));
  EXPECT_TRUE(owns(Side::Black, 3));
  EXPECT_FALSE(owns(Side::Black, kPuck));
  EXPECT_FALSE(owns(Side::Black, kBlocked));
  EXPECT_TRUE(is_adjacent(4, 4, 5, 5));
  EXPECT_TRUE(is_adjacent(4, 4, 4, 3));
  EXPECT_FALSE(is_adjacent(4, 4, 4, 4));
  EXPECT_FALSE(is_adjacent(4, 4, 6, 4));
}

TEST(ShuffleOrder, GivesAPermutationOfOneToN) {
  RulesFixture f;
  PermutationBuffer perm{};
  for (int n : {1, 5, 8, 100}) {
    f.rules.generator().shuffle_order(perm, n);
    // Slot 0 of the buffer is not part of the order, so the slice starts at 1. Once sorted it must
    // read 1 to n, which rules out gaps and duplicates alike.
    std::vector<int> values(perm.begin() + 1, perm.begin() + 1 + n);
    std::sort(values.begin(), values.end());
    for (int i = 0; i < n; ++i) EXPECT_EQ(values[i], i + 1);
  }
}

TEST(PieceLists, RebuiltFromTheBoardAndShuffled) {
  RulesFixture f;
  f.set_kickoff(8, "S");
  const PieceList& black = f.rules.plies().pieces(1, Side::Black);
  ASSERT_EQ(black.count, 7) << "a soccer line-up fills the list";
  for (int k = 1; k <= 7; ++k)
    EXPECT_TRUE(
        owns(Side::Black, f.rules.plies().board(1).cell[black.entry[k].row][black.entry[k].col]));
  // Rebuilding again recounts from zero rather than adding up.
  f.rules.rebuild_piece_lists(1);
  f.rules.rebuild_piece_lists(1);
  EXPECT_EQ(f.rules.plies().pieces(1, Side::Black).count, 7);
  EXPECT_EQ(f.rules.plies().board(1).piece_count(Side::Black), 7);
  EXPECT_TRUE(f.rules.check_position_consistency(1));

  // The order differs from the row-major scan in at least one of several rebuilds.
  bool reordered = false;
  // A single shuffle may fall into scan order by chance, so up to ten rebuilds are tried, ending
  // at the first that differs.
  for (int i = 0; i < 10 && !reordered; ++i) {
    f.rules.rebuild_piece_lists(1);
    const PieceList& l = f.rules.plies().pieces(1, Side::Black);
    // Entries count from 1, so the first pair to compare is 2 with 1. An entry that lies before
    // its predecessor by row, then column, proves the list is not in scan order.
    for (int k = 2; k <= l.count; ++k)
      if (std::pair(l.entry[k].row, l.entry[k].col) <
          std::pair(l.entry[k - 1].row, l.entry[k - 1].col))
        reordered = true;
  }
  EXPECT_TRUE(reordered);
}

// Each side has only its goalie here, so a count above 1 would mean that a '#' was taken for a
// piece.
TEST(PieceLists, BlockedSquaresAreNeitherListedNorCounted) {
  RulesFixture f;
  f.set_board("..G#./...../...../..*../...../...../.#.../..g..", Side::White);
  EXPECT_EQ(f.rules.plies().pieces(1, Side::White).count, 1);
  EXPECT_EQ(f.rules.plies().pieces(1, Side::Black).count, 1);
  EXPECT_EQ(f.rules.plies().board(1).piece_count(Side::White), 1);
  EXPECT_EQ(f.rules.plies().board(1).piece_count(Side::Black), 1);
}

TEST(CopyPosition, CopiesTheHeaderAndTheBoardAreaOnly) {
  RulesFixture f;
  f.set_kickoff(5);
  f.rules.plies().board(1).cell[0][3] = 2;   // a stale puck row from an earlier use
  f.rules.plies().board(1).cell[7][7] = 99;  // outside the 5-column board
  f.rules.copy_position(1);
  // The header is refreshed along with the squares, so the stale row 2 gives way to 5. The 99
  // survives: cells beyond the board's columns keep old values after a copy and must not be relied
  // on.
  EXPECT_EQ(f.rules.plies().board(1).puck_square().row, 5);
  EXPECT_EQ(f.rules.plies().board(1).puck_square().col, 3);
  EXPECT_EQ(f.rules.plies().board(1).cell[7][7], 99);
}

// From ply 1 on, odd plies belong to the side to move and even ones to its opponent. Ply 0 is the
// exception and has the same side as ply 1.
TEST(LoadGamePosition, SidesAlternateFromTheSideToMove) {
  RulesFixture f;
  f.set_kickoff(6);
  f.state.game.side_to_move = Side::White;
  f.game.load_position();
  EXPECT_EQ(f.rules.plies().side(0), Side::White);
  EXPECT_EQ(f.rules.plies().side(1), Side::White);
  EXPECT_EQ(f.rules.plies().side(2), Side::Black);
  EXPECT_EQ(f.rules.plies().side(3), Side::White);
  EXPECT_EQ(f.rules.plies().side(11), Side::White);
}

TEST(WellFormedPosition, RejectsWhatTheRulesCannotHandle) {
  RulesFixture f;
  f.set_kickoff(5);
  const Position good = f.state.game.game_board;
  EXPECT_TRUE(is_well_formed_position(good, 8, 5));
  EXPECT_FALSE(is_well_formed_position(good, 9, 5));
  EXPECT_FALSE(is_well_formed_position(good, 8, 0));

  // Each copy below breaks one rule and leaves the rest of the good position alone, so a rejection
  // points to that rule.
  Position two_pucks = good;
  two_pucks.cell[4][1] = kPuck;
  EXPECT_FALSE(is_well_formed_position(two_pucks, 8, 5));
  Position wrong_header = good;
  wrong_header.cell[0][4] = 2;
  EXPECT_FALSE(is_well_formed_position(wrong_header, 8, 5));
  Position unknown_code = good;
  unknown_code.cell[4][1] = 5;
  EXPECT_FALSE(is_well_formed_position(unknown_code, 8, 5));
  Position miscounted = good;
  miscounted.cell[4][1] = -1;
  EXPECT_FALSE(is_well_formed_position(miscounted, 8, 5));
  // The seventh piece was refused only because the header still said 6. With the count corrected
  // the position passes, though no two-letter line-up has seven; the limit is the soccer line-up's
  // 7, so eight fail even with a matching header.
  miscounted.set_piece_count(Side::White, 7);
  EXPECT_TRUE(is_well_formed_position(miscounted, 8, 5));
  miscounted.cell[4][2] = -1;
  miscounted.set_piece_count(Side::White, 8);
  EXPECT_FALSE(is_well_formed_position(miscounted, 8, 5)) << "more pieces than a line-up has";
}

}  // namespace
}  // namespace gp::test
