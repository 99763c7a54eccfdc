// The computer player on the console of the fake platform: what a turn shows, and keys and
// function keys pressed while the computer thinks.
#include "screen/computer_screen.h"

#include <gtest/gtest.h>

#include <functional>

#include "computer/computer_player.h"
#include "rules/analyse.h"
#include "screen/notation.h"
#include "ui_fixture.h"

namespace gp::test {
namespace {

const char* const kQuietPosition = "..G../.A.../...../..*d./...../..D../...a./g....";

// Lets a test act at chosen moments of a turn: when the search starts (the keys typed before
// it have just been thrown away) and when the minimum wait idles.
class ScriptedConsoleUi final : public ConsoleComputerUi {
 public:
  using ConsoleComputerUi::ConsoleComputerUi;
  std::function<void()> on_search_start;
  std::function<void()> on_idle;
  std::function<void()> on_poll;

  void discard_keys() override {
    ConsoleComputerUi::discard_keys();
    if (on_search_start) on_search_start();
  }
  Key poll_key() override {
    if (on_poll) on_poll();
    return ConsoleComputerUi::poll_key();
  }
  void idle() override {
    if (on_idle) on_idle();
    ConsoleComputerUi::idle();
  }
};

class ComputerScreenTest : public gp::test::UiTest<> {
 protected:
  ComputerScreenTest() : UiTest(11) {
    state.display.sound_on = false;
    state.players.player_type = {PlayerType::kComputer, PlayerType::kComputer};
    state.turn.level = 1;
    state.display.back_colour = 1;
    platform.set_idle_limit(20000);
    EXPECT_TRUE(parse_board_text(kQuietPosition, state.setup, state.game.game_board));
    state.game.side_to_move = Side::Black;
    rules.set_goal_rows();
    ui.set_poll_interval(std::chrono::microseconds{0});
  }

  bool take_turn() { return player.play_one_move(); }

