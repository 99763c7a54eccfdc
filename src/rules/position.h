// The vocabulary of the game: square codes, the Position record with its header row,
// moves, move lists and the chosen move.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "rules/board_types.h"

namespace gp {

// Square codes. White's pieces are the negatives of these.
constexpr std::int16_t kEmpty = 0;
constexpr std::int16_t kAttacker = 1;
constexpr std::int16_t kDefender = 2;
constexpr std::int16_t kGoalie = 3;
constexpr std::int16_t kPuck = 4;  // also the ball in soccer mode; always stored as +4
constexpr std::int16_t kBlocked = 1000;

constexpr std::int16_t kWinScore = 32767;
constexpr int kMaxMoves = 256;
constexpr int kGridSize = 9;   // rows and columns 0..8 of every Position
constexpr int kPlyCount = 12;  // plies 0..11 of the ply stack
constexpr int kMaxPieces = 7;  // largest line-up of one side

// A 9 x 9 grid of cells [row 0..8][col 0..8]. Rows 1..board_rows and columns 1..board_cols are
// the board. Row 0 is the header, read and written through the accessors below: [0][1] White's
// piece count, [0][2] Black's, [0][3] the puck row, [0][4] the puck column (the layout the
// saved game writes); the other header and column-0 cells are spare (0).
struct Position {
  std::array<std::array<std::int16_t, kGridSize>, kGridSize> cell{};

  int piece_count(Side side) const { return cell[0][side_number(side)]; }
  void set_piece_count(Side side, int count) {
    cell[0][side_number(side)] = static_cast<std::int16_t>(count);
  }
  Square puck_square() const { return {cell[0][3], cell[0][4]}; }
  void set_puck_square(Square square) {
    cell[0][3] = static_cast<std::int16_t>(square.row);
    cell[0][4] = static_cast<std::int16_t>(square.col);
  }
  bool operator==(const Position&) const = default;
};

// tag (1 when generated), from row/col, to row/col, puck row/col (0, 0 unless a shot).
struct Move {
  std::int16_t tag = 0;
  std::int16_t from_row = 0, from_col = 0;
  std::int16_t to_row = 0, to_col = 0;
  std::int16_t puck_row = 0, puck_col = 0;

  // A move with tag 1, as the generator lists it; the puck square is (0, 0) unless a shot.
  static constexpr Move between(Square from, Square to, Square puck = {}) {
    return Move{1,
                static_cast<std::int16_t>(from.row),
                static_cast<std::int16_t>(from.col),
                static_cast<std::int16_t>(to.row),
                static_cast<std::int16_t>(to.col),
                static_cast<std::int16_t>(puck.row),
                static_cast<std::int16_t>(puck.col)};
  }
  constexpr Square from() const { return {from_row, from_col}; }
  constexpr Square to() const { return {to_row, to_col}; }
  constexpr Square puck() const { return {puck_row, puck_col}; }
  bool operator==(const Move&) const = default;
};

// Moves in slots 1..count (slot 0 unused apart from the count, as the original list kept it).
struct MoveList {
  int count = 0;
  std::array<Move, kMaxMoves + 1> move{};
};

// The move about to be played: written by the search or by move entry, played by commit_move.
struct ChosenMove {
  // Held from the search's adoption of a move on, or from move entry's first square on, before
  // the rest is read and checked; none again when the move is refused.
  std::optional<Move> move;
  std::int16_t value = 0;  // the search's root score when the move was adopted
  bool operator==(const ChosenMove&) const = default;
};

// The ring of the last ten played positions (slots 1..10; index 0 = nothing recorded yet).
struct PositionHistory {
  int index = 0;
  std::array<Position, 11> slot{};
};

}  // namespace gp
