#include "screen/notation.h"

namespace gp {

std::string typed_move_text(const BoardOrientation& shown, const Move& m) {
  std::string text = square_notation(shown, m.from_row, m.from_col) + "-" +
                     square_notation(shown, m.to_row, m.to_col);
  if (m.puck_row > 0 && m.puck_col > 0)
    text += " PUCK: " + square_notation(shown, m.puck_row, m.puck_col);
  return text;
}

std::string move_text(const BoardOrientation& shown, const Move& move, int value) {
  // The sign is written separately from the magnitude, as the number text has none of its own.
  const long long v = value;
  return " " + move_notation(shown, move) + " (" + (v < 0 ? "-" : "") +
         std::to_string(v < 0 ? -v : v) + ")";
}

}  // namespace gp