  Rules rules{state.setup, random};
  Game game{rules, state.game};
  ScriptedConsoleUi ui{console};
  // These follow the plain search's iterations; the game's own path has a test below.
  ComputerPlayer player{game, state.turn, state.players, ui, SearchMode{.plain = true}};
};

// Black's line is row 21 (White's home row at the top); the search shows there until the move
// is announced over it.
TEST_F(ComputerScreenTest, ATurnShowsTheCountTheBestMoveAndThenTheMove) {
  state.turn.level = 2;
  std::string during_wait;
  ui.on_idle = [&] {
    if (during_wait.empty()) during_wait = row_text(21);
  };
  const Position before = state.game.game_board;
  EXPECT_FALSE(take_turn());
  EXPECT_FALSE(state.game.game_board == before);

  EXPECT_EQ(during_wait.substr(0, 6), "EVALS:");
  const int evals = static_cast<int>(player.search().state().evaluations);
  EXPECT_EQ(std::stoi(during_wait.substr(6, 9)), evals);
  EXPECT_EQ(during_wait.substr(28, 15), "BEST MOVE (2): ");
  // The second line of the list: column 12, two rows above the message line.
  EXPECT_NE(text_at(18, 12, 10), std::string(10, ' '));
  ASSERT_TRUE(state.turn.chosen_move.move);
  const std::string squares =
      move_notation(canvas.board_orientation(), *state.turn.chosen_move.move);
  EXPECT_EQ(row_text(21).substr(28, 1 + squares.size()), " " + squares);
  EXPECT_EQ(text_at(2, 1, 20), std::string(20, ' '));  // no trace in normal play
  EXPECT_GE(platform.now(), 1.0);                      // the minimum thinking time
}

TEST_F(ComputerScreenTest, EscapeThenYesDuringTheSearchPlaysTheHeldMove) {
  state.turn.level = 5;
  bool pressed = false;
  ui.on_poll = [&] {
    if (pressed || !state.turn.chosen_move.move) return;
    pressed = true;
    platform.push_key(Key('\x1b'));
    platform.push_key_at(platform.now() + 0.5, Key('y'));  // typed while the question waits
  };
  state.display.sound_on = true;  // the question's beep shows that it was asked
  const Position before = state.game.game_board;
  EXPECT_FALSE(take_turn());
  EXPECT_FALSE(state.game.game_board == before);
  const std::vector<double> tones = platform.tone_frequencies();
  ASSERT_GE(tones.size(), 4u);
  EXPECT_EQ(std::vector<double>(tones.begin(), tones.begin() + 4),
            (std::vector<double>{1900, 0, 1666, 0}));
  EXPECT_EQ(player.search().state().search_depth, 2);  // stopped long before level 5's depth
  EXPECT_EQ(platform.keys_waiting(), 0u);
}

TEST_F(ComputerScreenTest, TheGamesSearchCanBeStoppedAndPlaysTheHeldMove) {
  ComputerPlayer game_player{game, state.turn, state.players,
                             ui};  // the accelerated search, as the game runs it
  state.turn.level = 9;
  bool pressed = false;
  ui.on_poll = [&] {
    if (pressed || !state.turn.chosen_move.move) return;
    pressed = true;
    platform.push_key(Key('\x1b'));
    platform.push_key_at(platform.now() + 0.5, Key('y'));
  };
  const Position before = state.game.game_board;
  EXPECT_FALSE(game_player.play_one_move());
  EXPECT_FALSE(state.game.game_board == before);
  EXPECT_TRUE(pressed);
  EXPECT_LT(game_player.search().state().search_depth, 10);  // stopped before level 9's end
}

TEST_F(ComputerScreenTest, FunctionKeysKeepWorkingWhileTheComputerThinks) {
  state.turn.level = 3;
  int level_seen_by_handler = 0;
  events.set_handler(key::kF8, [&] {
    ++state.turn.level;
    level_seen_by_handler = player.search().state().search_depth;
  });
  events.enable_key(key::kF8);
  bool pressed = false;
  ui.on_poll = [&] {
    if (pressed || player.search().state().search_depth < 2) return;
    pressed = true;
    platform.push_function_key(8);
  };
  take_turn();
  EXPECT_EQ(state.turn.level, 4);                   // the handler ran
  EXPECT_EQ(level_seen_by_handler, 2);              // in the middle of the search
  EXPECT_EQ(player.search().state().max_depth, 4);  // this search keeps its depth
}

TEST_F(ComputerScreenTest, TraceModeShowsTheMovesTheWindowAndTheStatusLine) {
  state.turn.debug_level = 1;
  take_turn();
  EXPECT_EQ(text_at(2, 1, 2), "L:");
  EXPECT_NE(row_text(2).find("BEST:"), std::string::npos);
  // Ply 1 and 2 share row 6; Black's moves are dimmed red once taken back.
  const std::string trace = row_text(6);
  EXPECT_TRUE(trace[0] == 'B' || trace[0] == 'W') << trace;
  EXPECT_EQ(trace.substr(26, 1), "T");
  EXPECT_NE(text_at(6, 28, 13), std::string(13, ' '));  // the window
}

// ---- The display on its own ----

class SearchDisplayTest : public ComputerScreenTest {
 protected:
  ScreenSearchDisplay display{canvas, input, state.assist, state.game};
  SearchReport search;

