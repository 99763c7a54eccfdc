// Squares and moves as the user reads them.
#include "screen/notation.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace gp::test {
namespace {

// A console over an 8-row board of the given width.
struct Board {
  explicit Board(int cols) {
    context.state.setup.board_rows = 8;
    context.state.setup.board_cols = cols;
  }
  test::UiContext<> context;
  // A reference member is bound in declaration order, so this must stay below context, or it would
  // be bound before the canvas exists.
  const Canvas& s = context.canvas;
};

// Trailing zeros in a Move stand for no shot, and the text then has no bracket. The score comes
// last, in parentheses.
TEST(MoveText, PlainMovesShotsAndOrientation) {
  Board b(8);
  const Canvas& s = b.s;
  EXPECT_EQ(move_text(s.board_orientation(), Move{1, 3, 2, 4, 2, 0, 0}, 7), " 3,2->4,2 (7)");
  EXPECT_EQ(move_text(s.board_orientation(), Move{1, 4, 3, 5, 3, 7, 3}, -15),
            " 4,3->5,3 [7,3] (-15)");
  EXPECT_EQ(move_text(s.board_orientation(), Move{1, 1, 8, 1, 1, 0, 0}, 0), " 1,8->1,1 (0)");
  EXPECT_EQ(move_text(s.board_orientation(), Move{1, 1, 8, 1, 1, 0, 0}, -32767),
            " 1,8->1,1 (-32767)");
  // Turning the board mirrors rows only: with 8 rows a row r reads as 9 - r, so 4,3->5,3 [7,3]
  // becomes 5,3->4,3 [2,3].
  b.context.state.display.white_home_at_bottom = true;
  EXPECT_EQ(move_text(s.board_orientation(), Move{1, 4, 3, 5, 3, 7, 3}, -15),
            " 5,3->4,3 [2,3] (-15)");
  EXPECT_EQ(display_row(s.board_orientation(), 1), 8);
  EXPECT_EQ(square_notation(s.board_orientation(), 8, 8), "1,8");
}

// 65534 is twice 32767, so a score cut to sixteen bits would print as -2.
TEST(MoveText, SumsBeyondSixteenBitsShowTheirArithmeticValue) {
  Board b(5);
  EXPECT_EQ(move_text(b.s.board_orientation(), Move{1, 3, 2, 4, 2, 0, 0}, 65534),
            " 3,2->4,2 (65534)");
  EXPECT_EQ(move_text(b.s.board_orientation(), Move{1, 3, 2, 4, 2, 0, 0}, -65534),
            " 3,2->4,2 (-65534)");
}

}  // namespace
}  // namespace gp::test
