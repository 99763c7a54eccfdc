#include <gtest/gtest.h>

#include "computer/thinking_driver.h"
#include "computer_fixture.h"

namespace gp::test {
namespace {

const char* const kQuietPosition = "..G../.A.../...../..*d./...../..D../...a./g....";
// Black's goalie alone against three shots onto row 8: every move loses in two.
const char* const kBlackLosesInTwo = "G..../...../...../...../.DA../..*../...../..g..";
const char* const kBlackCannotMove = "G..../...../..*../...../...../...../A..../gADAD";

struct DriverTest : ::testing::Test, ComputerFixture {
  FakeComputerUi ui{state};
  // The driver's tests follow the plain search's iterations and poll points.
  ComputerPlayer player{game, state.turn, state.players, ui, SearchMode{.plain = true}};

  void SetUp() override { set_board(kQuietPosition); }

  bool take_turn() { return player.computer_turn(); }
  bool board_changed(const Position& before) const { return !(state.game.game_board == before); }
  // Esc once, at the first poll that finds the search in the given state.
  void press_escape_when(std::function<bool(const SearchState&)> when) {
    ui.key_source = [this, when, sent = false]() mutable -> std::string {
      if (sent || !when(player.search().state())) return "";
      sent = true;
      return "\x1b";
    };
  }
};

TEST_F(DriverTest, ATurnShowsTheIndicatorThinksWaitsAndPlaysAMove) {
  const Position before = state.game.game_board;
  const double start = ui.now;
  EXPECT_FALSE(take_turn());
  EXPECT_FALSE(state.turn.special_exit);
  EXPECT_EQ(ui.log.front(), "message 2 2 THINKING");
  EXPECT_TRUE(board_changed(before));
  EXPECT_EQ(state.game.position_history.index, 1);
  // The search itself takes no virtual time: the move waited for the minimum thinking time.
  EXPECT_GE(ui.now - start, state.players.pause_secs - 1e-6);
  EXPECT_LT(ui.now - start, state.players.pause_secs + 0.05);
}

TEST_F(DriverTest, FromRoundTwentyOneTheIndicatorIsTwoTriangles) {
  state.game.round_no = 21;
  take_turn();
  EXPECT_EQ(ui.log.front(), "message 2 2 \x10\x11");
  EXPECT_STREQ(ComputerPlayer::thinking_text(20), "THINKING");
}

TEST_F(DriverTest, EscapeThenYesPlaysTheHeldMoveAtOnceWithoutTheWait) {
  state.display.sound_on = true;
  press_escape_when([this](const SearchState&) { return state.turn.chosen_move.move.has_value(); });
  ui.answers = {"Y"};
  state.turn.level = 4;
  const Position before = state.game.game_board;
  const double start = ui.now;
  EXPECT_FALSE(take_turn());
  EXPECT_TRUE(board_changed(before));
  EXPECT_EQ(ui.now, start);  // no minimum wait
  EXPECT_TRUE(ui.logged("message 1 1 ACCEPT CURRENT BEST MOVE (Y/N)? "));
  EXPECT_TRUE(ui.logged("message 1 1 "));
  EXPECT_TRUE(ui.logged("beep 1900 1.000000"));
  EXPECT_TRUE(ui.logged("beep 1666 0.500000"));
  EXPECT_FALSE(state.turn.special_exit);
  EXPECT_EQ(ui.display.clears, 1);  // one search only
}

// The thinking limit, on a clock that moves half a second at every keyboard poll. The search
// runs with the plain one's iterations and poll points.
struct ThinkingLimitTest : DriverTest {
  double started = ui.now;
  double limit = 0;
  bool read_keys_past_the_limit = false;  // with a move held
  void SetUp() override {
    DriverTest::SetUp();
    ui.key_source = [this] {
      if (limit > 0 && state.turn.chosen_move.move.has_value() && ui.now - started >= limit)
        read_keys_past_the_limit = true;
      ui.now += 0.5;
      return std::string();
    };
  }
  // One turn of a player with the limit; the depth of the last iteration searched.
  int turn_with_limit(double seconds) {
    ComputerPlayer limited{game, state.turn, state.players, ui, SearchMode{.plain = true}, seconds};
    limit = seconds;
    started = ui.now;
    limited.computer_turn();
    return limited.search().state().search_depth;
  }
};

TEST_F(ThinkingLimitTest, WhenItRunsOutTheHeldMoveIsPlayedAtOnce) {
  state.turn.level = 6;  // far more than the limit's time
  const Position before = state.game.game_board;
  const int depth = turn_with_limit(2.0);
  EXPECT_LT(depth, 7);
  EXPECT_TRUE(board_changed(before));
  EXPECT_FALSE(state.turn.special_exit);
  EXPECT_FALSE(ui.logged("message 1 1 ACCEPT CURRENT BEST MOVE (Y/N)? "));
  EXPECT_EQ(ui.display.clears, 1);  // one search only
  // Stopped at the first poll past the limit that finds a move held, with no minimum wait.
  EXPECT_GE(ui.now - started, 2.0);
  EXPECT_FALSE(read_keys_past_the_limit);
}

// Depth 1 holds no move unless it wins: the search goes on until one is held.
TEST_F(ThinkingLimitTest, ALimitReachedBeforeAnyMoveIsHeldWaitsForOne) {
  state.turn.level = 6;
  const Position before = state.game.game_board;
  EXPECT_EQ(turn_with_limit(0.001), 2);
  EXPECT_TRUE(board_changed(before));
}

TEST_F(ThinkingLimitTest, WithoutALimitTheLevelAloneFixesTheSearch) {
  state.turn.level = 3;
  EXPECT_EQ(turn_with_limit(0), 4);
  EXPECT_GT(ui.now - started, 2.0);  // the clock went on far past a limit's time
}

// The limit counts the search only: the minimum thinking time after it is kept in full.
TEST_F(ThinkingLimitTest, AFinishedSearchStillWaitsTheMinimumThinkingTime) {
  state.turn.level = 1;
  state.players.pause_secs = 5.0f;
  ui.key_source = [] { return std::string(); };
  ui.idle_step = 0.5;
  turn_with_limit(1.0);
  EXPECT_GE(ui.now - started, 5.0);
}

TEST_F(DriverTest, EscapeThenYesStillGivesTheDrawOfferItsTurn) {
  press_escape_when([this](const SearchState&) { return state.turn.chosen_move.move.has_value(); });
  state.game.offer_draw_now = true;  // an offer is due this turn
  state.players.player_type[Side::White] = PlayerType::kKeyboard;
  ui.answers = {"Y", "N"};  // accept the current move; White refuses the draw
  state.turn.level = 4;
  const Position before = state.game.game_board;
  take_turn();
  EXPECT_TRUE(ui.logged("message 2 1 ACCEPT A DRAW (Y/N)? "));
  EXPECT_TRUE(state.game.draw_pending);
  EXPECT_TRUE(board_changed(before));
}

TEST_F(DriverTest, EscapeThenNoRestartsTheTurnFromDepthOne) {
  press_escape_when([this](const SearchState&) { return state.turn.chosen_move.move.has_value(); });
  ui.answers = {"N"};
  const Position before = state.game.game_board;
  EXPECT_FALSE(take_turn());
  EXPECT_EQ(ui.display.clears, 2);  // a second search from the start
  EXPECT_EQ(ui.count("message 2 2 THINKING"), 2);
  EXPECT_TRUE(board_changed(before));
  EXPECT_FALSE(state.turn.special_exit);
}

TEST_F(DriverTest, EscapeWithoutAHeldMoveAsksNothingAndRestarts) {
  press_escape_when([](const SearchState& s) { return s.search_depth == 1; });
  take_turn();
  EXPECT_FALSE(ui.logged("message 1 1 ACCEPT CURRENT BEST MOVE (Y/N)? "));
  EXPECT_EQ(ui.display.clears, 2);
}

TEST_F(DriverTest, ASideHandedToTheKeyboardDuringTheStopIsLeftToTheCaller) {
  press_escape_when([](const SearchState& s) { return s.search_depth == 1; });
  ui.key_source = [this, inner = ui.key_source]() mutable {
    std::string key = inner();
    if (!key.empty())
      state.players.player_type[Side::Black] = PlayerType::kKeyboard;  // F4 pressed as well
    return key;
  };
  const Position before = state.game.game_board;
  EXPECT_FALSE(take_turn());
  EXPECT_TRUE(state.turn.special_exit);
  EXPECT_EQ(state.turn.special_code, StopCode::kRestartTurn);
  EXPECT_FALSE(board_changed(before));
  EXPECT_EQ(ui.display.clears, 1);
}

TEST_F(DriverTest, ExclamationThenNoLetsTheSearchGoOn) {
  ui.key_source = [sent = false]() mutable -> std::string {
    if (sent) return "";
    sent = true;
    return "!";
  };
  ui.answers = {"N"};
  const Position before = state.game.game_board;
  take_turn();
  EXPECT_TRUE(ui.logged("ask abort"));
  EXPECT_TRUE(board_changed(before));
  EXPECT_FALSE(state.game.game_over);
  EXPECT_EQ(ui.display.clears, 1);
}

TEST_F(DriverTest, ExclamationThenYesAbortsTheGameAsADraw) {
  state.display.sound_on = true;
  ui.key_source = [] { return std::string("!"); };
  ui.answers = {"Y"};
  const Position before = state.game.game_board;
  EXPECT_FALSE(take_turn());
  EXPECT_TRUE(state.game.game_over);
  EXPECT_EQ(state.game.winner, std::nullopt);
  EXPECT_TRUE(state.turn.special_exit);
  EXPECT_EQ(state.turn.special_code, StopCode::kAbortGame);
  EXPECT_TRUE(ui.logged("play MBMLT255L64O3G#GF#FEDC"));
  EXPECT_EQ(ui.log.back(), "clear 2");
  EXPECT_FALSE(board_changed(before));
}

TEST_F(DriverTest, AQuitRequestStopsTheTurnWithoutAMove) {
  ui.key_source = [this] {
    state.turn.quit_req = true;  // the quit box confirmed during the search
    return std::string();
  };
  const Position before = state.game.game_board;
  EXPECT_TRUE(take_turn());
  EXPECT_EQ(state.turn.special_code, StopCode::kQuit);
  EXPECT_FALSE(board_changed(before));
}

TEST_F(DriverTest, KeysOtherThanEscapeAndExclamationAreDropped) {
  ui.key_source = [] { return std::string("x"); };
  const Position before = state.game.game_board;
  take_turn();
  EXPECT_TRUE(board_changed(before));
  EXPECT_EQ(ui.display.clears, 1);
}

TEST_F(DriverTest, EscapeDuringTheMinimumWaitCountsLikeOneDuringTheSearch) {
  ui.key_source = [this, sent = false]() mutable -> std::string {
    if (sent || ui.idles < 10) return "";  // only once the wait has begun
    sent = true;
    return "\x1b";
  };
  ui.answers = {"N"};
  take_turn();
  EXPECT_TRUE(ui.logged("message 1 1 ACCEPT CURRENT BEST MOVE (Y/N)? "));
  EXPECT_EQ(ui.display.clears, 2);  // "N": thought again
}

TEST_F(DriverTest, WhenNoMoveIsAdoptedTheFirstLegalMoveIsPlayed) {
  set_board(kBlackLosesInTwo);
  state.turn.level = 3;
  state.turn.chosen_move.value = 77;
  const Position before = state.game.game_board;
  take_turn();
  EXPECT_TRUE(board_changed(before));
  EXPECT_TRUE(state.turn.chosen_move.move);
  EXPECT_EQ(state.turn.chosen_move.value, 77);          // the value is left as it was
  EXPECT_EQ(state.turn.chosen_move.move->from_row, 8);  // the goalie is Black's only piece
}

TEST_F(DriverTest, ASideWithoutMovesPlaysNothingAndSaysSoOnlyInTraceMode) {
  set_board(kBlackCannotMove);
  const Position before = state.game.game_board;
  take_turn();
  EXPECT_FALSE(board_changed(before));
  EXPECT_FALSE(ui.logged("no move found"));

  state.turn.debug_level = 1;
  take_turn();
  EXPECT_FALSE(board_changed(before));
  EXPECT_TRUE(ui.logged("no move found"));
  EXPECT_EQ(ui.log.back(), "wait key");
}

TEST_F(DriverTest, AHopelessPositionMakesTheComputerOfferADraw) {
  set_board(kBlackLosesInTwo);
  state.turn.level = 2;
  state.players.allow_draw_offers = true;
  state.game.side_status = {1000, 1000};
  const Position before = state.game.game_board;
  take_turn();
  EXPECT_TRUE(ui.logged("message 2 1 ACCEPT A DRAW (Y/N)? "));
  EXPECT_TRUE(state.game.game_over);  // the computer playing White accepts: not 150 ahead
  EXPECT_EQ(state.game.winner, std::nullopt);
  EXPECT_FALSE(board_changed(before));
  EXPECT_FALSE(state.game.offer_draw_now);
}

// Accepting the current move just after a new iteration has begun: the root score is then the
// new iteration's start value, but the score of the adopted move is the one that counts.
TEST_F(DriverTest, AnEarlyAcceptJudgesTheDrawByTheAdoptedMovesScore) {
  state.turn.level = 3;
  state.players.allow_draw_offers = true;
  press_escape_when([](const SearchState& s) {
    return s.search_depth == 3 && s.ply_best[1] == kLostScore && s.ply_move_index[1] == 1;
  });
  ui.answers = {"Y"};
  const Position before = state.game.game_board;
  take_turn();
  EXPECT_EQ(player.search().root_score(), kLostScore);
  EXPECT_GT(state.turn.chosen_move.value, kHopelessScore);
  EXPECT_FALSE(ui.logged("message 2 1 ACCEPT A DRAW (Y/N)? "));
  EXPECT_TRUE(board_changed(before));
}

}  // namespace
}  // namespace gp::test
