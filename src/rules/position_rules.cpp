#include "rules/position_rules.h"

namespace gp {

namespace {

int sign(int v) { return (v > 0) - (v < 0); }
int magnitude(int v) { return v < 0 ? -v : v; }

// White plays towards higher rows, so a lower destination row is backward for White and a
// higher one for Black; the same row is sideways.
bool shot_goes_backward(Side side, int tr, int pr) {
  return side == Side::White ? pr < tr : pr > tr;
}

}  // namespace

// ---- Predicates ----

bool on_board(const GameSetup& setup, int row, int col) {
  return row >= 1 && row <= setup.board_rows && col >= 1 && col <= setup.board_cols;
}

bool is_piece_code(int code) {
  const int m = magnitude(code);
  return m >= kAttacker && m <= kGoalie;
}

bool owns(Side side, int code) {
  if (!is_piece_code(code)) return false;
  return side == Side::White ? code < 0 : side == Side::Black && code > 0;
}

bool is_adjacent(int r1, int c1, int r2, int c2) {
  const int dr = magnitude(r2 - r1);
  const int dc = magnitude(c2 - c1);
  return dr <= 1 && dc <= 1 && dr + dc > 0;
}

// ---- Paths, legality, shots ----

// The squares after (r1, c1) up to (r2, c2), one step at a time, must be on the board and
// empty; the vacated square (a piece that is moving away) counts as empty.
bool PositionRules::path_clear(int r1, int c1, int r2, int c2, int vacated_row,
                               int vacated_col) const {
  const int step_r = sign(r2 - r1);
  const int step_c = sign(c2 - c1);
  int r = r1, c = c1;
  do {
    r += step_r;
    c += step_c;
    if (!on_board(r, c)) return false;
    const bool vacated = r == vacated_row && c == vacated_col;
    if (board_.cell[r][c] != kEmpty && !vacated) return false;
  } while (r != r2 || c != c2);
  return true;
}

bool PositionRules::diagonal_path_clear(int r1, int c1, int r2, int c2) const {
  const int dr = r2 - r1, dc = c2 - c1;
  if (dr == 0 || dc == 0 || magnitude(dr) != magnitude(dc)) return false;
  return path_clear(r1, c1, r2, c2, 0, 0);
}

bool PositionRules::straight_path_clear(int r1, int c1, int r2, int c2) const {
  const int dr = r2 - r1, dc = c2 - c1;
  if ((dr == 0) == (dc == 0)) return false;
  return path_clear(r1, c1, r2, c2, 0, 0);
}

bool PositionRules::line_path_clear(int r1, int c1, int r2, int c2) const {
  return diagonal_path_clear(r1, c1, r2, c2) || straight_path_clear(r1, c1, r2, c2);
}

bool PositionRules::is_legal_move(Side side, const Move& move) const {
  const int fr = move.from_row, fc = move.from_col, tr = move.to_row, tc = move.to_col;
  const int pr = move.puck_row, pc = move.puck_col;
  if (!on_board(fr, fc) || !on_board(tr, tc)) return false;
  const int piece = board_.cell[fr][fc];
  if (!owns(side, piece)) return false;
  const int target = board_.cell[tr][tc];
  const bool onto_puck = magnitude(target) == kPuck;
  if (onto_puck) {
    if (!is_adjacent(fr, fc, tr, tc) || !on_board(pr, pc)) return false;
  } else if (target != kEmpty) {
    return false;
  }

  const int kind = magnitude(piece);
  if (kind == kGoalie) return tr == fr && !onto_puck;  // slides along its row, jumping

  // The destination counts as empty for the line test, so a king step onto the puck passes.
  const int dr = tr - fr, dc = tc - fc;
  const bool straight = (dr == 0) != (dc == 0);
  const bool diagonal = dr != 0 && dc != 0 && magnitude(dr) == magnitude(dc);
  if (!(straight || diagonal) || !path_clear(fr, fc, tr, tc, tr, tc)) return false;
  if (!onto_puck) return true;
  return kind == kDefender ? defender_shot_ok(side, move) : attacker_shot_ok(side, move);
}

bool PositionRules::attacker_shot_ok(Side side, const Move& m) const {
  if (!setup_.backward_shots_ok && shot_goes_backward(side, m.to_row, m.puck_row)) return false;
  const int dr = m.puck_row - m.to_row, dc = m.puck_col - m.to_col;
  if ((dr == 0) == (dc == 0)) return false;
  // The shooter has left its square, so the puck may travel back across it.
  return path_clear(m.to_row, m.to_col, m.puck_row, m.puck_col, m.from_row, m.from_col);
}

bool PositionRules::defender_shot_ok(Side side, const Move& m) const {
  if (shot_goes_backward(side, m.to_row, m.puck_row)) return false;
  const int dr = m.puck_row - m.to_row, dc = m.puck_col - m.to_col;
  if (dr == 0 || dc == 0 || magnitude(dr) != magnitude(dc)) return false;
  return path_clear(m.to_row, m.to_col, m.puck_row, m.puck_col, m.from_row, m.from_col);
}

}  // namespace gp
