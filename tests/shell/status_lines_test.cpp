#include "shell/status_lines.h"

#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace gp::testing {
namespace {

using StatusLinesTest = ShellTest;

TEST_F(StatusLinesTest, FrameOfAFreshRunOnAColourDisplay) {
  state.turn.level = 0;
  state.match.match_score = {3, 5, 2};
  paint_status_frame(console);
  paint_side_clocks(console);
  EXPECT_EQ(screen.border(), 1);
  EXPECT_EQ(row_text(23),
            std::string(34, ' ') + "WHITE:      0 SEC  BLACK:      0 SEC      1.0 ");
  EXPECT_EQ(row_text(24),
            "MATCHES: TIE:     3  WHITE:   5  BLACK:   2 F6=@ F9=o F3:WHITE=KBD F4:BLACK=KBD ");
  EXPECT_EQ(screen.cell(24, 48).ch, 2) << "the filled face";
  EXPECT_EQ(screen.cell(24, 53).ch, 1) << "the outlined face";
  EXPECT_EQ(row_text(25).substr(0, 60),
            "F1=QUIT F2=MUTE  F3/F4=WHITE/BLACK   F5=HELP F7/F8=LEVEL (1)");
  EXPECT_EQ(state.turn.level, 1) << "a level of 0 becomes 1 when first shown";

  struct Expect {
    int row, col, fg, bg;
  };
  for (const Expect& e : {Expect{24, 1, 5, 1}, Expect{24, 10, 2, 1}, Expect{24, 20, 7, 1},
                          Expect{24, 32, 4, 1}, Expect{24, 48, 7, 1}, Expect{24, 53, 4, 1},
                          Expect{24, 55, 7, 1}, Expect{24, 67, 4, 1}, Expect{23, 35, 7, 1},
                          Expect{23, 54, 4, 1}, Expect{25, 1, 7, 1}}) {
    EXPECT_EQ(fg_at(e.row, e.col), e.fg) << e.row << "," << e.col;
    EXPECT_EQ(bg_at(e.row, e.col), e.bg) << e.row << "," << e.col;
  }
  EXPECT_EQ(screen.foreground(), 7);
  EXPECT_EQ(screen.background(), 1);
}

TEST_F(StatusLinesTest, GameLineOfANewGame) {
  state.match.game_no = 1;
  state.game.round_no = 1;
  state.game.move_no = 1;
  state.game.side_to_move = kBlack;
  paint_game_line(console);
  EXPECT_EQ(text_at(1, 1, 50), "GAME:    1  ROUND:    1  MOVE:    1  PLAYER: BLACK");
  EXPECT_EQ(fg_at(1, 46), 4);
  EXPECT_EQ(bg_at(1, 46), 1);
  state.game.side_to_move = kWhite;
  paint_game_line(console);
  EXPECT_EQ(text_at(1, 46, 5), "WHITE");
  EXPECT_EQ(fg_at(1, 46), 7);
}

TEST_F(StatusLinesTest, PauseShowsOneDecimal) {
  for (auto [pause, text] : {std::pair{1.0f, "1.0"}, {0.1f, "0.1"}, {9.9f, "9.9"}, {2.5f, "2.5"}}) {
    state.players.pause_secs = pause;
    paint_pause(console);
    EXPECT_EQ(text_at(23, 77, 3), text);
  }
}

TEST_F(StatusLinesTest, TallyTooWideForItsFieldIsShownInFullAfterAPercentSign) {
  state.match.match_score = {0, 0, 10000};
  paint_match_line(console);
  EXPECT_EQ(text_at(24, 32, 14), "  BLACK:%10000");
}

TEST_F(StatusLinesTest, FaceInTheBackgroundColourIsDrawnOnBlack) {
  state.display.white_side_colour = 1;  // the background colour
  paint_white_colour_key(console);
  EXPECT_EQ(screen.cell(24, 48).ch, 2);
  EXPECT_EQ(fg_at(24, 48), 1);
  EXPECT_EQ(bg_at(24, 48), 0);
}

TEST_F(StatusLinesTest, MonochromeColourKeysPaintNothingAndResetTheColours) {
  set_display(false);
  state.display.white_side_colour = 3;
  state.display.black_side_colour = 5;
  state.display.tie_colour = 6;
  paint_white_colour_key(console);
  paint_black_colour_key(console);
  EXPECT_EQ(text_at(24, 45, 10), std::string(10, ' '));
  EXPECT_EQ(state.display.white_side_colour, 7);
  EXPECT_EQ(state.display.black_side_colour, 7);
  EXPECT_EQ(state.display.tie_colour, 7);
}

TEST_F(StatusLinesTest, CurrentMoveClockShowsOnlyWhileAGameRuns) {
  state.game.side_seconds = {0, 12, 7};
  state.match.move_seconds = {0, 0, 5};
  state.game.side_to_move = kBlack;
  state.run.clock_running = true;
  paint_side_clocks(console);
  EXPECT_EQ(text_at(23, 1, 70),
            "CURRENT MOVE:      5 SEC          WHITE:     12 SEC  BLACK:      7 SEC");
  EXPECT_EQ(fg_at(23, 1), 4);
  state.run.clock_running = false;
  paint_side_clocks(console);
  EXPECT_EQ(text_at(23, 1, 34), std::string(34, ' '));
}

TEST_F(StatusLinesTest, GameClockAndTimeOfDay) {
  state.game.game_seconds = 3725;
  platform.set_time_of_day(23 * 3600 + 59 * 60 + 58);
  paint_game_clock(console);
  paint_time_of_day(console);
  EXPECT_EQ(text_at(25, 63, 17), "01:02:05 23:59:58");
  EXPECT_EQ(fg_at(25, 63), 5);
  EXPECT_EQ(fg_at(25, 72), 3);
}

}  // namespace
}  // namespace gp::testing
