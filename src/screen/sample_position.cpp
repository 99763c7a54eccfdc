/*
 * Fills a default Position from a fixed list, one side's pieces as negative codes and the other's
 * as positive, and records the puck's square beside its cell.
 */
#include "screen/sample_position.h"

namespace gp {

Position sample_position(int puck_row) {
  Position p;
  auto put = [&p](int row, int col, int code) {
    p.cell[row][col] = static_cast<std::int16_t>(code);
  };
  put(1, 5, -kGoalie);
  put(2, 3, -kDefender);
  put(2, 6, -kDefender);
  put(3, 2, -kAttacker);
  put(3, 7, -kAttacker);
  put(4, 8, kBlocked);
  put(6, 2, kAttacker);
  put(6, 7, kAttacker);
  put(7, 3, kDefender);
  put(7, 6, kDefender);
  put(8, 5, kGoalie);
  put(puck_row, 4, kPuck);
  p.set_puck_square({puck_row, 4});
  return p;
}

}  // namespace gp
