// Playing a move in the game, the status of the game position and the position history.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/side_score.h"
#include "rules_fixture.h"

namespace gp::test {
namespace {

// Plays chosen moves on the game's own board, then checks the recorded value, the scores of both
// sides and the search for repeated positions. Committing a move changes the board and adds the
// result to the position history, but leaves the side to move alone, so a test that needs the
// other side sets it by hand. The status is computed afterwards from that board and stores
// mobility and score for both sides. The history tests skip moves and record altered boards
// directly.
ChosenMove choose(int fr, int fc, int tr, int tc, int pr = 0, int pc = 0, int value = 0) {
  // The casts are needed because brace initialization refuses to narrow an int to 16 bits.
  return ChosenMove{Move{1, static_cast<std::int16_t>(fr), static_cast<std::int16_t>(fc),
                         static_cast<std::int16_t>(tr), static_cast<std::int16_t>(tc),
                         static_cast<std::int16_t>(pr), static_cast<std::int16_t>(pc)},
                    static_cast<std::int16_t>(value)};
}

struct CommitFixture : RulesFixture {
  CommitFixture() {
    set_kickoff(5, "AA");  // Black to move; Black's attackers on (6,2) (6,3) (6,4)
    // White has 100 and Black 150. The two differ so that a swapped subtraction shows: Black's
    // move worth 7 gives 100 - 150 + 7 = -43, the other way round it would be 57.
    state.game.side_status = {100, 150};
  }
};

TEST(CommitMove, MoveIsPlayedRecordedAndHandedBack) {
  CommitFixture f;
  const PlayedMove played = f.game.commit_move(choose(6, 2, 5, 2, 0, 0, 7));

  EXPECT_EQ(played.side, Side::Black);
  EXPECT_EQ(played.move, *choose(6, 2, 5, 2).move);
  // The value is the opponent's status minus the mover's plus the move's own value.
  EXPECT_EQ(played.value, -43);
  EXPECT_EQ(played.board, f.state.game.game_board);

  EXPECT_EQ(f.state.game.game_board.cell[6][2], kEmpty);
  EXPECT_EQ(f.state.game.game_board.cell[5][2], kAttacker);
  EXPECT_EQ(f.state.game.side_to_move, Side::Black) << "the caller switches sides";
  // The index names the slot last written. It is 0 while nothing is recorded, so the first
  // position goes to slot 1.
  EXPECT_EQ(f.state.game.position_history.index, 1);
  EXPECT_EQ(f.state.game.position_history.slot[1], f.state.game.game_board);
}

TEST(CommitMove, ShotPlacesThePuck) {
  CommitFixture f;
  // The attacker steps from (6,3) onto the puck's square (5,3) and sends the puck on to (4,3).
  const PlayedMove played = f.game.commit_move(choose(6, 3, 5, 3, 4, 3, 0));
  EXPECT_EQ(played.value, -50);
  EXPECT_EQ(f.state.game.game_board.cell[5][3], kAttacker);
  EXPECT_EQ(f.state.game.game_board.cell[4][3], kPuck);
  // The puck's square is stored beside the cells, so both must be updated by a shot.
  EXPECT_EQ(f.state.game.game_board.puck_square(), (Square{4, 3}));
}

TEST(CommitMove, MoveFromOutsideIsCheckedForTheSideToMove) {
  CommitFixture f;
  const Position before = f.state.game.game_board;
  for (auto [fr, fc, tr, tc] : {std::array{6, 2, 3, 2}, std::array{0, 0, 0, 0},
                                std::array{3, 2, 4, 2}, std::array{6, 2, 9, 9}}) {
    EXPECT_FALSE(f.game.is_legal(*choose(fr, fc, tr, tc).move)) << fr << fc << tr << tc;
  }
  // The same piece with a reachable target passes, which shows that the refusals above depend on
  // the squares given.
  EXPECT_TRUE(f.game.is_legal(*choose(6, 2, 5, 2).move));
  EXPECT_EQ(f.state.game.game_board, before);
  EXPECT_EQ(f.state.game.position_history.index, 0);
}

TEST(PositionStatus, CountsBothSidesAndScoresThem) {
  CommitFixture f;
  f.game.compute_position_status();
  EXPECT_EQ(f.state.game.side_to_move, Side::Black);
  // The same 48 as the depth 1 count pinned for five columns and lineup AA.
  EXPECT_EQ(f.state.game.side_mobility[Side::Black], 48);
  EXPECT_EQ(f.rules.plies().side(1), Side::Black) << "the stack ends loaded for the side to move";
  // White's count at the kick-off as if White were to move.
  RulesFixture g;
  g.set_kickoff(5, "AA");
  // The kick-off has Black to move, so the side is changed before the position is loaded and
  // copied to ply 1, where the moves are counted.
  g.state.game.side_to_move = Side::White;
  g.game.load_position();
  g.rules.copy_position(1);
  EXPECT_EQ(f.state.game.side_mobility[Side::White], g.rules.generate_moves(1));
  for (Side side : {Side::White, Side::Black})
    EXPECT_EQ(f.state.game.side_status[side],
              side_score_at(f.rules, 1, side, f.state.game.side_mobility));
}

TEST(PositionStatus, ShotOntoTheOpponentsHomeRowWins) {
  RulesFixture f;
  f.set_board("G..../...../...../...../...../..A../..*../g....", Side::White);
  // An assertion rather than an expectation: committing a move that the rules refuse would make
  // the scores below meaningless.
  ASSERT_TRUE(f.game.is_legal(*choose(6, 3, 7, 3, 8, 3).move));
  f.game.commit_move(choose(6, 3, 7, 3, 8, 3));
  f.game.compute_position_status();
  EXPECT_EQ(f.state.game.side_status[Side::White], kWinScore);
  EXPECT_EQ(f.state.game.side_status[Side::Black], -kWinScore);
}

TEST(PositionStatus, BackwardShotOntoOwnHomeRowIsAnOwnGoal) {
  RulesFixture f;
  // Without this the shot from (2,3) back to (1,3) is illegal and the test stops at its assertion.
  f.state.setup.backward_shots_ok = true;
  f.set_board("G..../..*../..A../...../...../...../...../g....", Side::White);
  ASSERT_TRUE(f.game.is_legal(*choose(3, 3, 2, 3, 1, 3).move));
  f.game.commit_move(choose(3, 3, 2, 3, 1, 3));
  // Done by hand because committing left White to move. The goal counts for Black since the puck
  // lies on White's home row, no matter who shot it.
  f.state.game.side_to_move = Side::Black;
  f.game.compute_position_status();
  EXPECT_EQ(f.state.game.side_status[Side::Black], kWinScore);
  EXPECT_EQ(f.state.game.side_status[Side::White], -kWinScore);
}

TEST(PositionStatus, SideWithoutMovesScoresLost) {
  RulesFixture f;
  f.set_board("GDA##/DA###/###../..*../...../...../...../....g", Side::White);
  f.game.compute_position_status();
  EXPECT_EQ(f.state.game.side_mobility[Side::White], 0);
  EXPECT_EQ(f.state.game.side_status[Side::White], -kWinScore);
  EXPECT_GT(f.state.game.side_mobility[Side::Black], 0);
  // Being out of moves costs White the game score, but Black keeps an ordinary score instead of a
  // win.
  EXPECT_LT(std::abs(f.state.game.side_status[Side::Black]), kWinScore);
}

// ---- Position history ----

struct HistoryFixture : RulesFixture {
  HistoryFixture() { set_kickoff(6); }
  // Records the kick-off with the puck moved to (5, col).
  void record_with_puck_at(int col) {
    Position& b = state.game.game_board;
    // The kick-off square on the first call only; later it is where the previous call put the
    // puck.
    const Square kick_off = b.puck_square();
    // Emptied before the puck is placed: when the same column is recorded twice, the reverse order
    // would erase the puck.
    b.cell[kick_off.row][kick_off.col] = kEmpty;
    b.cell[5][col] = kPuck;
    b.set_puck_square({5, col});
    game.record_position();
  }
};

// The first argument is how many slots to span, the current one included, the second how many
// earlier matches are required. With columns 1, 2, 1 recorded, a span of 2 sees only column 2,
// while a span of 3 reaches the match in slot 1.
TEST(RepetitionCount, FindsEarlierEqualPositionsWithinRange) {
  HistoryFixture f;
  EXPECT_FALSE(f.game.repetition_count(10, 1)) << "nothing recorded";
  f.record_with_puck_at(1);
  EXPECT_FALSE(f.game.repetition_count(10, 1)) << "the empty slots never match";
  f.record_with_puck_at(2);
  f.record_with_puck_at(1);
  EXPECT_FALSE(f.game.repetition_count(2, 1)) << "only the slot just before is looked at";
  EXPECT_TRUE(f.game.repetition_count(3, 1));
  EXPECT_TRUE(f.game.repetition_count(10, 1));
  EXPECT_FALSE(f.game.repetition_count(10, 2));
  f.record_with_puck_at(2);
  f.record_with_puck_at(1);
  EXPECT_TRUE(f.game.repetition_count(10, 2));
  EXPECT_FALSE(f.game.repetition_count(10, 3));
  // Spans outside 2 to 10 give false, although slots 1 and 3 match the current position here.
  EXPECT_FALSE(f.game.repetition_count(1, 1));
  EXPECT_FALSE(f.game.repetition_count(11, 1));
}

TEST(RepetitionCount, RingWrapsAfterTenPositions) {
  HistoryFixture f;
  // Fills slots 1 to 9, which puts column 4 in slot 4. The next two calls put it in slot 10 and
  // again in slot 1, so the newest position has two earlier equals.
  for (int col : {1, 2, 3, 4, 5, 6, 1, 2, 3}) f.record_with_puck_at(col);
  f.record_with_puck_at(4);  // slot 10
  f.record_with_puck_at(4);  // slot 1 overwritten
  EXPECT_EQ(f.state.game.position_history.index, 1);
  EXPECT_TRUE(f.game.repetition_count(2, 1)) << "slot 1 is compared with slot 10";
  EXPECT_TRUE(f.game.repetition_count(10, 2)) << "slot 4 holds the same position";
}

TEST(ClearHistory, ForgetsEverything) {
  HistoryFixture f;
  f.record_with_puck_at(3);
  f.record_with_puck_at(3);
  f.game.clear_history();
  EXPECT_EQ(f.state.game.position_history.index, 0);
  EXPECT_EQ(f.state.game.position_history.slot[1], Position{});
  // After clearing, the slots are all equal to each other, yet they must not count as repetitions.
  EXPECT_FALSE(f.game.repetition_count(10, 1));
}

}  // namespace
}  // namespace gp::test
