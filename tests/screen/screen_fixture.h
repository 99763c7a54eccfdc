// A whole UI context on the fake platform: screen, shared state, events and console, with an
// 8 x 8 board and a mouse that answers the reset.
#pragma once

#include <string>

#include "screen/mouse.h"
#include "ui_fixture.h"

namespace gp::test {

class ScreenTest : public UiTest<> {
 protected:
  ScreenTest() {
    state.setup.board_rows = 8;
    state.setup.board_cols = 8;
    platform.set_idle_limit(20000);  // a wait that never ends fails in well under a second
  }

  // Starts the mouse as start-up does.
  void start_mouse() { mouse_init(input, state.display); }

  // The characters as they stand, code page 437 bytes.
  std::string raw_text(int row, int col, int length) const {
    std::string out;
    for (int c = col; c < col + length; ++c)
      out.push_back(static_cast<char>(screen.cell(row, c).ch));
    return out;
  }
};

}  // namespace gp::test
