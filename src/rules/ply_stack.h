// The scratch state that move entry and the search work on: for every ply a board, the side to
// move, both sides' piece lists and the moves found there. Rules loads it from the game
// position and plays moves on it; tests set a ply up or damage it on purpose through the same
// accessors.
#pragma once

#include <array>

#include "rules/board_types.h"
#include "rules/position.h"

namespace gp {

// One side's pieces at one ply: entries 1..count name the squares of its pieces.
struct PieceList {
  int count = 0;
  std::array<Square, kMaxPieces + 1> entry{};
};

// Both sides' piece lists of one ply.
using PieceLists = BySide<PieceList>;

class PlyStack {
 public:
  Position& board(int ply) { return board_[ply]; }
  const Position& board(int ply) const { return board_[ply]; }
  Side& side(int ply) { return side_[ply]; }
  Side side(int ply) const { return side_[ply]; }
  // One side's pieces at ply.
  PieceList& pieces(int ply, Side side) { return pieces_[ply][side]; }
  const PieceList& pieces(int ply, Side side) const { return pieces_[ply][side]; }
  PieceLists& piece_lists(int ply) { return pieces_[ply]; }
  const PieceLists& piece_lists(int ply) const { return pieces_[ply]; }
  // The moves the generator found at ply.
  MoveList& moves(int ply) { return moves_[ply]; }
  const MoveList& moves(int ply) const { return moves_[ply]; }

 private:
  std::array<Position, kPlyCount> board_{};
  std::array<Side, kPlyCount> side_{};
  std::array<PieceLists, kPlyCount> pieces_{};
  std::array<MoveList, kPlyCount> moves_{};
};

}  // namespace gp
