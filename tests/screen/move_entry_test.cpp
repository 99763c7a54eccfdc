/*
 * Plays whole turns through human_move_entry with scripted keys and clicks, then checks the board,
 * the mover's line, the tones and the result. Each test queues its input first and then calls
 * enter(), which reads digits for the two squares, and for the puck if it is shot, until a move is
 * made or the turn ends otherwise. A true result covers a played move, an accepted draw, a
 * resignation and an abort; false covers the answered bang key, a quit request and a side handed
 * to the computer. CapturingView and the snapshots in platform.waits keep text that later output
 * overwrites.
 */
#include "screen/move_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/rules.h"
#include "screen/board_view.h"
#include "screen/game_screen_view.h"
#include "screen/mouse.h"
#include "screen/notation.h"
#include "screen/screen_layer.h"
#include "viewer/viewer_fixture.h"

namespace gp::test {
namespace {

const std::string kEsc(1, '\x1b');
constexpr int kBlackLine = 21;  // White's home row at the top: Black's line is below the board
// The eight two-row squares take up screen rows 5 to 20, so rows 4 and 21 are the ones directly
// beside the board. Black's line moves to row 4 when white_home_at_bottom is set.
constexpr int kWhiteLine = 4;

// The screen view, plus what the mover's line showed just before the move was announced.
class CapturingView : public GameView {
 public:
  // The inner view is built from the same console parts as the code under test uses, so forwarded
  // calls draw on the screen that the tests read.
  explicit CapturingView(Console& console)
      : console_(console),
        inner_(console.canvas(), console.input(), console.assist(), console.players(),
               console.game()) {}
  void announce_move(Side side, const Move& m, int value) override {
    const int row = side_line_position(console_.canvas().board_orientation(), side).row;
    // This must be read before the call is forwarded, because the inner view writes the
    // announcement over the same line. Rows count from 1 and the vector from 0; substr(28) starts
    // at column 29.
    line_before_announcement = screen_rows(console_.canvas().screen())[row - 1].substr(28);
    announcements.push_back(move_text(console_.canvas().board_orientation(), m, value));
    inner_.announce_move(side, m, value);
  }
  void pause_after_computer_move() override { inner_.pause_after_computer_move(); }
  void draw_board(const Position& board) override { inner_.draw_board(board); }
  void move_tone(Random& random) override { inner_.move_tone(random); }
  void show_status_values(int white, int black) override {
    inner_.show_status_values(white, black);
  }

  std::string line_before_announcement;
  std::vector<std::string> announcements;

 private:
  Console& console_;
  GameScreenView inner_;
};

// An 8 x 5 hockey kick-off, Black to move: Black's goalie (8,3), defenders (7,2) (7,4),
// attackers (6,2) (6,3) (6,4); the puck at (5,3); White mirrored on rows 1..3.
class MoveEntryTest : public ConsoleFixture {
 protected:
  MoveEntryTest() {
    // The size has to be in place before the kick-off is laid out and the goal rows are set.
    // mouse_init comes last and makes the mouse present, without which clicks would be ignored.
    state.setup.board_rows = 8;
    state.setup.board_cols = 5;
    state.game.side_to_move = Side::Black;
    rules.setup_kickoff(state.game.game_board);
    rules.set_goal_rows();
    mouse_init(input, state.display);
  }

  void type(std::string_view keys) {
    for (char c : keys) key(Key(c));
  }
  // A click on the board square shown at display row r, column c.
  void click_square(int r, int c) { click_cell(square_screen_row(r), square_screen_col(c) + 2); }
  // Moving next_key_time on by 0.2 puts the next input after this click, so keys and clicks arrive
  // in the order in which a test queues them.
  void click_cell(int row, int col) {
    platform.push_click_at(next_key_time, row, col);
    next_key_time += 0.2;
  }
  // Input has to be queued before this call, since it returns when the entry is over. The
  // draw_offer member is passed along, so a test may replace it beforehand.
  bool enter() { return human_move_entry(console, game, view, draw_offer); }

