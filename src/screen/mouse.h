// The mouse: a thin layer over the platform's pointer driver that keeps the last poll's
// buttons and text cell, shows the diamond cursor only while the program waits for an answer,
// and maps a text cell onto a board square. Without a mouse (none found, or switch D) every
// operation does nothing and the buttons stay 0.
//
// The waiting loops use it like this: each pass mouse_show, then mouse_poll; when
// mouse_buttons is not 0, mouse_wait_release, mouse_hide, then act on (mouse_row, mouse_col);
// mouse_hide again before anything is printed.
#pragma once

#include "rules/game_setup.h"

namespace gp {

class Canvas;
class Input;
struct DisplaySettings;

// The shared mouse state, owned by the Input (screen/input.h).
struct MouseInfo {
  bool mouse_present = false;  // a driver answered the reset at start-up
  bool mouse_shown = false;    // the cursor is shown now
  int mouse_buttons = 0;       // bit 0 left, bit 1 right, bit 2 middle; 0 = none down
  int mouse_col = 0;           // text column 1..80 at the last poll
  int mouse_row = 0;           // text row 1..25 at the last poll
};

// A board square as the screen shows it: display row (1 = top of the board) and column;
// (0, 0) when the cell is on no square.
struct DisplaySquare {
  int row = 0;
  int col = 0;
  bool operator==(const DisplaySquare&) const = default;
};

// Detects and resets the driver and selects the diamond text cursor; with mouse_disabled the
// driver is never called.
void mouse_init(Input& input, const DisplaySettings& display);
// Reads buttons and position into the shared state. With debug_level not 0 it also prints the
// three numbers at (23, 1) in 15 on 0.
void mouse_poll(Canvas& canvas, Input& input);
void mouse_show(Input& input);
// Hides the cursor; mouse_shown is false afterwards in every case.
void mouse_hide(Input& input);
// Polls (running events) until no button is down; the position left is where the last button
// went up.
void mouse_wait_release(Canvas& canvas, Input& input);
// The board square under the mouse, or (0, 0).
DisplaySquare mouse_square(const MouseInfo& mouse, const GameSetup& setup);

}  // namespace gp
