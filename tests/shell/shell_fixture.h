// One UI context on the fake platform for the shell's painters and handlers, with the colour
// settings of a fresh run.
#pragma once

#include "shell/function_keys.h"
#include "shell/shared_state.h"
#include "shell/shell_console.h"
#include "ui_fixture.h"

namespace gp::test {

// The UI objects over the shell's records and console.
template <class FakePlatformType = FakePlatform>
using ShellUiContext = UiContext<FakePlatformType, SharedState, ShellConsole>;
template <class FakePlatformType = FakePlatform>
using ShellUiTest = UiTest<FakePlatformType, SharedState, ShellConsole>;

class ShellTest : public ShellUiTest<> {
 protected:
  ShellTest() {
    platform.set_idle_limit(20000);
    state.setup.board_rows = 8;
    state.setup.board_cols = 8;
    set_display(true);
  }

  // The start-up colours of a colour or monochrome display.
  void set_display(bool colour) {
    state.display.colour_display = colour;
    canvas.palette() = Palette::for_display(colour);
    const Palette& p = canvas.palette();
    state.display.back_colour = colour ? 1 : 0;
    state.display.border_colour = colour ? 1 : 0;
    state.display.white_side_colour = p.white;
    state.display.black_side_colour = p.red;
    state.display.tie_colour = p.green;
  }
};

}  // namespace gp::test
