/*
 * Fills the attack tables and derives the board geometry and the bitboard form of a position. The
 * tables are built from plain walks that step square by square, so later lookups need no loop.
 * They cover the full 8 x 8 word whatever the board's size; the geometry supplies the real limits
 * as masks. A position is read through that geometry, so cells outside its rows and columns are
 * ignored.
 */
#include "rules/bitboard.h"

#include <cstdlib>

namespace gp {

namespace {

struct Step {
  int dr;
  int dc;
};
constexpr std::array<Step, 4> kRookSteps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
constexpr std::array<Step, 4> kBishopSteps{{{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
// In the order of AttackTables' directions: east, north-east, north, north-west, then their
// opposites (a step of +1, +9, +8, +7 squares, then -1, -9, -8, -7).
constexpr std::array<Step, AttackTables::kDirections> kDirectionSteps{
    {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}}};

// Rows and columns count from 0 here, unlike those that square_of takes.
bool inside_word(int r, int c) { return r >= 0 && r < 8 && c >= 0 && c < 8; }

// The blocker's square is added before the walk stops, so a slide includes the first occupied
// square, whichever side holds it. The starting square is left out.
Bitboard slide(int square, Bitboard blockers, const std::array<Step, 4>& steps) {
  Bitboard reached = 0;
  for (const Step& s : steps) {
    int r = square / 8 + s.dr, c = square % 8 + s.dc;
    while (inside_word(r, c)) {
      const int sq = r * 8 + c;
      reached |= bit_of(sq);
      if (has_square(blockers, sq)) break;
      r += s.dr;
      c += s.dc;
    }
  }
  return reached;
}

// The slide along an 8-square line from `position` with the line's occupancy as a byte.
std::uint8_t line_slide(int position, unsigned occupancy) {
  std::uint8_t reached = 0;
  for (int step : {1, -1}) {
    for (int p = position + step; p >= 0 && p < 8; p += step) {
      reached |= static_cast<std::uint8_t>(1u << p);
      if (occupancy & (1u << p)) break;
    }
  }
  return reached;
}

}  // namespace

Bitboard rook_attacks_by_rays(int square, Bitboard blockers) {
  return slide(square, blockers, kRookSteps);
}

Bitboard bishop_attacks_by_rays(int square, Bitboard blockers) {
  return slide(square, blockers, kBishopSteps);
}

AttackTables::AttackTables() {
  for (int col = 0; col < 8; ++col) {
    for (unsigned inner = 0; inner < 64; ++inner) {
      // Six inner bits are enough, since a piece on an end square cannot shorten a slide that ends
      // there anyway. The shift puts them back in place: inner 16 is occupancy 32 (column 5), so a
      // slider in column 2 reaches columns 0, 1, 3, 4 and 5.
      rank_slide_[col][inner] = line_slide(col, inner << 1);
      // kFileA has one bit per row, so the product repeats the byte eight times without carries.
      fill_slide_[col][inner] = rank_slide_[col][inner] * kFileA;
    }
  }
  // Every occupancy of column a, through the same gathering the lookup uses.
  for (int row = 0; row < 8; ++row) {
    for (unsigned occupancy = 0; occupancy < 256; ++occupancy) {
      Bitboard file = 0;
      for (int r = 0; r < 8; ++r)
        if (occupancy & (1u << r)) file |= bit_of(r * 8);
      // The two end squares drop out of the index, so four occupancies share each entry and write
      // the same slide to it. The gathered order is reversed: row 1 lands in bit 5 and row 6 in
      // bit 0.
      const auto inner = static_cast<unsigned>((file * kFileGather) >> 58);
      // The mask removes the squares the rook also reaches along its row.
      file_slide_[row][inner] = rook_attacks_by_rays(row * 8, file) & kFileA;
    }
  }
  for (int sq = 0; sq < kBoardSquares; ++sq) {
    const int r = sq / 8, c = sq % 8;
    for (int k = -7; k <= 7; ++k) {
      if (k == 0) continue;
      if (inside_word(r + k, c + k)) diagonal_[sq] |= bit_of((r + k) * 8 + c + k);
      if (inside_word(r + k, c - k)) anti_diagonal_[sq] |= bit_of((r + k) * 8 + c - k);
    }
    // A king step is a one-square slide in any of the eight directions.
    king_[sq] = rook_attacks_by_rays(sq, ~Bitboard{0}) | bishop_attacks_by_rays(sq, ~Bitboard{0});
    // Pairs that share no line, and a square paired with itself, keep kNoDirection. Its ray stays
    // empty, which makes between() return no squares for them.
    direction_[sq].fill(kNoDirection);
    for (int d = 0; d < kDirections; ++d) {
      for (int rr = r + kDirectionSteps[d].dr, cc = c + kDirectionSteps[d].dc; inside_word(rr, cc);
           rr += kDirectionSteps[d].dr, cc += kDirectionSteps[d].dc) {
        ray_[sq][d] |= bit_of(rr * 8 + cc);
        direction_[sq][rr * 8 + cc] = static_cast<std::uint8_t>(d);
      }
    }
  }
}

const AttackTables& AttackTables::instance() {
  // A local static is initialised once, even when several threads make the first call together.
  static const AttackTables tables;
  return tables;
}

BoardGeometry make_geometry(int rows, int cols, bool backward_shots_ok) {
  BoardGeometry g;
  g.rows = rows;
  g.cols = cols;
  g.backward_shots_ok = backward_shots_ok;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) g.row_mask[r] |= bit_of(square_of(r, c));
    g.board |= g.row_mask[r];
  }
  g.off_board = ~g.board;
  for (int r = 1; r <= rows; ++r) {
    Bitboard above = 0, below = 0;  // rows strictly above / below r
    for (int q = r + 1; q <= rows; ++q) above |= g.row_mask[q];
    for (int q = 1; q < r; ++q) below |= g.row_mask[q];
    // White plays towards higher rows, Black towards lower ones.
    g.defender_shot_rows[Side::White][r] = above;
    g.defender_shot_rows[Side::Black][r] = below;
    // Unlike a defender, an attacker may shoot along its own row. On 8 rows without backward
    // shots, a White attacker on row 3 may reach rows 3 to 8, a White defender there rows 4 to 8.
    g.attacker_shot_rows[Side::White][r] = backward_shots_ok ? g.board : g.board & ~below;
    g.attacker_shot_rows[Side::Black][r] = backward_shots_ok ? g.board : g.board & ~above;
  }
  g.goal_row[Side::White] = rows;
  g.goal_row[Side::Black] = 1;
  g.start_row = rows / 2 + 1;
  g.start_col = cols / 2 + 1;
  return g;
}

BoardGeometry make_geometry(const GameSetup& setup) {
  BoardGeometry g = make_geometry(setup.board_rows, setup.board_cols, setup.backward_shots_ok);
  // These replace the defaults worked out from the size, so the setup's own goal rows and start
  // square count.
  g.goal_row = setup.goal_row;
  g.start_row = setup.start_row;
  g.start_col = setup.start_col;
  return g;
}

BitPosition bit_position(const Position& position, const BoardGeometry& geometry) {
  BitPosition b;
  for (int r = 1; r <= geometry.rows; ++r) {
    for (int c = 1; c <= geometry.cols; ++c) {
      const int code = position.cell[r][c];
      if (code == kEmpty) continue;
      const int sq = square_of(r, c);
      b.occupied |= bit_of(sq);
      const int kind = std::abs(code);
      if (kind == kPuck) {  // the legality test knows the puck by its magnitude
        b.puck |= bit_of(sq);
      } else if (kind >= kAttacker && kind <= kGoalie) {
        const Side side = code < 0 ? Side::White : Side::Black;
        b.by_kind[side][kind] |= bit_of(sq);
        b.by_kind[side][0] |= bit_of(sq);
      } else {
        b.blocked |= bit_of(sq);  // Blocked, or any code that is neither piece nor puck
      }
    }
  }
  // Of several pucks, the one on the lowest row, then in the lowest column, is taken.
  b.puck_square = b.puck ? lowest_square(b.puck) : kNoSquare;
  return b;
}

}  // namespace gp
