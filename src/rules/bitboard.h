// A position as 64-bit words beside the 9 x 9 grid: one bit per square of the largest board,
// square (row, col) at bit (row - 1) * 8 + (col - 1). Narrower boards leave the missing
// columns out of `BoardGeometry::board`; every slide treats those squares as blockers, so no
// move or shot ever reaches them.
//
// Sliding targets come from magic-multiplication tables built once per process; they are
// immutable afterwards and shared by every thread.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "rules/position.h"
#include "shell/shared_state.h"

namespace gp {

using Bitboard = std::uint64_t;

constexpr int kBoardSquares = 64;
constexpr int kNoSquare = 64;

constexpr int square_of(int row, int col) { return (row - 1) * 8 + (col - 1); }
constexpr int row_of(int square) { return square / 8 + 1; }
constexpr int col_of(int square) { return square % 8 + 1; }
constexpr Bitboard bit_of(int square) { return Bitboard{1} << square; }
constexpr int bit_count(Bitboard b) { return std::popcount(b); }
constexpr int lowest_square(Bitboard b) { return std::countr_zero(b); }
constexpr bool has_square(Bitboard b, int square) { return (b >> square) & 1; }

// Rook, bishop and king patterns on the full 8 x 8 word.
class AttackTables {
 public:
  static const AttackTables& instance();

  // Squares a slider on `square` reaches: every square up to and including the first one
  // found in `blockers` along each line.
  Bitboard rook(int square, Bitboard blockers) const {
    const Magic& m = rook_magic_[square];
    return rook_table_[m.offset + (((blockers & m.mask) * m.multiplier) >> m.shift)];
  }
  Bitboard bishop(int square, Bitboard blockers) const {
    const Magic& m = bishop_magic_[square];
    return bishop_table_[m.offset + (((blockers & m.mask) * m.multiplier) >> m.shift)];
  }
  Bitboard queen(int square, Bitboard blockers) const {
    return rook(square, blockers) | bishop(square, blockers);
  }
  // The (up to) eight squares one king step away.
  Bitboard king(int square) const { return king_[square]; }

 private:
  struct Magic {
    Bitboard mask = 0;
    Bitboard multiplier = 0;
    unsigned shift = 0;
    unsigned offset = 0;
  };
  AttackTables();

  std::array<Magic, kBoardSquares> rook_magic_{};
  std::array<Magic, kBoardSquares> bishop_magic_{};
  std::vector<Bitboard> rook_table_;
  std::vector<Bitboard> bishop_table_;
  std::array<Bitboard, kBoardSquares> king_{};
};

// The same slides by stepping square by square: builds the tables and checks them in tests.
Bitboard rook_attacks_by_rays(int square, Bitboard blockers);
Bitboard bishop_attacks_by_rays(int square, Bitboard blockers);

// Everything about the board's size and the options that the bitboard code needs, derived from
// the shared record when a generation or a search starts.
struct BoardGeometry {
  int rows = 0;
  int cols = 0;
  bool backward_shots_ok = false;
  Bitboard board = 0;      // the squares of the playing area
  Bitboard off_board = 0;  // the rest of the word: blockers for every slide
  std::array<Bitboard, 10> row_mask{};  // [row 1..8], on-board squares of the row
  // Shot destinations allowed by direction, for a shot starting on row r: [side][r].
  // Attackers: every row, or (without backward shots) rows not behind r; defenders: rows
  // strictly ahead of r.
  std::array<std::array<Bitboard, 10>, 3> attacker_shot_rows{};
  std::array<std::array<Bitboard, 10>, 3> defender_shot_rows{};
  std::array<int, 3> goal_row{0, 0, 0};
  int start_row = 0;
  int start_col = 0;

  bool operator==(const BoardGeometry&) const = default;
};

// rows and cols must be 1..8.
BoardGeometry make_geometry(int rows, int cols, bool backward_shots_ok);
// From board_rows, board_cols, backward_shots_ok, goal_row, start_row and start_col.
BoardGeometry make_geometry(const SharedState& state);

// One position as bitboards. by_kind[side][kind] for kind 1..3 (attacker, defender, goalie);
// by_kind[side][0] is the union of the side's pieces.
struct BitPosition {
  std::array<std::array<Bitboard, 4>, 3> by_kind{};
  Bitboard puck = 0;
  Bitboard blocked = 0;
  Bitboard occupied = 0;  // every square of the playing area that does not hold 0
  int puck_square = kNoSquare;

  Bitboard side_pieces(int side) const { return by_kind[side][0]; }
  bool operator==(const BitPosition&) const = default;
};

// Reads the playing area of a position (the puck square from the board, not the header).
BitPosition bit_position(const Position& position, const BoardGeometry& geometry);

}  // namespace gp
