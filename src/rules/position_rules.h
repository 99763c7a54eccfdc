// The rules of the board read off one position: which codes are pieces and whose, which squares
// are on the board, which paths are clear and which moves are legal. Nothing here keeps state or
// draws random numbers; the ply stack and the generator are Rules' (rules/rules.h).
//
// Squares are (row, col) counted from 1.
#pragma once

#include "rules/board_types.h"
#include "rules/game_setup.h"
#include "rules/position.h"

namespace gp {

// An attacker, defender or goalie of either side.
bool is_piece_code(int code);
bool owns(Side side, int code);
// One king step apart (not the same square).
bool is_adjacent(int r1, int c1, int r2, int c2);
bool on_board(const GameSetup& setup, int row, int col);

class PositionRules {
 public:
  PositionRules(const GameSetup& setup, const Position& board) : setup_(setup), board_(board) {}

  bool on_board(int row, int col) const { return gp::on_board(setup_, row, col); }

  // Each examines the squares strictly after (r1, c1) up to and including (r2, c2).
  bool diagonal_path_clear(int r1, int c1, int r2, int c2) const;
  bool straight_path_clear(int r1, int c1, int r2, int c2) const;
  bool line_path_clear(int r1, int c1, int r2, int c2) const;

  // The one legality test. The puck's destination matters only for a step onto the puck and is
  // (0, 0) otherwise.
  bool is_legal_move(Side side, const Move& move) const;
  // Called for a king step onto the puck with an on-board puck destination.
  bool attacker_shot_ok(Side side, const Move& move) const;
  bool defender_shot_ok(Side side, const Move& move) const;

 private:
  bool path_clear(int r1, int c1, int r2, int c2, int vacated_row, int vacated_col) const;

  const GameSetup& setup_;
  const Position& board_;
};

}  // namespace gp
