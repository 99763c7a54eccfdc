#include "platform/curses_presenter.h"

#include <gtest/gtest.h>

namespace gp::test {
namespace {

struct MonochromeCase {
  const char* what;
  PresentedCell cell;
  MonochromeCell shown;
};

// Where no colour is sent, the board's squares, light and dark, must differ by reverse video
// alone: in explicit colours a dark square (a block in black on white) looked like a light one
// (a block in the default colour) on a terminal with a white background.
TEST(MonochromeCell, SquaresAndTextDifferByReverseVideoAlone) {
  const MonochromeCase cases[] = {
      {"light square", {U'\u2588', 7, 0}, {U' ', true, false}},
      {"dark square", {U'\u2588', 0, 7}, {U' ', false, false}},
      {"bright light square", {U'\u2588', 15, 0}, {U' ', true, true}},
      {"solid blank of a terminal without UTF-8", {U' ', 7, 7}, {U' ', true, false}},
      {"text on black", {U'A', 7, 0}, {U'A', false, false}},
      {"bright text on black", {U'A', 15, 0}, {U'A', false, true}},
      {"black text on white", {U'A', 0, 7}, {U'A', true, false}},
      {"black text on black stays hidden", {U'A', 0, 0}, {U' ', false, false}},
      {"half block, white on black", {U'\u2584', 7, 0}, {U'\u2584', false, false}},
      {"half block, black on white", {U'\u2584', 0, 7}, {U'\u2584', true, false}},
  };
  for (const MonochromeCase& c : cases) EXPECT_EQ(monochrome_cell(c.cell), c.shown) << c.what;
}

}  // namespace
}  // namespace gp::test