  void SetUp() override {
    search.level = 3;
    search.search_depth = 3;
    search.best_line[1] = Move{1, 2, 3, 3, 3, 0, 0};
    search.best_line[2] = Move{1, 7, 4, 6, 4, 5, 4};
  }
};

TEST_F(SearchDisplayTest, TheBestLineShowsTheLevelTheMovesAndTheGain) {
  state.game.side_status = {1000, 1000};
  search.root_score = 12;
  display.show_best_line(search, Side::White);
  EXPECT_EQ(text_at(4, 29, 52), "BEST MOVE (3): 2,3->3,3 [0,0] (12)" + std::string(18, ' '));
  EXPECT_EQ(text_at(7, 1, 11), "7,4->6,4 [ ");           // cut to ten characters
  EXPECT_EQ(screen.cell(4, 29).attr, make_attr(15, 1));  // White's colour, bright

  search.root_score = -7;
  display.show_best_line(search, Side::White);
  EXPECT_EQ(text_at(4, 44, 20), "2,3->3,3 [0,0] (-7) ");
  search.root_score = 0;
  state.display.white_home_at_bottom = true;  // rows as displayed; White's line is now row 21
  display.show_best_line(search, Side::White);
  EXPECT_EQ(text_at(21, 29, 34), "BEST MOVE (3): 7,3->6,3 [0,0] (0) ");
  EXPECT_EQ(text_at(18, 12, 10), "2,4->3,4 [");
}

TEST_F(SearchDisplayTest, ALongBestLineIsCutAtColumnEighty) {
  search.best_line[1] = Move{1, 12345, 12345, 12345, 12345, 12345, 12345};
  search.root_score = -32767;
  state.game.side_status = {1000, 1000};
  display.show_best_line(search, Side::Black);
  const std::string full = "BEST MOVE (3): 12345,12345->12345,12345 [12345,12345] (-32767)";
  EXPECT_EQ(text_at(21, 29, 52), full.substr(0, 52));
  EXPECT_EQ(text_at(22, 1, 5), "     ");  // nothing ran over onto the next row
}

TEST_F(SearchDisplayTest, TheCountAndTheClearedAreaLeaveTheTerminalAlone) {
  screen.locate(21, 29);
  screen.print("THINKING");
  display.clear_best_move_area(Side::Black);
  EXPECT_EQ(text_at(21, 29, 52), std::string(52, ' '));
  const int presents = platform.present_count();
  for (int i = 1; i <= 1000; ++i) {
    search.evaluations = static_cast<std::uint64_t>(i);
    display.show_eval_count(search);
  }
  EXPECT_EQ(text_at(21, 1, 15), "EVALS:     1000");
  EXPECT_EQ(platform.present_count(), presents);  // only the platform flushes, when it likes
}

TEST_F(SearchDisplayTest, TheCountGoesOnPastWhatAFloatHoldsAndOverflowsItsFieldWithAPercentSign) {
  const std::pair<std::uint64_t, std::string> cases[] = {
      {16777217, "EVALS: 16777217"},      // 2^24 + 1: where a float counter stood still
      {987654321, "EVALS:987654321"},     // nine digits fill the field
      {4321987654, "EVALS:%4321987654"},  // ten do not
  };
  for (const auto& [count, shown] : cases) {
    search.evaluations = count;
    display.show_eval_count(search);
    EXPECT_EQ(text_at(21, 1, static_cast<int>(shown.size())), shown) << count;
  }
}

// Issue: after a level-9 search had shown "%1053995614", the level-5 searches that followed
// showed 65 M evaluations and more: their counts of some 650 000 with the old count's last two
// digits still standing after them.
TEST_F(SearchDisplayTest, ANarrowerCountLeavesNoDigitsOfAnEarlierWiderOne) {
  screen.locate(21, 29);
  screen.print("BEST MOVE");
  for (const std::uint64_t wide :
       {std::uint64_t{1053995614}, std::uint64_t{18446744073709551615u}}) {
    search.evaluations = wide;
    display.show_eval_count(search);
    search.evaluations = 650123;
    display.show_eval_count(search);
    EXPECT_EQ(text_at(21, 1, 37), "EVALS:   650123" + std::string(13, ' ') + "BEST MOVE") << wide;
  }
}

TEST_F(SearchDisplayTest, TraceLinesAndTheirDimming) {
  display.trace_show_move(7, Side::Black, 12, 134, Move{1, 2, 3, 4, 5, 0, 0}, true);
  EXPECT_EQ(text_at(11, 1, 28), "B 7 12/%134 2 3 -> 4 5 [0 0]");
  EXPECT_EQ(attr_foreground(screen.cell(11, 1).attr), 12);
  display.trace_dim_move(7);
  EXPECT_EQ(attr_foreground(screen.cell(11, 1).attr), 4);
  EXPECT_EQ(attr_foreground(screen.cell(11, 26).attr), 12);  // only columns 1..25 dim
  display.trace_show_window(1, -32767, 32767);
  EXPECT_EQ(text_at(6, 28, 13), "-32767  32767");
  display.trace_show_status(3, -15, -100, 200, -15);
  EXPECT_EQ(text_at(2, 1, 45), "L: 3 Q:   -15 LO:  -100 HI:   200 BEST:   -15");
  EXPECT_EQ(ply_trace_row(1), 6);
  EXPECT_EQ(ply_trace_row(2), 6);
  EXPECT_EQ(ply_trace_row(20), 22);
}

TEST_F(SearchDisplayTest, TheKeyboardIsReadOnlyWhenAPollIsDue) {
  ui.set_poll_interval(std::chrono::hours{1});
  EXPECT_TRUE(ui.input_check_due());
  EXPECT_FALSE(ui.input_check_due());
}

}  // namespace
}  // namespace gp::test
