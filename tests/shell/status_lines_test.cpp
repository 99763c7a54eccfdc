/*
 * Paints the status rows on a screen held in memory and reads the cells back, as text and as
 * colours. The painters take what they show from the shared state, so a test sets the state,
 * paints, then looks. The same rows work as a menu: legend_key_at() turns a click on a painted
 * label into a function key, and the last test sends such a click through the events to the key's
 * handler.
 */
#include "shell/status_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "screen/mouse.h"
#include "shell_fixture.h"

namespace gp::test {
namespace {

using StatusLinesTest = ShellTest;

TEST_F(StatusLinesTest, FrameOfAFreshRunOnAColourDisplay) {
  state.turn.level = 0;
  state.match.match_score = {3, 5, 2};
  paint_status_frame(canvas, state);
  paint_side_clocks(canvas, state);
  EXPECT_EQ(screen.border(), 1);
  EXPECT_EQ(row_text(23), std::string(34, ' ') + "WHITE:      0 SEC  BLACK:      0 SEC      1.0 ");
  // Columns 48 and 53 hold the characters 2 and 1, which row_text() shows as @ and o; the cells
  // themselves are checked below.
  EXPECT_EQ(row_text(24),
            "MATCHES: TIE:     3  WHITE:   5  BLACK:   2 F6=@ F9=o F3:WHITE=KBD F4:BLACK=KBD ");
  EXPECT_EQ(screen.cell(24, 48).ch, 2) << "the filled face";
  EXPECT_EQ(screen.cell(24, 53).ch, 1) << "the outlined face";
  // The comparison ends at column 60 because the clocks further along the row have painters of
  // their own.
  EXPECT_EQ(row_text(25).substr(0, 60),
            "F1=QUIT F2=MUTE  F3/F4=WHITE/BLACK   F5=HELP F7/F8=LEVEL (1)");
  EXPECT_EQ(state.turn.level, 1) << "a level of 0 becomes 1 when first shown";

  struct Expect {
    int row, col, fg, bg;
  };
  for (const Expect& e :
       {Expect{24, 1, 5, 1}, Expect{24, 10, 2, 1}, Expect{24, 20, 7, 1}, Expect{24, 32, 4, 1},
        Expect{24, 48, 7, 1}, Expect{24, 53, 4, 1}, Expect{24, 55, 7, 1}, Expect{24, 67, 4, 1},
        Expect{23, 35, 7, 1}, Expect{23, 54, 4, 1}, Expect{25, 1, 7, 1}}) {
    EXPECT_EQ(fg_at(e.row, e.col), e.fg) << e.row << "," << e.col;
    EXPECT_EQ(bg_at(e.row, e.col), e.bg) << e.row << "," << e.col;
  }
  // The painters must leave the colours at 7 on 1, or the next text printed would take those of
  // the last field.
  EXPECT_EQ(screen.foreground(), 7);
  EXPECT_EQ(screen.background(), 1);
}

TEST_F(StatusLinesTest, GameLineOfANewGame) {
  state.match.game_no = 1;
  state.game.round_no = 1;
  state.game.move_no = 1;
  state.game.side_to_move = Side::Black;
  paint_game_line(canvas, state);
  EXPECT_EQ(text_at(1, 1, 50), "GAME:    1  ROUND:    1  MOVE:    1  PLAYER: BLACK");
  EXPECT_EQ(fg_at(1, 46), 4);
  EXPECT_EQ(bg_at(1, 46), 1);
  state.game.side_to_move = Side::White;
  paint_game_line(canvas, state);
  EXPECT_EQ(text_at(1, 46, 5), "WHITE");
  EXPECT_EQ(fg_at(1, 46), 7);
}

TEST_F(StatusLinesTest, PauseShowsOneDecimal) {
  // Unlike the settings file, the screen keeps a zero before the point and one after it, so 0.1,
  // 1.0 and 9.9 all fill the same three columns.
  for (auto [pause, text] : {std::pair{1.0f, "1.0"}, {0.1f, "0.1"}, {9.9f, "9.9"}, {2.5f, "2.5"}}) {
    state.players.pause_secs = pause;
    paint_pause(canvas, state.players);
    EXPECT_EQ(text_at(23, 77, 3), text);
  }
}

// Issue: "%10000" at White's field was cut to "%100" by Black's field painted at its fixed
// column, and a wide count of Black's ran into "F6=". A count too wide for its four columns
// now takes the blanks before its label; counts that fit keep the row as it was.
TEST_F(StatusLinesTest, TallyOfTenThousandOrMoreIsNotOverwrittenByTheNextField) {
  const std::string keys = " F6=@ F9=o F3:WHITE=KBD F4:BLACK=KBD ";
  // White's field is columns 20 to 31 and Black's 32 to 43: two blanks, a label of six and four
  // for the count. 10000 takes one of the blanks; -32768, the widest 16-bit number, takes both, as
  // 6 + 6 fills the 12 columns.
  const std::pair<std::array<int, 3>, std::string> cases[] = {
      {{0, 10000, 32767}, "MATCHES: TIE:     0 WHITE:10000 BLACK:32767"},
      {{32767, 9999, 10000}, "MATCHES: TIE: 32767  WHITE:9999 BLACK:10000"},
      {{-32768, -999, -1000}, "MATCHES: TIE:-32768  WHITE:-999 BLACK:-1000"},
      {{0, -32768, -10000}, "MATCHES: TIE:     0WHITE:-32768BLACK:-10000"},
  };
  for (const auto& [tally, shown] : cases) {
    state.match.match_score = tally;
    paint_status_frame(canvas, state);
    EXPECT_EQ(row_text(24), shown + keys) << shown;
    EXPECT_EQ(fg_at(24, 31), 7) << "White's last digit in White's colour";
    EXPECT_EQ(fg_at(24, 32), 4) << "Black's field starts where it always did";
  }
}

TEST_F(StatusLinesTest, FaceInTheBackgroundColourIsDrawnOnBlack) {
  state.display.white_side_colour = 1;  // the background colour
  paint_white_colour_key(canvas, state.display);
  EXPECT_EQ(screen.cell(24, 48).ch, 2);
  EXPECT_EQ(fg_at(24, 48), 1);
  EXPECT_EQ(bg_at(24, 48), 0);
}

TEST_F(StatusLinesTest, MonochromeColourKeysPaintNothingAndResetTheColours) {
  set_display(false);
  state.display.white_side_colour = 3;
  state.display.black_side_colour = 5;
  state.display.tie_colour = 6;
  paint_white_colour_key(canvas, state.display);
  paint_black_colour_key(canvas, state.display);
  EXPECT_EQ(text_at(24, 45, 10), std::string(10, ' '));
  // Painting the keys also writes to the state: on this display all three colours become 7, the
  // tie's too, though no key for it is painted here.
  EXPECT_EQ(state.display.white_side_colour, 7);
  EXPECT_EQ(state.display.black_side_colour, 7);
  EXPECT_EQ(state.display.tie_colour, 7);
}

TEST_F(StatusLinesTest, CurrentMoveClockShowsOnlyWhileAGameRuns) {
  state.game.side_seconds = {12, 7};
  state.match.move_seconds = {0, 5};
  state.game.side_to_move = Side::Black;
  state.run.clock_running = true;
  paint_side_clocks(canvas, state);
  EXPECT_EQ(text_at(23, 1, 70),
            "CURRENT MOVE:      5 SEC          WHITE:     12 SEC  BLACK:      7 SEC");
  EXPECT_EQ(fg_at(23, 1), 4);
  state.run.clock_running = false;
  // A stopped clock has to be painted over with blanks; the 5 seconds from before would otherwise
  // stay on the row.
  paint_side_clocks(canvas, state);
  EXPECT_EQ(text_at(23, 1, 34), std::string(34, ' '));
}

TEST_F(StatusLinesTest, GameClockAndTimeOfDay) {
  // 3725 is 3600 + 2 * 60 + 5, hence 01:02:05.
  state.game.game_seconds = 3725;
  platform.set_time_of_day(23 * 3600 + 59 * 60 + 58);
  paint_game_clock(canvas, state.game);
  paint_time_of_day(canvas, platform.clock());
  EXPECT_EQ(text_at(25, 63, 17), "01:02:05 23:59:58");
  EXPECT_EQ(fg_at(25, 63), 5);
  EXPECT_EQ(fg_at(25, 72), 3);
}

// The legend's table, click by click: every label's columns give its key, the blanks between
// the labels give nothing.
TEST_F(StatusLinesTest, ClickOnALegendLabelIsItsKey) {
  paint_status_frame(canvas, state);
  struct Case {
    int row, col;
    Key key;
  };
  // A label that names two keys is split: in F3/F4=WHITE/BLACK, columns 18 to 20 and 24 to 29 give
  // F3, 21 to 23 and 30 to 34 give F4. F2 reaches column 16, one past the end of F2=MUTE, because
  // F2=SOUND is a letter longer.
  const Case cases[] = {
      {25, 1, key::kF1},    {25, 7, key::kF1},    {25, 8, key::kNone},  {25, 9, key::kF2},
      {25, 16, key::kF2},   {25, 17, key::kNone}, {25, 18, key::kF3},   {25, 20, key::kF3},
      {25, 21, key::kF4},   {25, 23, key::kF4},   {25, 24, key::kF3},   {25, 29, key::kF3},
      {25, 30, key::kF4},   {25, 34, key::kF4},   {25, 35, key::kNone}, {25, 37, key::kNone},
      {25, 38, key::kF5},   {25, 44, key::kF5},   {25, 45, key::kNone}, {25, 46, key::kF7},
      {25, 48, key::kF7},   {25, 49, key::kF8},   {25, 51, key::kF8},   {25, 52, key::kNone},
      {24, 44, key::kNone}, {24, 45, key::kF6},   {24, 48, key::kF6},   {24, 49, key::kNone},
      {24, 50, key::kF9},   {24, 53, key::kF9},   {24, 54, key::kNone}, {24, 55, key::kF3},
      {24, 66, key::kF3},   {24, 67, key::kNone}, {24, 68, key::kF4},   {24, 79, key::kF4},
      {24, 80, key::kNone}, {23, 1, key::kNone},  {1, 1, key::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(legend_key_at(screen, c.row, c.col), c.key) << c.row << "," << c.col;
  state.display.sound_on = false;
  paint_sound_key(canvas);
  EXPECT_EQ(legend_key_at(screen, 25, 16), key::kF2) << "F2=SOUND is as wide as F2=MUTE";
}

TEST_F(StatusLinesTest, CoveredLabelIsNoKey) {
  paint_status_frame(canvas, state);
  // The lookup goes by what the cells show, so overprinting a row takes its keys away with no call
  // to announce it.
  screen.locate(25, 1);
  screen.print(std::string(80, '-'));  // a window over the bottom row
  EXPECT_EQ(legend_key_at(screen, 25, 1), key::kNone);
  EXPECT_EQ(legend_key_at(screen, 25, 49), key::kNone);
  EXPECT_EQ(legend_key_at(screen, 24, 55), key::kF3) << "row 24 is still shown";
}

// Through the events: a click on "F8=" runs F8's handler at once and leaves no press for a
// question that reads the mouse.
TEST_F(StatusLinesTest, LegendClickRunsTheKeysHandler) {
  FunctionKeys keys(console, nullptr);
  keys.install_handlers();
  // This function is asked about a click; when it names a key, that key's handler runs and the
  // press is not kept for mouse_poll(). With kNone the click stays an ordinary one.
  events.set_click_keys([this](int row, int col) { return legend_key_at(screen, row, col); });
  events.enable_all();
  mouse_init(input, state.display);
  state.turn.level = 3;
  paint_status_frame(canvas, state);
  platform.push_click(25, 50);
  // The click waits in the queue until this call, which runs the handler. The handler repaints the
  // level itself, as nothing else here paints it after the change.
  input.dispatch();
  EXPECT_EQ(state.turn.level, 4);
  EXPECT_EQ(text_at(25, 46, 15), "F7/F8=LEVEL (4)");
  mouse_poll(canvas, input);
  EXPECT_EQ(input.mouse().mouse_buttons, 0);
  platform.push_click(10, 10);  // elsewhere: an ordinary click
  input.dispatch();
  mouse_poll(canvas, input);
  EXPECT_EQ(input.mouse().mouse_buttons, 1);
  EXPECT_EQ(state.turn.level, 4);
}

}  // namespace
}  // namespace gp::test
