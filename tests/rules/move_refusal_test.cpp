// Why a typed move is refused, over one position with every kind of refusal in it.
#include "rules/move_refusal.h"

#include <gtest/gtest.h>

#include "rules_fixture.h"

namespace gp::test {
namespace {

// Black to move. White: goalie 1,3, attacker 2,2, defenders 3,2 3,3 3,4; Black: defender 5,2,
// attacker 5,4, defender 6,1, goalie 8,3; the puck on 4,3 with its forward diagonals covered.
constexpr const char* kBoard = "..G../.A.../.DDD./..*../.d.a./d..../...../..g..";

// Black to move with backward shots refused unless a case says otherwise.
struct RefusalCase {
  // Becomes part of the test's name through the generator lambda, so it must be unique within its
  // suite and hold only letters, digits or underscores.
  const char* name;
  // From, to and the puck's target, with 0, 0 for a move that is not a shot.
  int fr, fc, tr, tc, pr, pc;
  MoveRefusal expected;
  // The last two fields have defaults, so an entry that stops at the expected refusal is Black's
  // with backward shots refused.
  Side side = Side::Black;
  bool backward_shots_ok = false;
};

// Adds nothing to the gtest base but the parameter type; both suites below run the same test body
// through it.
class MoveRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Two checks per entry: the reason given is the expected one, and a reason is given exactly when
// the legality test says no. The second keeps the explanation and the rules from drifting apart.
TEST_P(MoveRefusalTest, NamesWhatIsWrongAndAgreesWithTheLegalityTest) {
  const RefusalCase& c = GetParam();
  RulesFixture f;
  f.state.setup.backward_shots_ok = c.backward_shots_ok;
  f.set_board(kBoard, c.side);
  const MoveRefusal got =
      move_refusal(f.rules, 1, c.side, Move::between({c.fr, c.fc}, {c.tr, c.tc}, {c.pr, c.pc}));
  EXPECT_EQ(got, c.expected) << refusal_text(got);
  EXPECT_EQ(got == MoveRefusal::kNone, f.legal(c.fr, c.fc, c.tr, c.tc, c.pr, c.pc));
}

// The order of the checks decides which reason is named. Black's defender on (5,2) steps onto the
// puck at (4,3); its forward diagonals lead to (3,2) and (3,4), both held by White, so the answer
// is that no shot exists, whatever target was typed. The attacker on (5,4) does have a shot, for
// example to (4,1), so a bad target such as (3,3) is blamed on the puck's path instead. For moves
// that do not end on the puck, a blocked line, an own piece in the way and a step off the piece's
// lines share one reason: from (5,4), the way to (1,4) is stopped at (3,4) and the way to (5,1) at
// (5,2).
INSTANTIATE_TEST_SUITE_P(
    Refusals, MoveRefusalTest,
    ::testing::Values(RefusalCase{"EmptySquare", 7, 1, 6, 1, 0, 0, MoveRefusal::kEmptySquare},
                      RefusalCase{"OffTheBoard", 0, 0, 6, 1, 0, 0, MoveRefusal::kEmptySquare},
                      RefusalCase{"OpponentsPiece", 2, 2, 4, 2, 0, 0, MoveRefusal::kNotYourPiece},
                      RefusalCase{"ThePuckItself", 4, 3, 4, 1, 0, 0, MoveRefusal::kNotYourPiece},
                      RefusalCase{"ShotAlongTheRow", 5, 4, 4, 3, 4, 1, MoveRefusal::kNone},
                      RefusalCase{"ShotIntoAPiece", 5, 4, 4, 3, 3, 3, MoveRefusal::kPuckCannotGo},
                      RefusalCase{"ShotBackward", 5, 4, 4, 3, 6, 3, MoveRefusal::kPuckCannotGo},
                      RefusalCase{"ShotOffItsLines", 5, 4, 4, 3, 2, 1, MoveRefusal::kPuckCannotGo},
                      RefusalCase{"DefenderWithBothDiagonalsCovered", 5, 2, 4, 3, 3, 4,
                                  MoveRefusal::kNoShot},
                      RefusalCase{"PuckTwoSquaresAway", 6, 1, 4, 3, 3, 2, MoveRefusal::kNoShot},
                      RefusalCase{"GoalieBesideThePuckRow", 8, 3, 8, 1, 0, 0, MoveRefusal::kNone},
                      RefusalCase{"GoalieOffItsRow", 8, 3, 7, 3, 0, 0, MoveRefusal::kCannotReach},
                      RefusalCase{"FreeLine", 5, 4, 5, 5, 0, 0, MoveRefusal::kNone},
                      RefusalCase{"BlockedLine", 5, 4, 1, 4, 0, 0, MoveRefusal::kCannotReach},
                      RefusalCase{"BlockedByOwnPiece", 5, 4, 5, 1, 0, 0, MoveRefusal::kCannotReach},
                      RefusalCase{"NotALine", 5, 4, 3, 5, 0, 0, MoveRefusal::kCannotReach},
                      RefusalCase{"OntoOwnPiece", 6, 1, 5, 2, 0, 0, MoveRefusal::kCannotReach}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The same board with White to move, and with Black's backward shots allowed.
INSTANTIATE_TEST_SUITE_P(
    Variants, MoveRefusalTest,
    ::testing::Values(RefusalCase{"BlacksAttackerForWhite", 5, 4, 4, 4, 0, 0,
                                  MoveRefusal::kNotYourPiece, Side::White},
                      RefusalCase{"WhiteDefenderWithBothForwardDiagonalsCovered", 3, 3, 4, 3, 5, 2,
                                  MoveRefusal::kNoShot, Side::White},
                      RefusalCase{"WhiteGoalieCannotLeaveItsRow", 1, 3, 2, 3, 0, 0,
                                  MoveRefusal::kCannotReach, Side::White},
                      RefusalCase{"WhiteAttackerBehindItsDefender", 2, 2, 4, 2, 0, 0,
                                  MoveRefusal::kCannotReach, Side::White},
                      RefusalCase{"WhiteGoalieAlongItsRow", 1, 3, 1, 5, 0, 0, MoveRefusal::kNone,
                                  Side::White},
                      RefusalCase{"BackwardShotWhenAllowed", 5, 4, 4, 3, 6, 3, MoveRefusal::kNone,
                                  Side::Black, true},
                      RefusalCase{"BackwardShotOneSquareWhenAllowed", 5, 4, 4, 3, 5, 3,
                                  MoveRefusal::kNone, Side::Black, true},
                      RefusalCase{"BackwardShotIntoOwnGoalie", 5, 4, 4, 3, 8, 3,
                                  MoveRefusal::kPuckCannotGo, Side::Black, true}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// Before " PUCK: " is asked: a step onto the puck with no shot is refused at once, one with a
// shot is not.
TEST(DestinationRefusal, DecidesAStepOntoThePuckBeforeThePuckIsAsked) {
  // The destination check takes no puck target, so it can answer while the move is still half
  // typed.
  RulesFixture f;
  f.set_board(kBoard, Side::Black);
  EXPECT_EQ(destination_refusal(f.rules, 1, Side::Black, {5, 2}, {4, 3}), MoveRefusal::kNoShot);
  // No refusal here means only that some shot exists, as along row 4; the target itself still has
  // to pass the full check.
  EXPECT_EQ(destination_refusal(f.rules, 1, Side::Black, {5, 4}, {4, 3}), MoveRefusal::kNone);
  // The first stage looks at the chosen piece alone: Black's goalie stands on (8,3), so Black may
  // pick it up.
  EXPECT_EQ(piece_refusal(f.rules, 1, Side::Black, {8, 3}), MoveRefusal::kNone);
  EXPECT_EQ(refusal_text(MoveRefusal::kNone), "");
  // Pins the wording, so changing the message means changing this line too.
  EXPECT_EQ(refusal_text(MoveRefusal::kNoShot), "NO SHOT IS POSSIBLE FROM THERE");
}

}  // namespace
}  // namespace gp::test