  // The entry sounds 100 Hz each time it prompts, so the count tells how often it started: 1 for
  // an undisturbed entry, 2 after one restart.
  int prompt_tones() const {
    const std::vector<double> t = tones();
    return static_cast<int>(std::count(t.begin(), t.end(), 100.0));
  }
  // The sign gives the side: Black's pieces are positive and White's negative, and an empty square
  // is 0.
  int at(int row, int col) const { return state.game.game_board.cell[row][col]; }
  std::string line(int row) const { return row_text(row).substr(28); }
  // Every text the mover's line showed while the program waited.
  std::vector<std::string> lines_seen(int row) const {
    // Each element of platform.waits holds all screen rows as they stood at one wait, so a
    // question that was erased before the entry ended can still be found.
    std::vector<std::string> seen;
    for (const auto& rows : platform.waits) seen.push_back(rows[row - 1].substr(28));
    return seen;
  }
  bool line_ever_showed(int row, const std::string& text) const {
    for (const std::string& l : lines_seen(row))
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  Rules rules{state.setup, random};
  Game game{rules, state.game};
  CapturingView view{console};
  int draw_offers = 0;
  // Stands in for an opponent who refuses. Leaving draw_pending set is what makes the entry ignore
  // further draw keys.
  DrawOfferFn draw_offer = [this] {
    ++draw_offers;
    state.game.draw_pending = true;  // refused
  };
};

TEST_F(MoveEntryTest, PlainMoveTypedAsDigits) {
  // The digits are row and column of the start, then of the target: 6,2 to 5,2. The prompt takes
  // 11 characters and the squares 7, hence the 18 compared below.
  type("6252");
  EXPECT_TRUE(enter());
  EXPECT_EQ(view.line_before_announcement.substr(0, 18), "YOUR MOVE? 6,2-5,2");
  EXPECT_EQ(at(6, 2), 0);
  EXPECT_EQ(at(5, 2), kAttacker);
  EXPECT_TRUE(state.turn.chosen_move.move);
  // A puck row of 0 marks a move that leaves the puck where it is.
  EXPECT_EQ(state.turn.chosen_move.move->puck_row, 0);
  EXPECT_EQ(view.announcements, (std::vector<std::string>{" 6,2->5,2 (0)"}));
  EXPECT_EQ(line(kBlackLine).substr(0, 14), " 6,2->5,2 (0) ");
  EXPECT_EQ(prompt_tones(), 1);
  // The acceptance tone, random_int(4) x 8 + 49 Hz, comes before the move tone.
  const std::vector<double> t = tones();
  // The assertion stops the test before t[1] is read from a list that is too short. With t[0] as
  // the prompt tone, draws of 1 to 4 give 57, 65, 73 and 81.
  ASSERT_GE(t.size(), 3u);
  EXPECT_TRUE(t[1] == 57 || t[1] == 65 || t[1] == 73 || t[1] == 81) << t[1];
}

TEST_F(MoveEntryTest, ShotAsksForThePuckAndMovesIt) {
  // The target 5,3 is the puck's own square and next to the attacker on 6,3, so the entry goes on
  // to ask where the puck goes.
  type("6353");
  type("43");
  EXPECT_TRUE(enter());
  EXPECT_EQ(view.line_before_announcement.substr(0, 28), "YOUR MOVE? 6,3-5,3 PUCK: 4,3");
  EXPECT_EQ(at(5, 3), kAttacker);
  EXPECT_EQ(at(4, 3), kPuck);
  EXPECT_EQ(state.game.game_board.puck_square().row, 4);
  EXPECT_EQ(state.game.game_board.puck_square().col, 3);
  EXPECT_EQ(view.announcements.at(0), " 6,3->5,3 [4,3] (0)");
}

TEST_F(MoveEntryTest, PromptInTheSidesBrightColourAndDigitsInBrightWhite) {
  std::string seen;
  // The handler runs while the entry waits for its second digit, which is the one moment when the
  // half-typed line can be inspected. The first digit stands at column 29 + 11 = 40.
  events.set_handler(key::kF2, [&] {
    EXPECT_EQ(screen.cell(kBlackLine, 29).attr, make_attr(state.display.black_side_colour + 8, 1));
    EXPECT_EQ(screen.cell(kBlackLine, 40).ch, '6');
    EXPECT_EQ(screen.cell(kBlackLine, 40).attr, make_attr(15, 1));
    EXPECT_EQ(screen.cell(kBlackLine, 41).attr, make_attr(7, 1));  // the blanked rest
    seen = line(kBlackLine);
  });
  events.enable_key(key::kF2);
  type("6");
  key(key::function(2));
  type("252");
  EXPECT_TRUE(enter());
  // Besides the text, this proves that the handler ran at all, since seen would otherwise be
  // empty. The 12 characters and 40 blanks make up the 52 columns from 29 to 80.
  EXPECT_EQ(seen, "YOUR MOVE? 6" + std::string(40, ' '));
}

TEST_F(MoveEntryTest, CursorWaitsWhereTheFirstDigitWillGo) {
  int row = 0, col = 0;
  events.set_handler(key::kF2, [&] {
    row = screen.cursor_row();
    col = screen.cursor_col();
  });
  events.enable_key(key::kF2);
  // The function key is queued before any digit, so the handler sees the cursor as the fresh
  // prompt left it.
  key(key::function(2));
  type("6252");
  EXPECT_TRUE(enter());
  EXPECT_EQ(row, kBlackLine);
  EXPECT_EQ(col, 29 + 11);  // right after "YOUR MOVE? "
}

TEST_F(MoveEntryTest, RowsAreCountedFromTheTopOfTheBoardAsDrawn) {
  // White's home row at the bottom: Black's home row is drawn on top, so "1,3" is board
  // square (8,3), Black's goalie; it slides to "1,1", board square (8,1).
  state.display.white_home_at_bottom = true;
  type("1311");
  EXPECT_TRUE(enter());
  EXPECT_EQ(at(8, 3), 0);
  EXPECT_EQ(at(8, 1), kGoalie);
  EXPECT_EQ(view.announcements.at(0), " 1,3->1,1 (0)");
  EXPECT_EQ(line(kWhiteLine).substr(0, 14), " 1,3->1,1 (0) ");  // Black's line is above now
}

TEST_F(MoveEntryTest, WithWhiteAtTheBottomAClickOnTheTopRowIsBoardRowEight) {
  state.display.white_home_at_bottom = true;
  click_square(1, 3);
  // Columns are not mirrored, so display square 1,5 is board square (8,5).
  click_square(1, 5);
  EXPECT_TRUE(enter());
  EXPECT_EQ(at(8, 5), kGoalie);
}

TEST_F(MoveEntryTest, DigitsOutsideTheBoardAndOtherKeysAreIgnored) {
  // None of these keys may restart the entry or disturb what was typed: the first 6 stays as the
  // row, the second is dropped as a column, and 252 completes the move.
  type("90");  // no row 9 or 0
  key(key::kEnter);
  key(key::function(7));  // an unbound function key
  type("6");
  type("6");  // no column 6 on a 5-column board
  type("z");
  type("252");
  EXPECT_TRUE(enter());
  EXPECT_EQ(view.line_before_announcement.substr(0, 19), "YOUR MOVE? 6,2-5,2 ");
  EXPECT_EQ(at(5, 2), kAttacker);
  EXPECT_EQ(prompt_tones(), 1);
}

// Keys that make the entry start again, each followed by the plain move 6,2 -> 5,2.
struct RestartCase {
  const char* name;
  const char* keys;
  bool puck_question = false;  // the rejected attempt got as far as " PUCK: "
};

class MoveEntryRestartTest : public MoveEntryTest,
                             public ::testing::WithParamInterface<RestartCase> {};

TEST_P(MoveEntryRestartTest, StartsAgainWithANewPromptAndThePromptTone) {
  // The rejected keys and the good move are queued together, so the entry must drop the first
  // attempt completely for 6252 to be read as a new move.
  type(GetParam().keys);
  type("6252");
  EXPECT_TRUE(enter());
  EXPECT_EQ(prompt_tones(), 2);
  EXPECT_EQ(view.line_before_announcement.substr(0, 19), "YOUR MOVE? 6,2-5,2 ");
  EXPECT_EQ(view.announcements.size(), 1u);
  EXPECT_EQ(at(5, 2), kAttacker);
  // Compared for equality, so a puck question that appears where none is expected fails as well.
  EXPECT_EQ(line_ever_showed(kBlackLine, "PUCK:"), GetParam().puck_question);
}

// In BlockedLine the defender on 7,2 would pass the attacker on 6,3 on its way to 5,4. In
// PuckSquareNotInReach, two rows and one column to 5,3 is no straight line. The \x1b escapes end
// their strings because a hex escape would swallow any hex digit after it. The last argument names
// the tests, and gtest requires those names to be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Rejections, MoveEntryRestartTest,
    ::testing::Values(RestartCase{"EmptySquareFirst", "51"},
                      RestartCase{"OpponentsPieceFirst", "32"}, RestartCase{"PuckFirst", "53"},
                      RestartCase{"EscAfterOneDigit", "6\x1b"},
                      RestartCase{"EscAtTheDestination", "625\x1b"},
                      RestartCase{"EscAtThePuck", "63534\x1b", true},
                      RestartCase{"MoveOntoItself", "6262"}, RestartCase{"BlockedLine", "7254"},
                      RestartCase{"PuckSquareNotInReach", "7253"}),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return info.param.name; });

TEST_F(MoveEntryTest, GoalieNextToThePuckGetsNoPuckQuestionAndIsRejected) {
  // White to move, the puck moved in front of White's goalie at (1,3).
  state.game.side_to_move = Side::White;
  // Moving the puck takes three steps: clear the old cell, fill the new one and update the
  // recorded puck square, so that board and record agree.
  state.game.game_board.cell[5][3] = 0;
  state.game.game_board.cell[2][3] = kPuck;
  state.game.game_board.set_puck_square({2, 3});
  // The goalie's step onto the puck is refused without a question; the sideways move 1,3 to 1,1
  // then succeeds and leaves the puck alone.
  type("1323");
  type("1311");
  EXPECT_TRUE(enter());
  EXPECT_EQ(prompt_tones(), 2);
  EXPECT_FALSE(line_ever_showed(kWhiteLine, "PUCK:"));
  EXPECT_EQ(at(1, 1), -kGoalie);
  EXPECT_EQ(at(2, 3), kPuck);
}

TEST_F(MoveEntryTest, AttackerTwoSquaresFromThePuckGetsNoPuckQuestionAndIsRejected) {
  state.game.side_to_move =
      Side::White;  // White's attacker (3,3) has a clear column to the puck (5,3)
  // The distance is two rows, and an attacker gets the puck question for an adjacent puck only.
  // The second line is an ordinary step that ends the entry.
  type("3353");
  type("3242");
  EXPECT_TRUE(enter());
  EXPECT_EQ(prompt_tones(), 2);
  EXPECT_FALSE(line_ever_showed(kWhiteLine, "PUCK:"));
  EXPECT_EQ(at(3, 3), -kAttacker);
  EXPECT_EQ(at(4, 2), -kAttacker);
}

TEST_F(MoveEntryTest, ClicksNameSquaresAShotIncluded) {
  click_square(6, 3);
  click_square(5, 3);
  click_square(4, 3);
  EXPECT_TRUE(enter());
  EXPECT_EQ(view.line_before_announcement.substr(0, 28), "YOUR MOVE? 6,3-5,3 PUCK: 4,3");
  EXPECT_EQ(at(4, 3), kPuck);
  EXPECT_FALSE(platform.mouse_shown());  // hidden again once the reading ended
}

TEST_F(MoveEntryTest, ClickAfterOneTypedDigitReplacesIt) {
  // The 7 is a lone row digit. The click supplies row and column together and discards it, so 52
  // is read as the target.
  type("7");
  click_square(6, 2);
  type("52");
  EXPECT_TRUE(enter());
  EXPECT_EQ(view.line_before_announcement.substr(0, 19), "YOUR MOVE? 6,2-5,2 ");
  EXPECT_EQ(at(5, 2), kAttacker);
}

TEST_F(MoveEntryTest, ClicksBesideTheBoardAreIgnored) {
  click_cell(3, 1);                                        // above the board
  click_cell(square_screen_row(6), square_screen_col(6));  // right of a 5-column board
  type("6252");
  EXPECT_TRUE(enter());
  EXPECT_EQ(prompt_tones(), 1);
  EXPECT_EQ(at(5, 2), kAttacker);
}

TEST_F(MoveEntryTest, DrawKeyIsIgnoredWhileADrawIsPending) {
  state.game.draw_pending = true;
  // The key comes between two digits, so the 6 must survive it for 252 to complete the move.
  type("6D252");
  EXPECT_TRUE(enter());
  EXPECT_EQ(draw_offers, 0);
  EXPECT_FALSE(line_ever_showed(kBlackLine, "OFFER A DRAW"));
  EXPECT_EQ(prompt_tones(), 1);
  EXPECT_EQ(at(5, 2), kAttacker);
}

TEST_F(MoveEntryTest, RefusedDrawOfferIsSettledOnceAndTheKeyIgnoredAfterwards) {
  type("dY");  // offer; the opponent refuses (the conditional draw starts)
  type("D");   // a second offer in the same turn is ignored
  type("6252");
  EXPECT_TRUE(enter());
  // Two prompt tones fit one refused offer: one at the start and one after the refusal. The second
  // D adds neither a tone nor a call.
  EXPECT_EQ(draw_offers, 1);
  EXPECT_FALSE(state.game.offer_draw_now);
  EXPECT_EQ(prompt_tones(), 2);
  const std::vector<double> t = tones();
  EXPECT_EQ(std::count(t.begin(), t.end(), 1900.0), 1);
  EXPECT_EQ(at(5, 2), kAttacker);
}

TEST_F(MoveEntryTest, DrawNotOfferedAfterAllMayBeOfferedLater) {
  type("DN");
  type("DY");
  type("6252");
  EXPECT_TRUE(enter());
  EXPECT_EQ(draw_offers, 1);
  // Declining to offer leaves draw_pending unset, so D works again. The prompts are the first one,
  // one after DN and one after the refused DY.
  EXPECT_EQ(prompt_tones(), 3);
}

TEST_F(MoveEntryTest, AcceptedDrawEndsTheEntryWithTrueAndNoMove) {
  // Replaces the refusing opponent with one who accepts: the game is over and no winner is set.
  draw_offer = [this] {
    state.game.game_over = true;
    state.game.winner.reset();
  };
  const Position before = state.game.game_board;
  type("DY");
  EXPECT_TRUE(enter());
  EXPECT_TRUE(state.game.game_over);
  EXPECT_TRUE(view.announcements.empty());
  EXPECT_EQ(state.game.game_board, before);
}

struct DialogueCase {
  const char* name;
  const char* keys;
  bool game_over;
  std::optional<Side> winner;
  bool stopped;  // the turn's stop request is left raised
};

class MoveEntryDialogueTest : public MoveEntryTest,
                              public ::testing::WithParamInterface<DialogueCase> {};

TEST_P(MoveEntryDialogueTest, ResignAndAbortNeedTwoYeses) {
  const DialogueCase& c = GetParam();
  type(c.keys);
  // When the dialogue leaves the game running, the entry still waits for a move, so one has to be
  // queued or it would find no input.
  if (!c.game_over) type("6252");
  EXPECT_TRUE(enter());
  EXPECT_EQ(state.game.game_over, c.game_over);
  EXPECT_EQ(state.game.winner, c.winner);
  EXPECT_EQ(state.turn.stop_requested(), c.stopped);
  EXPECT_EQ(view.announcements.size(), c.game_over ? 0u : 1u);
}

// Black is to move, so a resignation makes White the winner. An abort has no winner and leaves the
// stop request raised. RYN is turned down at the second question, QN at the first.
INSTANTIATE_TEST_SUITE_P(
    Dialogues, MoveEntryDialogueTest,
    ::testing::Values(DialogueCase{"ResignWithR", "RYY", true, Side::White, false},
                      DialogueCase{"ResignWithF", "fyy", true, Side::White, false},
                      DialogueCase{"AbortWithQ", "QYY", true, std::nullopt, true},
                      DialogueCase{"AbortWithX", "xYy", true, std::nullopt, true},
                      DialogueCase{"ResignNotSure", "RYN", false, std::nullopt, false},
                      DialogueCase{"AbortRefused", "QN", false, std::nullopt, false}),
    [](const ::testing::TestParamInfo<DialogueCase>& info) { return info.param.name; });

TEST_F(MoveEntryTest, BangAnsweredYesEndsTheGameWithoutAWinnerAndReturnsFalse) {
  const Position before = state.game.game_board;
  type("6!Y");
  EXPECT_FALSE(enter());
  EXPECT_TRUE(state.game.game_over);
  EXPECT_EQ(state.game.winner, std::nullopt);
  // This is what sets the bang key apart from an abort with Q or X, which raises the stop request
  // and returns true.
  EXPECT_FALSE(state.turn.stop_requested());
  EXPECT_EQ(state.game.game_board, before);
  const auto& log = platform.sound_log();
  ASSERT_FALSE(log.empty());
  EXPECT_TRUE(log.back().is_tune);
  EXPECT_EQ(log.back().music, "MBMLT255L64O3G#GF#FEDC");
  EXPECT_EQ(platform.sound_queue_length(), 0);  // waited until it had played
}

TEST_F(MoveEntryTest, BangAnsweredNoGoesOnWhereTheEntryWas) {
  type("6!N252");
  EXPECT_TRUE(enter());
  // The 6 typed before the question is kept and 252 completes the move, with no second prompt
  // tone.
  EXPECT_EQ(view.line_before_announcement.substr(0, 19), "YOUR MOVE? 6,2-5,2 ");
  EXPECT_EQ(prompt_tones(), 1);
  EXPECT_FALSE(state.game.game_over);
}

TEST_F(MoveEntryTest, FunctionKeyHandingTheSideToTheComputerEndsTheEntryWithFalse) {
  // Black is the side to move, so this takes the turn away from the person typing. The entry has
  // to notice the change after the handler returns and leave without a move, whatever is still
  // queued.
  events.set_handler(key::kF4,
                     [this] { state.players.player_type[Side::Black] = PlayerType::kComputer; });
  events.enable_key(key::kF4);
  const Position before = state.game.game_board;
  type("6");
  key(key::function(4));
  type("252");
  EXPECT_FALSE(enter());
  EXPECT_FALSE(state.game.game_over);
  EXPECT_FALSE(state.turn.chosen_move.move);
  EXPECT_EQ(state.game.game_board, before);
  EXPECT_FALSE(platform.mouse_shown());
}

TEST_F(MoveEntryTest, QuitRequestEndsTheEntryWithFalse) {
  // The handler just raises a flag, so the entry itself must look at it between keys and give up
  // the half-entered move.
  events.set_handler(key::kF1, [this] { state.turn.quit_requested = true; });
  events.enable_key(key::kF1);
  type("62");
  key(key::kF1);
  EXPECT_FALSE(enter());
  EXPECT_TRUE(view.announcements.empty());
}

TEST_F(MoveEntryTest, FunctionKeyForTheOtherSideLeavesTheTypingInPlace) {
  events.set_handler(key::kF3,
                     [this] { state.players.player_type[Side::White] = PlayerType::kComputer; });
  events.enable_key(key::kF3);
  type("6");
  key(key::function(3));
  type("252");
  EXPECT_TRUE(enter());
  // White is not the side to move, so its change of player must neither end the entry nor clear
  // the 6.
  EXPECT_EQ(view.line_before_announcement.substr(0, 19), "YOUR MOVE? 6,2-5,2 ");
}

TEST_F(MoveEntryTest, ValueShownForAHumanMoveLeavesOutTheLastSearchScore) {
  // A score left by an earlier search must be neither added to the announced value nor overwritten
  // by it.
  state.turn.chosen_move.value = 500;
  state.game.side_status = {30, 10};  // White 30, Black 10: Black moves, 30 - 10 = 20
  type("6252");
  EXPECT_TRUE(enter());
  EXPECT_EQ(view.announcements.at(0), " 6,2->5,2 (20)");
  EXPECT_EQ(state.turn.chosen_move.value, 500);
}

TEST_F(MoveEntryTest, ValueBeyondSixteenBitsIsShownAsTheArithmeticResult) {
  // 32767 - (-32767) = 65534, which does not fit a signed 16-bit integer and must be shown without
  // wrapping.
  state.game.side_status = {32767, -32767};
  type("6252");
  EXPECT_TRUE(enter());
  EXPECT_EQ(view.announcements.at(0), " 6,2->5,2 (65534)");
}

TEST_F(MoveEntryTest, SilentEntryMakesNoSound) {
  state.display.sound_on = false;
  // The input passes through the prompt, a resignation refused at the second question, and a
  // played move, so each of these must respect the sound switch.
  type("6R");
  type("YN");
  type("6252");
  EXPECT_TRUE(enter());
  EXPECT_TRUE(platform.sound_log().empty());
}

TEST(OwnPieceAt, OnlyTheSidesOwnPiecesOnTheBoard) {
  ScreenState state;
  Random random;
  Rules rules(state.setup, random);
  state.setup.board_rows = 8;
  state.setup.board_cols = 5;
  // White's piece is stored negated. The puck and a blocked square belong to neither side, and
  // coordinates off the 8 x 5 board, such as row 0 or column 6, must give false.
  rules.plies().board(1).cell[2][2] = -kDefender;
  rules.plies().board(1).cell[6][2] = kAttacker;
  rules.plies().board(1).cell[5][3] = kPuck;
  rules.plies().board(1).cell[4][4] = kBlocked;
  EXPECT_TRUE(own_piece_at(rules, 1, Side::White, 2, 2));
  EXPECT_FALSE(own_piece_at(rules, 1, Side::Black, 2, 2));
  EXPECT_TRUE(own_piece_at(rules, 1, Side::Black, 6, 2));
  EXPECT_FALSE(own_piece_at(rules, 1, Side::Black, 5, 3));
  EXPECT_FALSE(own_piece_at(rules, 1, Side::Black, 4, 4));
  EXPECT_FALSE(own_piece_at(rules, 1, Side::White, 1, 1));
  EXPECT_FALSE(own_piece_at(rules, 1, Side::White, 0, 2));
  EXPECT_FALSE(own_piece_at(rules, 1, Side::White, 2, 6));
}

}  // namespace
}  // namespace gp::test
