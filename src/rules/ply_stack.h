// The scratch state that move entry and the search work on: for every ply a board, the side to
// move, both sides' piece lists and the moves found there. Rules loads it from the game
// position and plays moves on it; tests set a ply up or damage it on purpose through the same
// accessors.
#pragma once

#include <array>

#include "rules/position.h"

namespace gp {

struct PieceSquare {
  int row = 0;
  int col = 0;
  bool operator==(const PieceSquare&) const = default;
};

// One side's pieces at one ply: entries 1..count name the squares of its pieces.
struct PieceList {
  int count = 0;
  std::array<PieceSquare, kMaxPieces + 1> entry{};
};

// Both sides' piece lists of one ply, indexed by side 1..2 (slot 0 unused).
using PieceLists = std::array<PieceList, 3>;

class PlyStack {
 public:
  Position& board(int ply) { return board_[ply]; }
  const Position& board(int ply) const { return board_[ply]; }
  int& side(int ply) { return side_[ply]; }
  int side(int ply) const { return side_[ply]; }
  // One side's pieces at ply (side 1..2).
  PieceList& pieces(int ply, int side) { return pieces_[ply][side]; }
  const PieceList& pieces(int ply, int side) const { return pieces_[ply][side]; }
  PieceLists& piece_lists(int ply) { return pieces_[ply]; }
  const PieceLists& piece_lists(int ply) const { return pieces_[ply]; }
  // The moves the generator found at ply.
  MoveList& moves(int ply) { return moves_[ply]; }
  const MoveList& moves(int ply) const { return moves_[ply]; }

 private:
  std::array<Position, kPlyCount> board_{};
  std::array<int, kPlyCount> side_{};
  std::array<PieceLists, kPlyCount> pieces_{};
  std::array<MoveList, kPlyCount> moves_{};
};

}  // namespace gp
