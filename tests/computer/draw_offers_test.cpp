/*
 * Checks when a draw offer is made, how it is answered and what a refusal leaves behind. Each test
 * sets scores, level or recorded positions in the shared records, calls the draw offers directly
 * and reads the outcome from the game record and from the text log of the scripted user interface.
 * In the log's message entries the first number is the side, 1 for Black and 2 for White, and the
 * second the style. Black is to move throughout, so Black offers and White answers.
 */
#include "computer/draw_offers.h"

#include <gtest/gtest.h>

#include "computer_fixture.h"

namespace gp::test {
namespace {

// The two boards differ only in row 7, where the a stands in column 4 or in column 1.
const char* const kPosition = "..G../.A.../...../..*d./...../..D../...a./g....";
const char* const kOtherPosition = "..G../.A.../...../..*d./...../..D../a..../g....";

// The fixture base is built before the members, so ui and offers can hold references to its state
// and game; ui must stay declared ahead of offers, which takes it.
struct DrawOffersTest : ::testing::Test, ComputerFixture {
  FakeComputerUi ui{state};
  DrawOffers offers{game, state.turn, state.players, ui};

  void SetUp() override {
    set_board(kPosition);
    state.game.round_no = 7;
    state.players.pause_secs = 0.5f;
  }

  // Plays the position history: each text recorded once, in order.
  void record(std::initializer_list<const char*> positions) {
    // The text is parsed straight into the game's board, so the last one recorded stays there as
    // the current position. A failed assertion leaves only this helper, not the calling test.
    for (const char* text : positions) {
      ASSERT_TRUE(parse_board_text(text, state.setup, state.game.game_board));
      game.record_position();
    }
  }
};

// Black offers; White, played by the computer, compares its score with Black's.
TEST_F(DrawOffersTest, TheComputerRefusesOnlyWhenAtLeast150Ahead) {
  struct Case {
    int white_score, black_score;
    bool accepted;
  };
  for (const Case c : {Case{1149, 1000, true}, Case{1150, 1000, false}, Case{900, 1000, true},
                       Case{1000, 1000, true}, Case{2000, 100, false}}) {
    // The previous case ended the game or left a conditional draw pending, so both flags are put
    // back first.
    state.game.game_over = false;
    state.game.draw_pending = false;
    ui.log.clear();
    state.game.side_status = {c.white_score, c.black_score};
    offers.draw_offer();
    EXPECT_EQ(state.game.game_over, c.accepted) << c.white_score << " vs " << c.black_score;
    EXPECT_EQ(state.game.draw_pending, !c.accepted);
    const std::vector<std::string> expected{
        "message 2 1 ACCEPT A DRAW (Y/N)? ", "pause 0.500000",
        std::string("message 1 1 ") + (c.accepted ? "I ACCEPT" : "I REFUSE"), "pause 0.500000",
        "clear 1"};
    // Only the first five entries are compared, because a refusal logs more after them, such as
    // the countdown.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(ui.log.at(i), expected[i]);
  }
}

TEST_F(DrawOffersTest, ARepeatedPositionMakesTheComputerAccept) {
  // White is 500 ahead, which by score alone means a refusal, so the acceptance has to come from
  // kPosition being on record twice.
  state.game.side_status = {1500, 1000};
  record({kPosition, kOtherPosition, kPosition});
  offers.draw_offer();
  EXPECT_TRUE(state.game.game_over);
  EXPECT_EQ(state.game.winner, std::nullopt);
}

TEST_F(DrawOffersTest, ARefusalStartsTheConditionalDraw) {
  state.game.side_status = {1500, 1000};
  offers.draw_offer();
  EXPECT_FALSE(state.game.game_over);
  EXPECT_TRUE(state.game.draw_pending);
  EXPECT_EQ(state.game.draw_side, 1);
  // Ten rounds after the current one: 7 + 10 = 17.
  EXPECT_EQ(state.game.draw_round, 17);
  EXPECT_EQ(state.game.draw_saved_count[Side::White],
            state.game.game_board.piece_count(Side::White));
  EXPECT_EQ(state.game.draw_saved_count[Side::Black],
            state.game.game_board.piece_count(Side::Black));
  EXPECT_EQ(ui.log.back(), "countdown");
}

// The draw round is kept in the saved game in 16 bits like the round it counts from.
TEST_F(DrawOffersTest, ConditionalDrawRoundStopsAt32767) {
  state.game.round_no = 32760;
  state.game.side_status = {1500, 1000};
  offers.draw_offer();
  ASSERT_TRUE(state.game.draw_pending);
  // 32760 + 10 would be 32770, so the sum is held at the 16-bit limit.
  EXPECT_EQ(state.game.draw_round, 32767);
}

TEST_F(DrawOffersTest, AHumanAnswersTheOffer) {
  state.players.player_type[Side::White] = PlayerType::kKeyboard;
  ui.answers = {"Y"};
  offers.draw_offer();
  EXPECT_TRUE(state.game.game_over);
  // Unlike the computer's answer, a typed one brings no reply message and just one pause, and it
  // is White's own message that is cleared.
  EXPECT_EQ(ui.log, (std::vector<std::string>{"message 2 1 ACCEPT A DRAW (Y/N)? ",
                                              "read yes/no as 2", "pause 0.500000", "clear 2"}));
  state.game.game_over = false;
  ui.answers = {"N"};
  offers.draw_offer();
  EXPECT_FALSE(state.game.game_over);
  EXPECT_TRUE(state.game.draw_pending);
  EXPECT_EQ(state.game.draw_side, 1);
}

TEST_F(DrawOffersTest, WhenTheComputerOffers) {
  struct Case {
    int level;
    int root_score;
    bool allowed;
    bool pending;
    bool offers;
  };
  // The first two cases sit on either side of the score limit, -30000. The last three keep the
  // score at -32767 and each fail on one other condition: level 1, offers not allowed, or a draw
  // already pending.
  for (const Case c : {Case{2, -30000, true, false, true}, Case{2, -29999, true, false, false},
                       Case{9, -32767, true, false, true}, Case{1, -32767, true, false, false},
                       Case{2, -32767, false, false, false}, Case{2, -32767, true, true, false}}) {
    state.turn.level = c.level;
    state.players.allow_draw_offers = c.allowed;
    state.game.draw_pending = c.pending;
    state.game.game_over = false;
    state.game.side_status = {1500, 1000};  // White refuses: the game goes on
    ui.log.clear();
    offers.consider_draw_offer(c.root_score);
    EXPECT_EQ(ui.logged("message 2 1 ACCEPT A DRAW (Y/N)? "), c.offers)
        << "level " << c.level << " score " << c.root_score;
    EXPECT_FALSE(state.game.offer_draw_now);
  }
}

TEST_F(DrawOffersTest, APositionBackForTheFourthTimeMakesTheComputerOffer) {
  state.turn.level = 2;
  state.players.allow_draw_offers = true;
  state.game.side_status = {1500, 1000};
  record({kPosition, kOtherPosition, kPosition, kOtherPosition, kPosition});
  EXPECT_FALSE(offers.repeated(3));  // three times so far
  // A score of 0 is far above the limit for offering, so only repetition can trigger an offer
  // here.
  offers.consider_draw_offer(0);
  EXPECT_FALSE(ui.logged("message 2 1 ACCEPT A DRAW (Y/N)? "));
  record({kOtherPosition, kPosition});
  // The argument counts earlier occurrences: kPosition is now on record four times, the current
  // one and three before it.
  EXPECT_TRUE(offers.repeated(3));
  offers.consider_draw_offer(0);
  EXPECT_TRUE(ui.logged("message 2 1 ACCEPT A DRAW (Y/N)? "));

  state.turn.level = 1;  // never at level 1
  ui.log.clear();
  // The refused offer above left a draw pending, which would block a new offer by itself and hide
  // the effect of the level.
  state.game.draw_pending = false;
  offers.consider_draw_offer(-WIN_SCORE);
  EXPECT_FALSE(ui.logged("message 2 1 ACCEPT A DRAW (Y/N)? "));
}

TEST_F(DrawOffersTest, TheQuestionAtTheStartOfAGame) {
  state.game.side_to_move = Side::Black;
  ui.answers = {"Y"};
  offers.ask_allow_draw_offers();
  EXPECT_TRUE(state.players.allow_draw_offers);
  EXPECT_EQ(state.game.side_to_move, Side::Black);
  EXPECT_EQ(ui.log, (std::vector<std::string>{"clear row 4",
                                              "question 4 ALLOW COMPUTER TO OFFER DRAWS (Y/N)? ",
                                              "read yes/no as 1", "clear row 4"}));

  ui.answers = {"N"};
  offers.ask_allow_draw_offers();
  EXPECT_FALSE(state.players.allow_draw_offers);

  // A resumed game with a conditional draw pending: not asked, offers off.
  state.players.allow_draw_offers = true;
  state.game.draw_pending = true;
  ui.log.clear();
  // Both scripted answers are used up, so reading another would fail the test. The permission was
  // set to true beforehand so that finding it false shows this call cleared it.
  offers.ask_allow_draw_offers();
  EXPECT_FALSE(state.players.allow_draw_offers);
  EXPECT_TRUE(ui.log.empty());
}

}  // namespace
}  // namespace gp::test
