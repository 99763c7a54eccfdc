/*
 * The drawing helpers under the game's screens are checked here: number and time texts, the two
 * side lines, the saving and restoring of cursor and line contents, the shot rule and the draw
 * countdown. The text helpers are called directly with tables of cases. The drawing ones go
 * through a canvas, which reads the setup and display records at each call, so a test changes a
 * record and draws again. Several tests first fill the area with a letter, so that both what is
 * blanked and what must stay untouched can be seen.
 */
#include "screen/screen_layer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "screen_fixture.h"

namespace gp::test {
namespace {

// Seconds are cut, not rounded, so 59.99 stays 59. From 100 hours on, the hours field shows 00 and
// the minutes carry the whole time: 360061 seconds are 6001 minutes and 1 second, giving
// 00:6001:01.
TEST(FormatHms, Cases) {
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {
      {0, "00:00:00"},
      {3725, "01:02:05"},
      {59.99, "00:00:59"},
      {99 * 3600 + 59 * 60 + 59, "99:59:59"},
      {100 * 3600, "00:6000:00"},
      {100 * 3600 + 61, "00:6001:01"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_hms(c.seconds), c.text) << c.seconds;
}

// The columns fit 40.5 less half the length, that half rounded down, with ties going to the even
// number. Length 10 gives 35.5 and so 36, 12 gives 34.5 and so 34, 14 gives 33.5 and so 34. Length
// 80 gives 0.5, which would round to 0 and is raised to column 1.
TEST(CentreColumn, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(centre_column(std::string(10, 'x')), 36);
  EXPECT_EQ(centre_column(std::string(11, 'x')), 36);
  EXPECT_EQ(centre_column(std::string(12, 'x')), 34);
  EXPECT_EQ(centre_column(std::string(14, 'x')), 34);
  EXPECT_EQ(centre_column(""), 40);
  EXPECT_EQ(centre_column("PRESS ANY KEY FOR NEXT GAME"), 28);
  EXPECT_EQ(centre_column(std::string(80, 'x')), 1);
  EXPECT_GE(centre_column(std::string(200, 'x')), 1);  // a text too long still starts on screen
}

// A value too wide for its field is printed in full behind a percent sign, as 123 in "##". A minus
// sign takes up one of the places, so -32767 just fills six. Halves round away from zero (2.5 to
// 3, 12.25 to 12.3), and -0.4 rounds to a plain 0 without a sign.
TEST(FormatUsing, FieldsRoundAlignAndOverflow) {
  struct Case {
    const char* pattern;
    double value;
    const char* text;
  };
  const Case cases[] = {
      {"#####", 42, "   42"},
      {"##", 7, " 7"},
      {"##", 10, "10"},
      {"##", 123, "%123"},
      {"#.#", 1, "1.0"},
      {"#.#", 0.1f, "0.1"},
      {"#.#", 9.9f, "9.9"},
      {"#.#", 12.25, "%12.3"},
      {"######", -32767, "-32767"},
      {"####", -5, "  -5"},
      {"#######", 2.5, "      3"},
      {"###", -0.4, "  0"},
      {"  (##)", -3, "  (-3)"},
      {"TIE:######", 12, "TIE:    12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_using(c.pattern, {c.value}), c.text) << c.pattern << " " << c.value;
  }
  EXPECT_EQ(format_using("GAME:#####  ROUND:#####", {1, 2}), "GAME:    1  ROUND:    2");
  EXPECT_EQ(format_using("A:## B:##", {1}), "A: 1 B:");  // stops at a field without a value
}

class ScreenLayerTest : public ScreenTest {};

TEST_F(ScreenLayerTest, SideLinesFollowTheOrientation) {
  // With 8 rows the side lines are rows 4 and 21, both from column 29. Only which side gets which
  // line depends on the orientation.
  EXPECT_EQ(side_line_position(canvas.board_orientation(), Side::White), (ScreenPos{4, 29}));
  EXPECT_EQ(side_line_position(canvas.board_orientation(), Side::Black), (ScreenPos{21, 29}));
  state.display.white_home_at_bottom = true;
  EXPECT_EQ(side_line_position(canvas.board_orientation(), Side::White), (ScreenPos{21, 29}));
  EXPECT_EQ(side_line_position(canvas.board_orientation(), Side::Black), (ScreenPos{4, 29}));
}

// Drawing needs only a canvas over the records it reads: no platform, keys or events.
TEST(CanvasAlone, DrawsTheSideLinesOfTheRecordsAsTheyAreNow) {
  TextScreen screen;
  GameSetup setup;
  setup.board_rows = 8;
  DisplaySettings display;
  SilentNarration narration;
  // The canvas keeps hold of these records and does not copy their values: the change to display
  // below shows in the next drawing. The records must therefore outlive the canvas.
  Canvas canvas(screen, setup, display, narration);
  show_side_message(canvas, Side::White, "HELLO", 1);
  EXPECT_EQ(screen_rows(screen)[3].substr(28, 5), "HELLO");
  display.white_home_at_bottom = true;
  show_side_message(canvas, Side::White, "THERE", 1);
  EXPECT_EQ(screen_rows(screen)[20].substr(28, 5), "THERE");
}

TEST_F(ScreenLayerTest, ShowSideMessageColoursTextAndBlanksTheRest) {
  screen.locate(21, 29);
  // 52 letters fill columns 29 to 80. After HELLO the other 47 columns must be blank and in normal
  // colour, while the cursor stands right behind the text, at 29 + 5 = 34.
  screen.print(std::string(52, 'z'));
  state.display.black_side_colour = 4;
  show_side_message(canvas, Side::Black, "HELLO", 1);
  EXPECT_EQ(text_at(21, 29, 6), "HELLO ");
  EXPECT_EQ(text_at(21, 34, 47), std::string(47, ' '));
  EXPECT_EQ(fg_at(21, 29), 12);
  EXPECT_EQ(bg_at(21, 29), 1);
  EXPECT_EQ(fg_at(21, 80), 7);
  EXPECT_EQ(screen.cursor_row(), 21);
  EXPECT_EQ(screen.cursor_col(), 34);
  // Style 2 blinks: bit 0x80 of the attribute is set.
  show_side_message(canvas, Side::White, "X", 2);
  EXPECT_EQ(screen.cell(4, 29).attr & 0x80, 0x80);
}

// 52 characters from column 29 end exactly at column 80. The cursor would then be past the edge,
// and blanking the rest of the line from there would wipe row 5.
TEST_F(ScreenLayerTest, MessageEndingAtColumn80LeavesTheNextRowAlone) {
  screen.locate(5, 1);
  screen.print("NEXT ROW");
  show_side_message(canvas, Side::White, std::string(52, 'M'), 0);
  EXPECT_EQ(text_at(4, 80, 1), "M");
  EXPECT_EQ(text_at(5, 1, 8), "NEXT ROW");
}

TEST_F(ScreenLayerTest, ClearSideMessageLeavesColumns1To28) {
  screen.locate(4, 1);
  screen.print(std::string(80, 'q'));
  clear_side_message(canvas, Side::White);
  EXPECT_EQ(text_at(4, 1, 28), std::string(28, 'q'));
  EXPECT_EQ(text_at(4, 29, 52), std::string(52, ' '));
}

TEST_F(ScreenLayerTest, PlaceSideDetailGoesAwayFromTheBoard) {
  place_side_detail(canvas, 1, Side::White);
  EXPECT_EQ(screen.cursor_row(), 4);
  EXPECT_EQ(screen.cursor_col(), 29);
  place_side_detail(canvas, 2, Side::White);  // line above the board: column 1 below it
  EXPECT_EQ(screen.cursor_row(), 7);
  EXPECT_EQ(screen.cursor_col(), 1);
  place_side_detail(canvas, 2, Side::Black);  // line below the board: column 12 above it
  EXPECT_EQ(screen.cursor_row(), 18);
  EXPECT_EQ(screen.cursor_col(), 12);
}

TEST_F(ScreenLayerTest, MonochromeSideTextsAreWhiteAndBrightWhite) {
  state.display.colour_display = false;
  // The canvas holds a palette of its own apart from the display record, so the test switches both
  // to monochrome.
  canvas.palette() = Palette::for_display(false);
  state.display.white_side_colour = state.display.black_side_colour = 7;
  state.display.back_colour = 0;
  for (Side side : {Side::White, Side::Black}) {
    set_side_colour(canvas, side, 0);
    EXPECT_EQ(screen.foreground(), 7);
    set_side_colour(canvas, side, 1);
    EXPECT_EQ(screen.foreground(), 15);
  }
  set_side_colour(canvas, Side::White, 3);  // unknown style: unchanged
  EXPECT_EQ(screen.foreground(), 15);
}

// Saved states are given back last in, first out, colours along with the position. One restore too
// many must change nothing.
TEST_F(ScreenLayerTest, CursorStatesNest) {
  screen.locate(3, 9);
  screen.color(14, 2);
  save_cursor_state(canvas);
  screen.locate(10, 10);
  screen.color(4, 1);
  save_cursor_state(canvas);
  screen.locate(25, 72);
  screen.color(3, 1);
  restore_cursor_state(canvas);
  EXPECT_EQ(screen.cursor_row(), 10);
  EXPECT_EQ(screen.foreground(), 4);
  restore_cursor_state(canvas);
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.cursor_col(), 9);
  EXPECT_EQ(screen.foreground(), 14);
  EXPECT_EQ(screen.background(), 2);
  restore_cursor_state(canvas);  // nothing saved: nothing happens
  EXPECT_EQ(screen.cursor_row(), 3);
}

TEST_F(ScreenLayerTest, LineTailComesBackWithItsColoursAndBlink) {
  screen.locate(21, 29);
  screen.color(12 + 16, 1);  // blinking bright red
  screen.print("DRAW?");
  screen.color(7, 1);
  screen.print("  rest");
  const LineTail tail = save_line_tail(screen, 21, 29);
  // The tail runs from the given column to the right edge, 80 - 29 + 1 = 52 cells, with one
  // character and one attribute for each.
  ASSERT_EQ(tail.characters.size(), 52u);
  ASSERT_EQ(tail.attributes.size(), 52u);
  std::array<Cell, 81> before{};
  for (int c = 29; c <= 80; ++c) before[c] = screen.cell(21, c);

  // A longer text in another style goes over the line first, so the comparison fails unless
  // characters and attributes are both written back.
  show_side_message(canvas, Side::Black, "SOMETHING ELSE ENTIRELY", 2);
  restore_line_tail(screen, 21, 29, tail);
  for (int c = 29; c <= 80; ++c) EXPECT_EQ(screen.cell(21, c), before[c]) << c;
  EXPECT_EQ(screen.cell(21, 29).attr & 0x80, 0x80);
}

TEST_F(ScreenLayerTest, ShotRuleLegend) {
  struct Case {
    GameMode mode;
    bool back;
    const char* text;
  };
  const Case cases[] = {{GameMode::kHockey, true, "BACK SLAPS OK"},
                        {GameMode::kHockey, false, "NO BACK SLAPS"},
                        {GameMode::kSoccer, true, "BACK KICKS OK"},
                        {GameMode::kSoccer, false, "NO BACK KICKS"}};
  screen.locate(1, 40);
  // The letters cover columns 40 to 80. The legend owns columns 53 to 80: its 13 characters are
  // followed by 15 blanks, and columns 40 to 52 must keep their letters.
  screen.print(std::string(41, 'w'));
  for (const Case& c : cases) {
    state.setup.game_mode = c.mode;
    state.setup.backward_shots_ok = c.back;
    show_shot_rule(canvas, state.setup);
    const std::string expected =
        std::string(c.text) + std::string(28 - std::string(c.text).size(), ' ');
    EXPECT_EQ(text_at(1, 53, 28), expected);
    EXPECT_EQ(text_at(1, 40, 13), std::string(13, 'w'));
  }
}

TEST_F(ScreenLayerTest, DrawCountdownNeverShowsNegativeRounds) {
  state.game.draw_pending = true;
  state.game.draw_side = 1;
  // Draw round 5 with round 9 already reached would give -4, which is shown as 0.
  state.game.draw_round = 5;
  state.game.round_no = 9;
  state.game.draw_saved_count = {6, 4};
  state.display.black_side_colour = 4;
  show_draw_countdown(canvas, state.game);
  EXPECT_EQ(text_at(13, 70, 7), "DRAW IN");
  EXPECT_EQ(text_at(14, 70, 5), "    0");
  EXPECT_EQ(text_at(15, 70, 6), "  ( 2)");
  EXPECT_EQ(fg_at(13, 70), 4);  // in the other side's colour
  EXPECT_EQ(screen.foreground(), 7);

  state.game.draw_pending = false;
  show_draw_countdown(canvas, state.game);
  // Once no draw is pending, the same call clears all three rows from column 70 to 80.
  for (int row = 13; row <= 15; ++row) EXPECT_EQ(text_at(row, 70, 11), std::string(11, ' '));
}

// A board column is five screen columns wide, so three columns fewer move the text from 70 to 55.
// Here 12 - 9 leaves 3 rounds.
TEST_F(ScreenLayerTest, DrawCountdownSitsBesideANarrowBoard) {
  state.setup.board_cols = 5;
  state.game.draw_pending = true;
  state.game.draw_side = 2;
  state.game.draw_round = 12;
  state.game.round_no = 9;
  show_draw_countdown(canvas, state.game);
  EXPECT_EQ(text_at(13, 55, 7), "DRAW IN");
  EXPECT_EQ(text_at(14, 55, 5), "    3");
}

TEST_F(ScreenLayerTest, ClearRowBlanksInNormalColour) {
  screen.locate(6, 1);
  screen.color(14, 3);
  screen.print(std::string(80, 'k'));
  clear_row(canvas, 6);
  EXPECT_EQ(row_text(6), std::string(80, ' '));
  EXPECT_EQ(screen.cell(6, 1).attr, make_attr(7, 1));
}

}  // namespace
}  // namespace gp::test
