// One UI context on the fake platform for the shell's painters and handlers, with the colour
// settings of a fresh run.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "platform/fake_platform.h"
#include "screen/console.h"
#include "shell/events.h"
#include "screen/screen_fixture.h"
#include "shell/function_keys.h"

namespace gp::testing {

class ShellTest : public ::testing::Test {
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

  std::string row_text(int row) const { return screen_rows(screen)[row - 1]; }
  std::string text_at(int row, int col, int length) const {
    return row_text(row).substr(col - 1, length);
  }
  int fg_at(int row, int col) const { return attr_foreground(screen.cell(row, col).attr); }
  int bg_at(int row, int col) const { return attr_background(screen.cell(row, col).attr); }

  UiContext<> ui;
  FakePlatform& platform = ui.platform;
  TextScreen& screen = ui.screen;
  SharedState& state = ui.state;
  Random& random = ui.random;
  Events& events = ui.events;
  Console& console = ui.console;
};

}  // namespace gp::testing
