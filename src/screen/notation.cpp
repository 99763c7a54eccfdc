/*
 * Puts squares and moves into words as the player sees the board. The orientation is rebuilt from
 * the console on every call, so a change of the drawn side shows in the next text without any
 * stored state to refresh.
 */
#include "screen/notation.h"

#include "rules/move_notation.h"

namespace gp {

namespace {

BoardOrientation orientation_of(const Console& console) {
  return {console.setup().board_rows, console.setup().board_cols,
          console.display().white_home_at_bottom};
}

}  // namespace

int display_row(const Console& console, int row) {
  return display_row(orientation_of(console), row);
}

std::string square_text(const Console& console, int row, int col) {
  return square_notation(orientation_of(console), row, col);
}

std::string typed_move_text(const Console& console, const Move& m) {
  std::string text =
      square_text(console, m.from_row, m.from_col) + "-" + square_text(console, m.to_row, m.to_col);
  // Move entry stores puck square 0,0 for a move without a shot, which adds nothing here.
  if (m.puck_row > 0 && m.puck_col > 0)
    text += " PUCK: " + square_text(console, m.puck_row, m.puck_col);
  return text;
}

std::string move_squares_text(const Console& console, const Move& move) {
  return move_notation(orientation_of(console), move);
}

std::string move_text(const Console& console, const Move& move, int value) {
  // The sign is written separately from the magnitude, as the number text has none of its own.
  const long long v = value;
  // The wider type lets the lowest int be negated without overflow; -35 is written as "(-35)".
  return " " + move_squares_text(console, move) + " (" + (v < 0 ? "-" : "") +
         std::to_string(v < 0 ? -v : v) + ")";
}

}  // namespace gp
