// The legality test: how each piece moves, and the shots of attackers and defenders.
#include <gtest/gtest.h>

#include "rules_fixture.h"

namespace gp::test {
namespace {

// Checks single moves against the board rules: a table pairs a position, a side and a move with
// the expected verdict, and one loop asks the rules at ply 1 about each entry. Every entry gets
// its own fixture, so neither a board nor the backward-shot option carries over to the next.
// Beside the verdict, the loop checks that the question left the board as it was. Two smaller
// tests cover squares outside the board and the path checks for straight lines and diagonals,
// which are called directly.
struct LegalityCase {
  const char* what;
  // Row 1 comes first and slashes part the rows; upper case is White, lower case Black, * the puck
  // and # a blocked square. Columns count from 1 at the left, so the A in "..A.." stands on column
  // 3.
  const char* board;
  Side side;
  // Lets an attacker shoot towards its own home row; a defender is refused such a shot even when
  // this is set.
  bool backward_shots_ok;
  // From, to and the puck's target. A target of 0, 0 means a plain move, so stepping onto the puck
  // with it is illegal.
  int fr, fc, tr, tc, pr, pc;
  bool legal;
};

// A White attacker on (3,3) behind the puck on (4,3); Black's goalie on (8,3).
constexpr const char* kAttackerBehindPuck = "..G../...../..A../..*../...../...../...../..g..";
// A White defender on (5,4) beside the puck on (4,3).
constexpr const char* kDefenderBesidePuck = "G..../...../...../..*../...D./...../...../..g..";

// Many entries differ from a neighbour in one respect, so a failure points at one rule. A shot is
// judged with the shooter already on the puck's old square: going from (3,3) to (4,3), the
// attacker leaves (3,3) free, and a permitted backward shot may cross it to (2,3) or stop on it.
// In the same way the defender going from (5,4) to (4,3) may send the puck through (5,4) to (6,5).
const LegalityCase kCases[] = {
    {"goalie jumps along its row", "G.A../...../...../..*../...../...../...../..g..", Side::White,
     false, 1, 1, 1, 4, 0, 0, true},
    {"goalie may not land on a piece", "G.A../...../...../..*../...../...../...../..g..",
     Side::White, false, 1, 1, 1, 3, 0, 0, false},
    {"goalie stays on its row", "G.A../...../...../..*../...../...../...../..g..", Side::White,
     false, 1, 1, 2, 1, 0, 0, false},
    {"goalie never touches the puck", "..G*./...../...../...../...../...../...../..g..",
     Side::White, false, 1, 3, 1, 4, 1, 5, false},
    {"attacker slides like a queen", kAttackerBehindPuck, Side::White, false, 3, 3, 5, 5, 0, 0,
     true},
    {"attacker has no knight step", kAttackerBehindPuck, Side::White, false, 3, 3, 5, 4, 0, 0,
     false},
    {"attacker may not pass the puck", kAttackerBehindPuck, Side::White, false, 3, 3, 5, 3, 0, 0,
     false},
    {"no capture of the opponent", "..G../...../..Aa./..*../...../...../...../..g..", Side::White,
     false, 3, 3, 3, 4, 0, 0, false},
    {"no move onto an own piece", "..G../...../..AA./..*../...../...../...../..g..", Side::White,
     false, 3, 3, 3, 4, 0, 0, false},
    {"the opponent's piece cannot be moved", kAttackerBehindPuck, Side::Black, false, 3, 3, 2, 3, 0,
     0, false},
    {"blocked square stops a slide before it", "..G../...../A.#../..*../...../...../...../..g..",
     Side::White, false, 3, 1, 3, 2, 0, 0, true},
    {"blocked square cannot be entered", "..G../...../A.#../..*../...../...../...../..g..",
     Side::White, false, 3, 1, 3, 3, 0, 0, false},
    {"blocked square cannot be passed", "..G../...../A.#../..*../...../...../...../..g..",
     Side::White, false, 3, 1, 3, 4, 0, 0, false},
    {"attacker shoots forward along the column", kAttackerBehindPuck, Side::White, false, 3, 3, 4,
     3, 6, 3, true},
    {"attacker shoots sideways along the row", kAttackerBehindPuck, Side::White, false, 3, 3, 4, 3,
     4, 1, true},
    {"step onto the puck needs a shot", kAttackerBehindPuck, Side::White, false, 3, 3, 4, 3, 0, 0,
     false},
    {"attacker does not shoot diagonally", kAttackerBehindPuck, Side::White, false, 3, 3, 4, 3, 6,
     5, false},
    {"backward attacker shot refused by default", kAttackerBehindPuck, Side::White, false, 3, 3, 4,
     3, 2, 3, false},
    {"backward shot back across the vacated square", kAttackerBehindPuck, Side::White, true, 3, 3,
     4, 3, 2, 3, true},
    {"backward shot onto the square just left", kAttackerBehindPuck, Side::White, true, 3, 3, 4, 3,
     3, 3, true},
    {"shot may not land on a goalie", kAttackerBehindPuck, Side::White, false, 3, 3, 4, 3, 8, 3,
     false},
    {"shot up to the square before a piece", kAttackerBehindPuck, Side::White, false, 3, 3, 4, 3, 7,
     3, true},
    {"zero-length shot", kAttackerBehindPuck, Side::White, false, 3, 3, 4, 3, 4, 3, false},
    {"shot off the board", kAttackerBehindPuck, Side::White, false, 3, 3, 4, 3, 9, 3, false},
    {"shot stops at a piece two squares on", "..G../...../..A../..*../...../..a../...../..g..",
     Side::White, false, 3, 3, 4, 3, 5, 3, true},
    {"shot cannot pass a piece", "..G../...../..A../..*../...../..a../...../..g..", Side::White,
     false, 3, 3, 4, 3, 7, 3, false},
    {"shot cannot pass a blocked square", "..G../...../..A../..*../..#../...../...../..g..",
     Side::White, false, 3, 3, 4, 3, 6, 3, false},
    {"Black shoots towards row 1", "..G../...../...../..*../..a../...../...../..g..", Side::Black,
     false, 5, 3, 4, 3, 2, 3, true},
    {"Black backward shot refused", "..G../...../...../..*../..a../...../...../..g..", Side::Black,
     false, 5, 3, 4, 3, 7, 3, false},
    {"defender shoots forward across the vacated square", kDefenderBesidePuck, Side::White, false,
     5, 4, 4, 3, 6, 5, true},
    {"defender shoots along the other forward diagonal", kDefenderBesidePuck, Side::White, false, 5,
     4, 4, 3, 6, 1, true},
    {"defender never shoots backward", kDefenderBesidePuck, Side::White, true, 5, 4, 4, 3, 2, 1,
     false},
    {"defender never shoots straight", kDefenderBesidePuck, Side::White, false, 5, 4, 4, 3, 7, 3,
     false},
    {"defender two squares from the puck cannot reach it",
     "G..../...../...../..*../...../..D../...../..g..", Side::White, false, 6, 3, 4, 3, 2, 1,
     false},
    {"defender shot onto the goalie's square", "G..../...../...../...../...../.D.../.*.../..g..",
     Side::White, false, 6, 2, 7, 2, 8, 3, false},
    {"defender shot beside the goalie", "G..../...../...../...../...../.D.../.*.../..g..",
     Side::White, false, 6, 2, 7, 2, 8, 1, true},
};

TEST(IsLegalMove, PieceMovesAndShots) {
  for (const LegalityCase& c : kCases) {
    RulesFixture f;
    // Set for every entry, since the same backward shot to (2,3) is expected to fail with false
    // and to pass with true.
    f.state.setup.backward_shots_ok = c.backward_shots_ok;
    f.set_board(c.board, c.side);
    // Held by value, not by reference; a reference to the ply's board would compare equal to
    // itself even after a change.
    const Position before = f.rules.plies().board(1);
    EXPECT_EQ(f.rules.board_rules(1).is_legal_move(
                  c.side, Move::between({c.fr, c.fc}, {c.tr, c.tc}, {c.pr, c.pc})),
              c.legal)
        << c.what;
    EXPECT_EQ(f.rules.plies().board(1), before) << c.what << ": the board must be left unchanged";
  }
}

// Coordinates outside the board must give a plain refusal. White's attacker really stands on (3,3)
// and its row is free to the right, so for (3,6) the board's edge is the reason for the refusal.
TEST(IsLegalMove, OffBoardSquaresAreRejected) {
  RulesFixture f;
  f.set_board(kAttackerBehindPuck, Side::White);
  EXPECT_FALSE(f.legal(0, 3, 1, 3));
  EXPECT_FALSE(f.legal(3, 3, 3, 6));  // column 6 on a 5-column board
  EXPECT_FALSE(f.legal(3, 3, 9, 3));
  EXPECT_FALSE(f.legal(3, 3, 3, 3));  // standing still
}

// The path checks take two squares and no side or piece. They examine the squares after the start
// up to and including the end, which is why a path may begin on the puck's square (4,3) and still
// be clear.
TEST(PathTests, DirectionsEndSquareAndStartSquare) {
  RulesFixture f;
  f.set_board("G..../...../...../..*../...../...../...../..g..", Side::White);
  const Rules& r = f.rules;
  // Passes (3,4) and ends on (2,5), both empty. One step further would be (1,6), beyond column 5.
  EXPECT_TRUE(r.board_rules(1).diagonal_path_clear(4, 3, 2, 5));
  EXPECT_FALSE(r.board_rules(1).diagonal_path_clear(4, 3, 1, 6));  // ends off the board
  EXPECT_FALSE(r.board_rules(1).diagonal_path_clear(4, 3, 4, 5));  // not a diagonal
  EXPECT_TRUE(r.board_rules(1).straight_path_clear(4, 3, 7, 3));
  EXPECT_FALSE(r.board_rules(1).straight_path_clear(4, 3, 8, 3));  // the end square holds a goalie
  EXPECT_FALSE(r.board_rules(1).straight_path_clear(4, 3, 6, 5));  // not straight
  EXPECT_FALSE(r.board_rules(1).straight_path_clear(4, 3, 4, 3));  // no line at all
  EXPECT_TRUE(
      r.board_rules(1).straight_path_clear(1, 1, 1, 3));  // the start square is not examined
  // Accepts either kind of line: two rows and two columns make a diagonal, two columns alone a
  // straight line. Two rows and one column, as in the last check, make neither.
  EXPECT_TRUE(r.board_rules(1).line_path_clear(4, 3, 6, 5));
  EXPECT_TRUE(r.board_rules(1).line_path_clear(4, 3, 4, 1));
  EXPECT_FALSE(r.board_rules(1).line_path_clear(4, 3, 6, 4));
}

}  // namespace
}  // namespace gp::test
