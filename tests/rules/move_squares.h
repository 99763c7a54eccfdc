// A move given by its squares, for tests that write moves out: from, to and, for a shot, the
// puck's square (0, 0 when it is not one); the tag is 0.
#pragma once

#include <cstdint>

#include "rules/position.h"

namespace gp {

inline Move squares(int fr, int fc, int tr, int tc, int pr = 0, int pc = 0) {
  Move m;
  m.from_row = static_cast<std::int16_t>(fr);
  m.from_col = static_cast<std::int16_t>(fc);
  m.to_row = static_cast<std::int16_t>(tr);
  m.to_col = static_cast<std::int16_t>(tc);
  m.puck_row = static_cast<std::int16_t>(pr);
  m.puck_col = static_cast<std::int16_t>(pc);
  return m;
}

}  // namespace gp
