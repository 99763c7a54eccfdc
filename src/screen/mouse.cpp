/*
 * Turns the driver's pixel position into text cells and board squares, and keeps the result in the
 * MouseInfo that Input owns. mouse_init settles whether a mouse is present, and polling, showing
 * and hiding follow that flag. mouse_square reads only the stored cell, so a poll must come before
 * it.
 */
#include "screen/mouse.h"

#include "rules/number_text.h"
#include "screen/board_view.h"
#include "screen/canvas.h"
#include "screen/input.h"
#include "screen/screen_layer.h"

namespace gp {

namespace {
constexpr int kPixelsPerCell = 8;
// The software text cursor: keep the cell's background, show a bright white diamond.
constexpr int kSoftwareCursor = 0;
constexpr int kScreenMask = 0x7000;
constexpr int kCursorMask = 0x0F04;
}  // namespace

void mouse_init(Input& input, const DisplaySettings& display) {
  MouseInfo& m = input.mouse();
  m.mouse_present = false;
  m.mouse_shown = false;
  if (display.mouse_disabled) return;
  MouseDevice& device = input.mouse_device();
  m.mouse_present = device.reset() != 0;
  input.events().reset_mouse(MouseDevice::kResetPosition);
  if (m.mouse_present) device.set_text_cursor(kSoftwareCursor, kScreenMask, kCursorMask);
}

void mouse_poll(Canvas& canvas, Input& input) {
  MouseInfo& m = input.mouse();
  if (!m.mouse_present) return;
  const MouseState st = input.events().mouse_state();
  m.mouse_buttons = st.buttons;
  // Pixels 0 to 7 are column 1, and pixel 639 gives 639 / 8 + 1 = 80.
  m.mouse_col = st.x / kPixelsPerCell + 1;
  m.mouse_row = st.y / kPixelsPerCell + 1;
  if (input.debug_level() == 0) return;
  // The debug line must not move the cursor or colour of the question being answered.
  TextScreen& screen = canvas.screen();
  save_cursor_state(canvas);
  screen.locate(23, 1);
  screen.color(15, 0);
  for (int n : {m.mouse_buttons, m.mouse_col, m.mouse_row}) screen.print(number_text(n));
  restore_cursor_state(canvas);
}

void mouse_show(Input& input) {
  MouseInfo& m = input.mouse();
  // Waiting loops call this on every pass; the flag keeps that to one driver call until the next
  // hide.
  if (!m.mouse_present || m.mouse_shown) return;
  input.mouse_device().show();
  m.mouse_shown = true;
}

void mouse_hide(Input& input) {
  MouseInfo& m = input.mouse();
  if (m.mouse_present) input.mouse_device().hide();
  m.mouse_shown = false;
}

void mouse_wait_release(Canvas& canvas, Input& input) {
  // After a hang-up the release never comes.
  while (input.mouse().mouse_buttons != 0 && !input.quitting()) {
    input.dispatch();
    mouse_poll(canvas, input);
    if (input.mouse().mouse_buttons != 0) input.idle();
  }
}

DisplaySquare mouse_square(const MouseInfo& m, const GameSetup& setup) {
  for (int r = 1; r <= setup.board_rows; ++r) {
    const int top = square_screen_row(r);
    // A square covers two text rows and five columns, with the end excluded: for top 4, rows 4 and
    // 5 match and row 6 does not.
    if (m.mouse_row < top || m.mouse_row >= top + 2) continue;
    for (int c = 1; c <= setup.board_cols; ++c) {
      const int left = square_screen_col(c);
      if (m.mouse_col >= left && m.mouse_col < left + 5) return {r, c};
    }
  }
  return {0, 0};
}

}  // namespace gp
