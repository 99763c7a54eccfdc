// A position as 64-bit words beside the 9 x 9 grid: one bit per square of the largest board,
// square (row, col) at bit (row - 1) * 8 + (col - 1). Narrower boards leave the missing
// columns out of `BoardGeometry::board`; every slide treats those squares as blockers, so no
// move or shot ever reaches them.
//
// Sliding targets come from small tables built once per process; they are immutable
// afterwards and shared by every thread.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "rules/game_setup.h"
#include "rules/position.h"

namespace gp {

using Bitboard = std::uint64_t;

// The search's innermost code counts bits all the time. It is compiled twice, with and without
// the processor's population-count instruction, and the loader picks the copy the processor
// can run. Clang wants the copies named at a function's first declaration, so a member
// function carries the mark in its class as well as at its definition.
// (ThreadSanitizer cannot start a program whose copies are picked at load time.)
#if defined(__x86_64__) && defined(__GNUC__) && defined(__linux__) && !defined(__SANITIZE_THREAD__)
#define GP_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define GP_POPCOUNT_CLONES
#endif
// For the code such a function calls, so that it is compiled into both copies.
#if defined(__GNUC__)
#define GP_ALWAYS_INLINE [[gnu::always_inline]]
#else
#define GP_ALWAYS_INLINE
#endif

constexpr int kBoardSquares = 64;
constexpr int kNoSquare = 64;

constexpr int square_of(int row, int col) { return (row - 1) * 8 + (col - 1); }
constexpr int row_of(int square) { return square / 8 + 1; }
constexpr int col_of(int square) { return square % 8 + 1; }
constexpr Bitboard bit_of(int square) { return Bitboard{1} << square; }
constexpr int bit_count(Bitboard b) { return std::popcount(b); }
constexpr int lowest_square(Bitboard b) { return std::countr_zero(b); }
constexpr bool has_square(Bitboard b, int square) { return (b >> square) & 1; }

// Rook, bishop and king patterns on the full 8 x 8 word. Each line through a square (its row,
// its column and its two diagonals) is looked up on its own in small tables that stay in the
// first-level cache: the line's inner occupancy is gathered into six bits by a shift or a
// multiplication, and the slide along the line is read for those bits.
class AttackTables {
 public:
  static const AttackTables& instance();

  // Squares a slider on `square` reaches along one line: every square up to and including
  // the first one found in `blockers` in each direction.
  Bitboard row_line(int square, Bitboard blockers) const {
    const int shift = square & 56;
    const unsigned inner = static_cast<unsigned>(blockers >> (shift + 1)) & 63;
    return Bitboard{rank_slide_[square & 7][inner]} << shift;
  }
  Bitboard column_line(int square, Bitboard blockers) const {
    const int col = square & 7;
    const Bitboard file = (blockers >> col) & kFileA;
    const auto inner = static_cast<unsigned>((file * kFileGather) >> 58);
    return file_slide_[square >> 3][inner] << col;
  }
  Bitboard diagonal_line(int square, Bitboard blockers) const {
    return diagonal_slide(diagonal_[square], square, blockers);
  }
  Bitboard anti_diagonal_line(int square, Bitboard blockers) const {
    return diagonal_slide(anti_diagonal_[square], square, blockers);
  }

  Bitboard rook(int square, Bitboard blockers) const {
    return row_line(square, blockers) | column_line(square, blockers);
  }
  Bitboard bishop(int square, Bitboard blockers) const {
    return diagonal_line(square, blockers) | anti_diagonal_line(square, blockers);
  }
  Bitboard queen(int square, Bitboard blockers) const {
    return rook(square, blockers) | bishop(square, blockers);
  }
  // The (up to) eight squares one king step away.
  Bitboard king(int square) const { return king_[square]; }

