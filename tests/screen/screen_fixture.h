// A whole UI context on the fake platform: screen, shared state, events and console, with an
// 8 x 8 board and a mouse that answers the reset.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/fake_platform.h"
#include "screen/console.h"
#include "screen/mouse.h"
#include "shell/events.h"

namespace gp::testing {

// The objects a UI part needs, on a fake platform of the test's choice.
template <class FakePlatformType = FakePlatform>
struct UiContext {
  FakePlatformType platform;
  TextScreen screen;
  SharedState state;
  Random random{7};
  Events events{platform, screen};
  Console console{platform, screen, state, random, events};
};

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() {
    state.board_rows = 8;
    state.board_cols = 8;
    platform.set_idle_limit(20000);  // a wait that never ends fails in well under a second
  }

  // Starts the mouse as start-up does.
  void start_mouse() { mouse_init(console); }

  // Row text through the dump characters (full block '#').
  std::string row_text(int row) const { return screen_rows(screen)[row - 1]; }
  std::string text_at(int row, int col, int length) const {
    return row_text(row).substr(col - 1, length);
  }
  // The characters as they stand, code page 437 bytes.
  std::string raw_text(int row, int col, int length) const {
    std::string out;
    for (int c = col; c < col + length; ++c) out.push_back(static_cast<char>(screen.cell(row, c).ch));
    return out;
  }
  int fg_at(int row, int col) const { return attr_foreground(screen.cell(row, col).attr); }
  int bg_at(int row, int col) const { return attr_background(screen.cell(row, col).attr); }

  UiContext<> ui;
  FakePlatform& platform = ui.platform;
  TextScreen& screen = ui.screen;
  SharedState& state = ui.state;
  Events& events = ui.events;
  Console& console = ui.console;
};

}  // namespace gp::testing
