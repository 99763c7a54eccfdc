// One UI context on the fake platform for the shell's painters and handlers, with the colour
// settings of a fresh run.
#pragma once

#include "shell/function_keys.h"
#include "ui_fixture.h"

namespace gp::testing {

class ShellTest : public UiTest<> {
 protected:
  ShellTest() {
    platform.set_idle_limit(20000);
    state.board_rows = 8;
    state.board_cols = 8;
    set_display(true);
  }

  // The start-up colours of a colour or monochrome display.
  void set_display(bool colour) {
    state.colour_display = colour;
    console.palette() = Palette::for_display(colour);
    const Palette& p = console.palette();
    state.back_colour = colour ? 1 : 0;
    state.border_colour = colour ? 1 : 0;
    state.white_side_colour = p.white;
    state.black_side_colour = p.red;
    state.tie_colour = p.green;
  }
};

}  // namespace gp::testing