  // The eight directions of a slide. The first four step to higher squares, the last four to
  // lower ones, and a direction and its opposite differ in bit 2.
  static constexpr int kDirections = 8;
  static constexpr int kNoDirection = kDirections;
  static constexpr int opposite(int direction) { return direction ^ 4; }
  static constexpr bool ascends(int direction) { return direction < 4; }
  // Every square from `square` (itself left out) to the edge of the word in `direction`;
  // none for kNoDirection.
  Bitboard ray(int square, int direction) const { return ray_[square][direction]; }
  // The squares strictly between two squares on one row, column or diagonal (a slide from one
  // to the other passes over them); none when they share no line. Two lookups from each end,
  // so that testing whether one move blocks another costs no slide.
  Bitboard between(int a, int b) const {
    return ray_[a][direction_[a][b]] & ray_[b][direction_[b][a]];
  }
  // The direction from one square to another on its row, column or diagonal; kNoDirection
  // when they share none (or are the same square).
  int direction(int from, int to) const { return direction_[from][to]; }

 private:
  static constexpr Bitboard kFileA = 0x0101010101010101ULL;
  static constexpr Bitboard kFileB = 0x0202020202020202ULL;
  // Gathers the inner six squares of column a into the top six bits.
  static constexpr Bitboard kFileGather = 0x0080402010080400ULL;

  AttackTables();

  // A diagonal's squares lie in different columns: multiplying by column b moves each one to
  // its column's place in the top row, whose inner six bits index the slide.
  Bitboard diagonal_slide(Bitboard line, int square, Bitboard blockers) const {
    const auto inner = static_cast<unsigned>(((blockers & line) * kFileB) >> 58);
    return fill_slide_[square & 7][inner] & line;
  }

  // [column of the slider][inner occupancy]: the slide along one row, as a byte.
  std::array<std::array<std::uint8_t, 64>, 8> rank_slide_{};
  // The same byte copied into every row.
  std::array<std::array<Bitboard, 64>, 8> fill_slide_{};
  // [row of the slider][gathered inner occupancy]: the slide along column a.
  std::array<std::array<Bitboard, 64>, 8> file_slide_{};
  std::array<Bitboard, kBoardSquares> diagonal_{};       // rising to the right, square excluded
  std::array<Bitboard, kBoardSquares> anti_diagonal_{};  // falling to the right, square excluded
  std::array<Bitboard, kBoardSquares> king_{};
  std::array<std::array<Bitboard, kDirections + 1>, kBoardSquares> ray_{};  // + kNoDirection
  std::array<std::array<std::uint8_t, kBoardSquares>, kBoardSquares> direction_{};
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
  Bitboard board = 0;                   // the squares of the playing area
  Bitboard off_board = 0;               // the rest of the word: blockers for every slide
  std::array<Bitboard, 10> row_mask{};  // [row 1..8], on-board squares of the row
  // Shot destinations allowed by direction, for a shot starting on row r: [side][r].
  // Attackers: every row, or (without backward shots) rows not behind r; defenders: rows
  // strictly ahead of r.
  BySide<std::array<Bitboard, 10>> attacker_shot_rows{};
  BySide<std::array<Bitboard, 10>> defender_shot_rows{};
  BySide<int> goal_row{};
  int start_row = 0;
  int start_col = 0;

  bool operator==(const BoardGeometry&) const = default;
};

// rows and cols must be 1..8.
BoardGeometry make_geometry(int rows, int cols, bool backward_shots_ok);
// From board_rows, board_cols, backward_shots_ok, goal_row, start_row and start_col.
BoardGeometry make_geometry(const GameSetup& setup);

// One position as bitboards. by_kind[side][kind] for kind 1..3 (attacker, defender, goalie);
// by_kind[side][0] is the union of the side's pieces.
struct BitPosition {
  BySide<std::array<Bitboard, 4>> by_kind{};
  Bitboard puck = 0;
  Bitboard blocked = 0;
  Bitboard occupied = 0;  // every square of the playing area that does not hold 0
  int puck_square = kNoSquare;

  Bitboard side_pieces(Side side) const { return by_kind[side][0]; }
  bool operator==(const BitPosition&) const = default;
};

// Reads the playing area of a position (the puck square from the board, not the header).
BitPosition bit_position(const Position& position, const BoardGeometry& geometry);

}  // namespace gp
