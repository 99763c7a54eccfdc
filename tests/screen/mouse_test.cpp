/*
 * Follows mouse input from a driver's raw state to a board square. mouse_init decides whether a
 * mouse is present, mouse_poll copies buttons and text cell into the state held by input, and
 * mouse_square turns that cell into a square as displayed. The tests run mouse_init before they
 * poll, because show, hide and poll depend on what it found.
 */
#include "screen/mouse.h"

#include <gtest/gtest.h>

#include "screen/notation.h"
#include "screen/prompts.h"
#include "screen_fixture.h"

namespace gp::test {
namespace {

class MouseTest : public ScreenTest {
 protected:
  // Polls until the scripted click's press is seen.
  void poll_until_pressed() {
    // Polling comes before idling, so a press that is already due is seen at once. The limit of
    // 100 rounds makes a click that never arrives fail the caller's checks instead of hanging the
    // test.
    for (int i = 0; i < 100 && input.mouse().mouse_buttons == 0; ++i) {
      mouse_poll(canvas, input);
      if (input.mouse().mouse_buttons == 0) input.idle();
    }
  }
};

TEST_F(MouseTest, SwitchDNeverCallsTheDriver) {
  state.display.mouse_disabled = true;
  platform.push_click(5, 5);
  mouse_init(input, state.display);
  EXPECT_FALSE(platform.mouse_was_reset());
  EXPECT_FALSE(input.mouse().mouse_present);
  mouse_show(input);
  mouse_poll(canvas, input);
  EXPECT_FALSE(input.mouse().mouse_shown);
  EXPECT_EQ(input.mouse().mouse_buttons, 0);
}

TEST_F(MouseTest, NoButtonsMeansNoMouseAndPausesIgnoreClicks) {
  platform.set_mouse_buttons(0);
  mouse_init(input, state.display);
  EXPECT_TRUE(platform.mouse_was_reset());
  EXPECT_FALSE(input.mouse().mouse_present);
  mouse_show(input);
  mouse_hide(input);
  EXPECT_FALSE(input.mouse().mouse_shown);
  // The click falls due at 0.1, well inside the pause of 0.5, so a pause that reacted to it would
  // end too early.
  platform.push_click_at(0.1, 10, 10);
  pause_or_key(canvas, input, 0.5f);
  EXPECT_GE(platform.now(), 0.5);
}

TEST_F(MouseTest, ShowAndHideFollowTheDriver) {
  mouse_init(input, state.display);
  mouse_show(input);
  EXPECT_TRUE(input.mouse().mouse_shown);
  EXPECT_TRUE(platform.mouse_shown());
  mouse_hide(input);
  EXPECT_FALSE(input.mouse().mouse_shown);
  EXPECT_FALSE(platform.mouse_shown());
}

TEST_F(MouseTest, ReleaseLeavesThePositionWhereTheButtonWentUp) {
  mouse_init(input, state.display);
  // The press is scripted at row 7, column 30 and the release at row 9, column 44, so the two
  // positions can be told apart.
  platform.push_click_at(0, 7, 30, 1, 9, 44);
  poll_until_pressed();
  EXPECT_EQ(input.mouse().mouse_buttons, 1);
  EXPECT_EQ(input.mouse().mouse_row, 7);
  EXPECT_EQ(input.mouse().mouse_col, 30);
  mouse_wait_release(canvas, input);
  EXPECT_EQ(input.mouse().mouse_buttons, 0);
  EXPECT_EQ(input.mouse().mouse_row, 9);
  EXPECT_EQ(input.mouse().mouse_col, 44);
}

// A driver that reports fixed pixels, for the pixel-to-cell arithmetic at the screen's corners.
class PixelMouse : public MouseDevice {
 public:
  // Any count above zero lets mouse_init accept the mouse; zero would mean that none is present.
  int reset() override { return 3; }
  void show() override {}
  void hide() override {}
  MouseState state() override { return position; }
  void set_text_cursor(int, int, int) override {}
  MouseState position;
};

class PixelPlatform : public FakePlatform {
 public:
  MouseDevice& mouse() override { return pixels; }
  PixelMouse pixels;
};

TEST(MousePixels, CornersMapToTheCornerCells) {
  PixelPlatform platform;
  TextScreen screen;
  ScreenState state;
  Random random;
  Events events(platform, screen);
  Console console(platform, screen, state, random, events);
  Canvas& canvas = console.canvas();
  Input& input = console.input();
  mouse_init(input, state.display);
  platform.pixels.position = {0, 0, 0};
  mouse_poll(canvas, input);
  EXPECT_EQ(input.mouse().mouse_row, 1);
  EXPECT_EQ(input.mouse().mouse_col, 1);
  // Cells are 8 pixels each way and count from 1: 639 / 8 + 1 = 80 and 199 / 8 + 1 = 25.
  platform.pixels.position = {2, 639, 199};
  mouse_poll(canvas, input);
  EXPECT_EQ(input.mouse().mouse_row, 25);
  EXPECT_EQ(input.mouse().mouse_col, 80);
  EXPECT_EQ(input.mouse().mouse_buttons, 2);
}

TEST_F(MouseTest, SquareUnderTheMouse) {
  struct Case {
    int row, col, cols;
    DisplaySquare square;
  };
  // Squares are two rows high from row 5 and five columns wide from column 29. Row 20 gives (20 -
  // 5) / 2 + 1 = 8 and column 68 gives (68 - 29) / 5 + 1 = 8. A result of {0, 0} means no square;
  // column 54 would be square 6, which a 5-column board lacks.
  const Case cases[] = {
      {5, 29, 8, {1, 1}},  {6, 33, 8, {1, 1}},  {7, 29, 8, {2, 1}},  {20, 68, 8, {8, 8}},
      {4, 30, 8, {0, 0}},  {21, 30, 8, {0, 0}}, {10, 28, 8, {0, 0}}, {10, 69, 8, {0, 0}},
      {10, 54, 5, {0, 0}}, {10, 53, 5, {3, 5}}, {5, 26, 8, {0, 0}},
  };
  for (const Case& c : cases) {
    state.setup.board_cols = c.cols;
    input.mouse().mouse_row = c.row;
    input.mouse().mouse_col = c.col;
    EXPECT_EQ(mouse_square(input.mouse(), state.setup), c.square) << c.row << "," << c.col;
  }
}

TEST_F(MouseTest, TopLeftSquareIsBoardRow8WithWhiteAtTheBottom) {
  state.display.white_home_at_bottom = true;
  input.mouse().mouse_row = 5;
  input.mouse().mouse_col = 30;
  // mouse_square ignores which side is at the bottom; display_row makes that conversion, here 9 -
  // 1 = 8.
  const DisplaySquare square = mouse_square(input.mouse(), state.setup);
  EXPECT_EQ(square, (DisplaySquare{1, 1}));
  EXPECT_EQ(display_row(canvas.board_orientation(), square.row), 8);
}

TEST_F(MouseTest, DebugLevelPrintsThePollAtRow23WithoutMovingTheCursor) {
  mouse_init(input, state.display);
  state.turn.debug_level = 1;
  screen.locate(4, 40);
  screen.color(12, 1);
  platform.push_click(12, 40);
  poll_until_pressed();
  // The order is buttons, column, row, so the column 40 precedes the row 12.
  EXPECT_EQ(text_at(23, 1, 11), " 1  40  12 ");
  EXPECT_EQ(screen.cell(23, 1).attr, make_attr(15, 0));
  EXPECT_EQ(screen.cursor_row(), 4);
  EXPECT_EQ(screen.cursor_col(), 40);
  EXPECT_EQ(screen.foreground(), 12);
}

}  // namespace
}  // namespace gp::test
