// The UI objects on the fake platform that the screen, shell, viewer and computer tests share:
// platform, screen, records, random source, events and console (with its canvas and input
// under their own names, for the functions that take only those), and a test base that reads
// back what the screen shows. The screen's and the viewer's tests use the screen's own records
// and console; the shell's tests put the shell's in their place (tests/shell/shell_fixture.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/cp437.h"
#include "platform/fake_platform.h"
#include "platform/text_screen.h"
#include "rules/random.h"
#include "screen/console.h"
#include "screen/events.h"
#include "screen/screen_records.h"

namespace gp::test {

// The objects a UI part needs, on a fake platform of the test's choice. The seed is the
// random source's, so that each suite keeps the sequence its cases were written against.
template <class FakePlatformType = FakePlatform, class State = ScreenState,
          class ConsoleType = Console>
struct UiContext {
  explicit UiContext(std::uint64_t seed = 7) : random(seed) {}

  FakePlatformType platform;
  TextScreen screen;
  State state;
  Random random;
  Events events{platform, screen};
  ConsoleType console{platform, screen, state, random, events};
  Canvas& canvas = console.canvas();
  Input& input = console.input();
};

// A test with one UI context, its parts under short names, and the screen read back as text
// (rows and columns 1-based, through the dump characters: full block '#') and colours.
template <class FakePlatformType = FakePlatform, class State = ScreenState,
          class ConsoleType = Console>
class UiTest : public ::testing::Test {
 protected:
  explicit UiTest(std::uint64_t seed = 7) : context(seed) {}

  std::string row_text(int row) const { return screen_rows(screen)[row - 1]; }
  std::string text_at(int row, int col, int length) const {
    return row_text(row).substr(col - 1, length);
  }
  int fg_at(int row, int col) const { return attr_foreground(screen.cell(row, col).attr); }
  int bg_at(int row, int col) const { return attr_background(screen.cell(row, col).attr); }

  UiContext<FakePlatformType, State, ConsoleType> context;
  FakePlatformType& platform = context.platform;
  TextScreen& screen = context.screen;
  State& state = context.state;
  Random& random = context.random;
  Events& events = context.events;
  ConsoleType& console = context.console;
  Canvas& canvas = context.canvas;
  Input& input = context.input;
};

}  // namespace gp::test
