/*
 * Draws boards on the fixture's 80 by 25 text screen and reads the characters and colour
 * attributes back from its cells. Most tests take a sample position, change a display or setup
 * setting, call draw_board and compare; the settings must be in place before the call. Helpers
 * turn a board square into screen cells by way of the current orientation, so the same check works
 * with White at either end. The last group scripts keys and clicks on the platform for
 * ask_board_orientation, then checks the stored choice, the prompt row and the time taken.
 */
#include "screen/board_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/sample_position.h"
#include "screen_fixture.h"

namespace gp::test {
namespace {

// A square is five columns wide and two text rows high. Square (1,1) starts at row 5, column 29
// with White at the top, so a square at displayed row r and column c starts at row 3 + 2r, column
// 24 + 5c.
class BoardViewTest : public ScreenTest {
 protected:
  // The 43 columns from 26 to 68 are three for the piece count and 8 x 5 for the squares; the 16
  // text rows are 8 x 2.
  std::vector<std::string> board_rows_text() const {
    std::vector<std::string> rows;
    for (int r = 5; r <= 20; ++r) rows.push_back(text_at(r, 26, 43));
    return rows;
  }
  void expect_outside_board_blank() const {
    for (int r : {1, 2, 3, 4, 21, 22, 23, 24, 25})
      EXPECT_EQ(row_text(r), std::string(80, ' ')) << r;
    for (int r = 5; r <= 20; ++r) {
      EXPECT_EQ(text_at(r, 1, 25), std::string(25, ' ')) << r;
      EXPECT_EQ(text_at(r, 69, 12), std::string(12, ' ')) << r;
    }
  }
  // The attribute of the middle of a board square's upper text row.
  std::uint8_t piece_attr(int board_row, int col) const {
    // The piece fills the middle three of the five columns, so left + 2 is its letter. For column
    // 4 that is 44 + 2 = 46.
    return screen
        .cell(square_screen_row(display_row(canvas.board_orientation(), board_row)),
              square_screen_col(col) + 2)
        .attr;
  }
  std::uint8_t square_attr(int board_row, int col) const {
    // The leftmost column belongs to the square and not to the piece, so it shows the square's own
    // colour even when occupied.
    return screen
        .cell(square_screen_row(display_row(canvas.board_orientation(), board_row)),
              square_screen_col(col))
        .attr;
  }
};

// '=' is the triple bar, '+' and '-' the puck's box outline, '#' full blocks.
const std::vector<std::string> kWhiteAtTop{
    " 5 #####################=G=################", "   #####################=G=################",
    "   ###########=D=############=D=###########", "   ###########=D=############=D=###########",
    "   ######=A=######################=A=######", "   ######=A=######################=A=######",
    "   ####################################XXX#", "   ####################################XXX#",
    "   ################+-+#####################", "   ################+-+#####################",
    "   ######=A=######################=A=######", "   ######=A=######################=A=######",
    "   ###########=D=############=D=###########", " 5 ###########=D=############=D=###########",
    "   #####################=G=################", "   #####################=G=################",
};

TEST_F(BoardViewTest, ColourBoardWithWhiteAtTheTop) {
  Position p = sample_position();
  draw_board(canvas, state.assist, state.game.game_board, p);
  EXPECT_EQ(board_rows_text(), kWhiteAtTop);
  expect_outside_board_blank();
  EXPECT_EQ(p.piece_count(Side::White), 5);
  EXPECT_EQ(p.piece_count(Side::Black), 5);

  // Squares are drawn with full blocks, which show the foreground colour alone: 0 makes a square
  // dark and 7 makes it light. The background matters only where a glyph leaves gaps.
  EXPECT_EQ(square_attr(1, 1), make_attr(0, 7)) << "dark square";
  EXPECT_EQ(square_attr(1, 2), make_attr(7, 1)) << "light square";
  EXPECT_EQ(piece_attr(1, 1), make_attr(0, 7)) << "an empty square is solid";
  EXPECT_EQ(piece_attr(1, 5), make_attr(7, 0)) << "White's goalie";
  EXPECT_EQ(piece_attr(8, 5), make_attr(4, 0)) << "Black's goalie";
  EXPECT_EQ(piece_attr(5, 4), make_attr(3, 0)) << "the puck";
  EXPECT_EQ(piece_attr(4, 8), make_attr(15, 1)) << "a blocked square";
  EXPECT_EQ(screen.cell(5, 27).attr, make_attr(7, 1)) << "White's count";
  EXPECT_EQ(screen.cell(18, 27).attr, make_attr(4, 1)) << "Black's count";
  // Text printed after the board takes over the current colours, so draw_board has to leave the
  // normal pair behind, not that of the last thing it drew.
  EXPECT_EQ(screen.foreground(), 7);
  EXPECT_EQ(screen.background(), 1);
}

TEST_F(BoardViewTest, WhiteAtTheBottomFlipsRowsButNotColoursOrCounts) {
  state.display.white_home_at_bottom = true;
  Position p = sample_position();
  draw_board(canvas, state.assist, state.game.game_board, p);
  std::vector<std::string> flipped(kWhiteAtTop.rbegin(), kWhiteAtTop.rend());
  // Rows flip in pairs (each square is two rows high); the counts stay at rows 5 and 18.
  for (std::size_t i = 0; i < flipped.size(); i += 2) std::swap(flipped[i], flipped[i + 1]);
  // Reversing and swapping moved the two counts along with their rows, from indexes 0 and 13 to 14
  // and 3. They are wiped everywhere and put back at 0 and 13, which are text rows 5 and 18.
  for (auto& row : flipped) row.replace(0, 3, "   ");
  flipped[0].replace(0, 3, " 5 ");
  flipped[13].replace(0, 3, " 5 ");
  EXPECT_EQ(board_rows_text(), flipped);
  expect_outside_board_blank();
  // Board row 1 now fills text rows 19-20, and square (1,1) is still dark.
  EXPECT_EQ(screen.cell(19, 29).attr, make_attr(0, 7));
  EXPECT_EQ(screen.cell(19, 34).attr, make_attr(7, 1));
  EXPECT_EQ(piece_attr(1, 5), make_attr(7, 0));
  // This is the goalie's cell again, in absolute numbers: board row 1 is displayed eighth, at 3 +
  // 16 = 19, and column 5 has its middle at 49 + 2 = 51. It checks the helper as well as the
  // drawing.
  EXPECT_EQ(screen.cell(19, 51).attr, make_attr(7, 0));
  EXPECT_EQ(screen.cell(5, 27).attr, make_attr(7, 1)) << "White's count stays the upper one";
}

TEST_F(BoardViewTest, MonochromeUsesIntensityOnly) {
  state.display.colour_display = false;
  // The canvas keeps its own palette, so clearing colour_display is not enough and the palette has
  // to be replaced too.
  canvas.palette() = Palette::for_display(false);
  state.display.back_colour = 0;
  state.display.white_side_colour = state.display.black_side_colour = 7;
  Position p = sample_position(8);
  draw_board(canvas, state.assist, state.game.game_board, p);
  EXPECT_EQ(piece_attr(3, 2), make_attr(15, 0)) << "White's attacker bright";
  EXPECT_EQ(piece_attr(6, 2), make_attr(7, 0)) << "Black's attacker plain";
  EXPECT_EQ(piece_attr(8, 4), make_attr(7, 0)) << "the puck on a home row does not blink";
  EXPECT_EQ(piece_attr(4, 8), make_attr(0, 7)) << "blocked";
  EXPECT_EQ(square_attr(1, 2), make_attr(7, 0));
  // The literal is split because A is a hexadecimal digit: "\xF0A" would be read as one escape,
  // too large for a char.
  EXPECT_EQ(raw_text(9, 35, 3),
            "\xF0"
            "A"
            "\xF0");
}

// With this switch White's pieces get different signs on either side of the letter while Black's
// keep the triple bar, so the sides can be told apart without colour.
TEST_F(BoardViewTest, AlternativeMonochromeGlyphsMarkWhitesPieces) {
  state.display.colour_display = false;
  state.display.alt_mono_glyphs = true;
  Position p = sample_position();
  draw_board(canvas, state.assist, state.game.game_board, p);
  EXPECT_EQ(raw_text(9, 35, 3),
            "\xC1"
            "A"
            "\xDA")
      << "White's attacker";
  EXPECT_EQ(raw_text(10, 35, 3),
            "\xC1"
            "A"
            "\xDA");
  EXPECT_EQ(raw_text(15, 35, 3),
            "\xF0"
            "A"
            "\xF0")
      << "Black's attacker";
  EXPECT_EQ(raw_text(5, 50, 3),
            "\xC1"
            "G"
            "\xDA");
  EXPECT_EQ(raw_text(13, 45, 3), "\xDA\xC4\xBF") << "puck, upper row";
  EXPECT_EQ(raw_text(14, 45, 3), "\xC0\xC4\xD9") << "puck, lower row";

  state.display.colour_display = true;  // the switch does nothing on a colour display
  draw_board(canvas, state.assist, state.game.game_board, p);
  EXPECT_EQ(raw_text(9, 35, 3),
            "\xF0"
            "A"
            "\xF0");
}

// 27 is the puck's usual 3 plus 8 for bright and 16 for blinking.
TEST_F(BoardViewTest, PuckOnAHomeRowBlinksOnColour) {
  for (int row : {1, 8}) {
    Position p = sample_position(row);
    draw_board(canvas, state.assist, state.game.game_board, p);
    EXPECT_EQ(piece_attr(row, 4), make_attr(27, 0)) << row;
  }
}

// Five columns of squares end at 29 + 25 - 1 = 53. Whatever stands from 54 on must survive, so
// drawing a narrow board does not wipe the rest of a wider one.
TEST_F(BoardViewTest, NarrowBoardLeavesTheRightSideAlone) {
  state.setup.board_cols = 5;
  for (int r = 5; r <= 20; ++r) {
    screen.locate(r, 54);
    screen.print(std::string(27, 'r'));
  }
  Position p = sample_position();
  draw_board(canvas, state.assist, state.game.game_board, p);
  for (int r = 5; r <= 20; ++r) {
    EXPECT_EQ(text_at(r, 53, 1), "#") << r;
    EXPECT_EQ(text_at(r, 54, 27), std::string(27, 'r')) << r;
  }
}

TEST_F(BoardViewTest, CountsOfTenOrMoreFillBothColumns) {
  // Only the cells are filled in, not the header's counts, so the 16 shown (two rows of eight) has
  // to come from counting the board.
  Position p;
  for (int c = 1; c <= 8; ++c) p.cell[2][c] = p.cell[3][c] = -kAttacker;
  p.cell[7][1] = kAttacker;
  draw_board(canvas, state.assist, state.game.game_board, p);
  EXPECT_EQ(text_at(5, 26, 2), "16");
  EXPECT_EQ(text_at(18, 26, 2), " 1");
}

// The assisted mode marks the last moves on the game board, the newer move over the older,
// and never on another board (a search trace's).
TEST_F(BoardViewTest, AssistedModeMarksTheLastMovesOnTheGameBoardOnly) {
  Position p = sample_position();
  state.game.game_board = p;
  state.assist.on = true;
  // After the first number a move holds three squares as row and column: from, to and a third one.
  // 0,0 is no square of the board, so this move marks just two. Both moves end on 6,2 to make
  // their marks collide.
  state.assist.marks.last_move[Side::Black] = Move{1, 7, 2, 6, 2, 0, 0};
  state.assist.marks.last_move[Side::White] = Move{1, 1, 4, 6, 2, 8, 2};
  state.assist.marks.newest_side = Side::White;
  draw_board(canvas, state.assist, state.game.game_board, p);
  // Reads the square's four corner cells, which a piece in the middle three columns leaves free.
  // Four equal characters mean that the mark stands in every corner.
  auto edges = [&](int board_row, int col) {
    const int row = square_screen_row(display_row(canvas.board_orientation(), board_row));
    const int left = square_screen_col(col);
    return raw_text(row, left, 1) + raw_text(row, left + 4, 1) + raw_text(row + 1, left, 1) +
           raw_text(row + 1, left + 4, 1);
  };
  EXPECT_EQ(edges(7, 2), std::string(4, '\xfa'));
  EXPECT_EQ(edges(1, 4), std::string(4, '\xfa'));
  EXPECT_EQ(edges(6, 2), std::string(4, '\x04')) << "both went there: the newer is on top";
  EXPECT_EQ(edges(8, 2), std::string(4, '\x09'));
  // The sign alone does not tell whose mark won; the colour does, being White's side colour made
  // bright by adding 8.
  EXPECT_EQ(attr_foreground(screen.cell(square_screen_row(6), square_screen_col(2)).attr),
            state.display.white_side_colour + 8);
  EXPECT_EQ(attr_background(screen.cell(square_screen_row(6), square_screen_col(2)).attr), 0);

  Position trace = p;
  // Flipping one square makes the copy differ from the game board whatever the sample had there.
  // Boards are matched by content: p is a separate object too, yet it was marked because its
  // squares agree.
  trace.cell[4][1] = trace.cell[4][1] == kEmpty ? kBlocked : kEmpty;
  draw_board(canvas, state.assist, state.game.game_board, trace);
  EXPECT_EQ(edges(7, 2), std::string(4, '\xdb')) << "a board other than the game's is plain";

  state.assist.on = false;
  draw_board(canvas, state.assist, state.game.game_board, p);
  EXPECT_EQ(edges(6, 2), std::string(4, '\xdb')) << "off, the faithful board";
}

// Code 77 stands for nothing that can be drawn. The square's edges at columns 29 and 33 are still
// painted, but the three cells between keep their old text.
TEST_F(BoardViewTest, UnknownCodeLeavesTheMiddleUnchanged) {
  screen.locate(5, 30);
  screen.print("abc");
  Position p;
  p.cell[1][1] = 77;
  draw_square(canvas, p, 1, 1);
  EXPECT_EQ(text_at(5, 29, 5), "#abc#");
}

class OrientationQuestionTest : public BoardViewTest {
 protected:
  void SetUp() override { start_mouse(); }
};

// Keys typed before the question are discarded, so the script types after it is shown.
TEST_F(OrientationQuestionTest, WrongDigitIsIgnoredAndOneMeansWhiteAtBottom) {
  // If this early 2 were kept, it would answer first and put White at the top, so the final check
  // also proves that it was discarded.
  platform.push_key(Key('2'));
  platform.push_key_at(0.05, Key('3'));
  platform.push_key_at(0.06, Key('x'));
  platform.push_key_at(0.07, Key('1'));
  ask_board_orientation(canvas, input, state.display);
  EXPECT_TRUE(state.display.white_home_at_bottom);
  EXPECT_EQ(row_text(6), std::string(80, ' '));
  EXPECT_EQ(platform.keys_waiting(), 0u);
}

// A function key pressed during the half-second pause runs its handler (which looks at the
// screen) and does not end the pause.
TEST_F(OrientationQuestionTest, AnswerIsEchoedInYellowAndStaysForHalfASecond) {
  std::string shown;
  std::uint8_t echo_attr = 0;
  // The row is cleared before the question returns, so the echo can only be seen from inside the
  // pause. The handler therefore copies the text and the colour of column 52, just after the
  // 51-character prompt.
  events.set_handler(key::kF2, [&] {
    shown = row_text(6).substr(0, 53);
    echo_attr = screen.cell(6, 52).attr;
  });
  events.enable_key(key::kF2);
  platform.push_key_at(0.05, Key('2'));
  platform.push_key_at(0.3, key::function(2));
  ask_board_orientation(canvas, input, state.display);
  EXPECT_EQ(shown, "WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN? 2 ");
  EXPECT_EQ(echo_attr, make_attr(14, 1));
  EXPECT_EQ(screen.cell(6, 1).attr, make_attr(7, 1)) << "row 6 cleared afterwards";
  // The answer comes at 0.05 s and the pause adds 0.5 s. Had F2 at 0.3 s cut it short, the clock
  // would be below 0.55; the upper limit leaves room for idle steps.
  EXPECT_GE(platform.now(), 0.55);
  EXPECT_LT(platform.now(), 0.65);
  EXPECT_FALSE(state.display.white_home_at_bottom);
}

TEST_F(OrientationQuestionTest, ClickOnTheDigitOfThePromptAnswers) {
  // "WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN? ": the 1 is at column 27, the 2 at 38.
  platform.push_click(6, 1);   // the W: ignored
  platform.push_click(6, 27);  // the 1
  ask_board_orientation(canvas, input, state.display);
  EXPECT_TRUE(state.display.white_home_at_bottom);

  // The first answer left the setting true, so the second question has to write false and cannot
  // pass on a default.
  platform.push_click(6, 38);
  ask_board_orientation(canvas, input, state.display);
  EXPECT_FALSE(state.display.white_home_at_bottom);
  EXPECT_FALSE(platform.mouse_shown());
}

}  // namespace
}  // namespace gp::test
