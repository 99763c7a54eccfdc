#include "screen/notation.h"

namespace gp {

int display_row(const Console& console, int row) {
  return console.display().white_home_at_bottom ? console.setup().board_rows - row + 1 : row;
}

std::string square_text(const Console& console, int row, int col) {
  return std::to_string(display_row(console, row)) + "," + std::to_string(col);
}

std::string move_squares_text(const Console& console, int fr, int fc, int tr, int tc, int pr,
                              int pc) {
  std::string text = square_text(console, fr, fc) + "->" + square_text(console, tr, tc);
  const bool shot =
      pr >= 1 && pr <= console.setup().board_rows && pc >= 1 && pc <= console.setup().board_cols;
  if (shot) text += " [" + square_text(console, pr, pc) + "]";
  return text;
}

std::string typed_move_text(const Console& console, const ChosenMove& m) {
  std::string text =
      square_text(console, m.from_row, m.from_col) + "-" + square_text(console, m.to_row, m.to_col);
  if (m.puck_row > 0 && m.puck_col > 0)
    text += " PUCK: " + square_text(console, m.puck_row, m.puck_col);
  return text;
}

std::string move_squares_text(const Console& console, const Move& move) {
  return move_squares_text(console, move.from_row, move.from_col, move.to_row, move.to_col,
                           move.puck_row, move.puck_col);
}

std::string move_text(const Console& console, int fr, int fc, int tr, int tc, int pr, int pc,
                      int value) {
  // The sign is written separately from the magnitude, as the number text has none of its own.
  const long long v = value;
  return " " + move_squares_text(console, fr, fc, tr, tc, pr, pc) + " (" + (v < 0 ? "-" : "") +
         std::to_string(v < 0 ? -v : v) + ")";
}

}  // namespace gp
