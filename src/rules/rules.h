// The rules of play on the ply stack that move entry and the search work on: loading it, the
// move generator, making and taking back moves, the goal rows and the kick-off. The legality
// test over one position is PositionRules' (rules/position_rules.h).
// Playing a move in the game, the game's status and its position history are the game's
// (rules/game.h).
//
// Conventions: every ply operation takes the ply as its first argument; squares are (row, col)
// counted from 1.
#pragma once

#include <array>

#include "rules/game_setup.h"
#include "rules/move_generator.h"
#include "rules/ply_stack.h"
#include "rules/position.h"
#include "rules/position_rules.h"
#include "rules/random.h"

namespace gp {

// Positions are copied and compared over rows 0..rows and columns 0..cols, header included;
// cells outside keep whatever they held.
void copy_board_area(Position& to, const Position& from, int rows, int cols);
bool same_board_area(const Position& a, const Position& b, int rows, int cols);

// A position is well formed when its playing area holds only known codes, exactly one puck that
// the header names, at most kMaxPieces pieces per side, and header counts that match the board.
// board_rows and board_cols must be 1..8.
bool is_well_formed_position(const Position& position, int board_rows, int board_cols);

// Sets the header counts [0][1] and [0][2] to the number of White and Black pieces in the
// playing area (codes 0, 1000 and the puck are skipped).
void count_pieces_in(Position& position, int board_rows, int board_cols);

// The same game seen from the other side: rows flipped (row r becomes board_rows + 1 - r),
// White's pieces turned into Black's and back, the header's counts swapped and its puck row
// flipped. Cells outside the playing area are copied as they are. With the side to move
// swapped too, both sides must get the same moves and the same scores, mirrored.
Position mirrored_position(const Position& position, int board_rows, int board_cols);

class Rules {
 public:
  Rules(GameSetup& setup, Random& random);

  GameSetup& setup() { return setup_; }
  const GameSetup& setup() const { return setup_; }
  Random& random() { return random_; }

  // The ply stack: scratch state, every use starts with load_position.
  PlyStack& plies() { return plies_; }
  const PlyStack& plies() const { return plies_; }

  // The legality test and the path tests on the board of ply.
  PositionRules board_rules(int ply) const;

  // The generator that generate_moves uses, for the plain reference generator and the
  // visiting orders.
  MoveGenerator& generator() { return generator_; }

  // ---- Loading and copying plies ----
  // board(0) = board, piece lists of ply 0 rebuilt, side(0) = side(1) = side_to_move and
  // alternating from there.
  void load_position(const Position& board, Side side_to_move);
  // board(p) = board(p - 1), then the piece lists of ply p rebuilt and shuffled.
  void copy_position(int p);
  // Header counts [0][1] and [0][2] recounted from the playing area.
  void count_pieces(Position& position) const;
  // Piece lists of ply p rebuilt from its board (row-major scan, then shuffled); also recounts
  // the header counts of ply p.
  void rebuild_piece_lists(int p);
  // Both sides' piece lists of ply p copied back from ply p - 1.
  void restore_piece_lists(int p);

  // ---- Move generation ----
  // Fills moves(ply) with the legal moves of side(ply) in a freshly shuffled order and returns
  // the count (at most kMaxMoves). The ply must have been prepared (copy_position or a parent's
  // move).
  int generate_moves(int ply);
  // The same for `side` instead of side(ply): the mobility of the side not to move, as a leaf's
  // evaluation needs it.
  int generate_moves_as(int ply, Side side);

  // ---- Making and taking back moves ----
  // Applies a move that is_legal_move accepted; performs no checks of its own.
  void make_move(int ply, Side side, const Move& move);
  // Takes back the move last made at this ply by restoring from ply - 1.
  void unmake_move(int ply, const Move& move);

  // ---- Goal rows and kick-off ----
  void set_goal_rows();
  // Fills the position with the kick-off of the current options; also sets start_row and
  // start_col.
  void setup_kickoff(Position& board);

  // ---- Self-check ----
  // Ply p is well formed and both piece lists name exactly that side's pieces. Run after every
  // make and unmake in builds without NDEBUG.
  bool check_position_consistency(int ply) const;

 private:
  void shuffle_piece_list(PieceList& list);
  void fill_ply_sides(Side first_side);
  void debug_check(int ply, const char* where) const;

  GameSetup& setup_;
  Random& random_;

  PlyStack plies_;
  MoveGenerator generator_;
};

}  // namespace gp
