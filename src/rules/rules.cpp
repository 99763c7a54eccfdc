/*
 * Keeps the ply stack in step: at each ply the board, its header counts and puck square, and both
 * piece lists must tell the same story. load_position fills ply 0, copy_position prepares a ply
 * from the one below, make_move changes that ply in place, and unmake_move restores it from the
 * ply below, which must therefore stay untouched meanwhile. Rebuilt lists are shuffled with the
 * shared random generator, so the order of calls decides the draws that follow. The free functions
 * check, count, copy and mirror a single position without the stack.
 */
#include "rules/rules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace gp {

namespace {

int magnitude(int v) { return v < 0 ? -v : v; }

// Codes a square of a well-formed position may hold.
bool is_known_code(int code) {
  return code == kEmpty || code == kPuck || code == kBlocked || is_piece_code(code);
}

// Codes that the piece lists and the header counts skip.
bool is_counted_piece(int code) {
  // Everything else counts, even a code that is_known_code refuses, so a damaged board still gets
  // a count.
  return code != kEmpty && code != kBlocked && magnitude(code) != kPuck;
}

// Any code that is not negative gives Black, zero included, so callers first make sure that the
// code is a piece.
Side owner_of(int code) { return code < 0 ? Side::White : Side::Black; }

// Tests the index range of the cell array, row and column 0 included, not the size of the board in
// play.
bool within_grid(int row, int col) {
  return row >= 0 && row < kGridSize && col >= 0 && col < kGridSize;
}

}  // namespace

void copy_board_area(Position& to, const Position& from, int rows, int cols) {
  // Both bounds are inclusive because index 0 carries the header: a 7 by 5 board copies 8 * 6 = 48
  // cells.
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) to.cell[r][c] = from.cell[r][c];
}

// The header is compared too, so equal pieces with different header counts make two positions
// differ.
bool same_board_area(const Position& a, const Position& b, int rows, int cols) {
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c)
      if (a.cell[r][c] != b.cell[r][c]) return false;
  return true;
}

bool is_well_formed_position(const Position& position, int board_rows, int board_cols) {
  // The sizes bound the loops below, so they are refused before any cell is read.
  if (board_rows < 1 || board_rows > 8 || board_cols < 1 || board_cols > 8) return false;
  int pucks = 0;
  Square puck{};
  BySide<int> pieces{};
  for (int r = 1; r <= board_rows; ++r) {
    for (int c = 1; c <= board_cols; ++c) {
      const int code = position.cell[r][c];
      if (!is_known_code(code)) return false;
      if (code == kPuck) {
        ++pucks;
        puck = Square{r, c};
      } else if (is_piece_code(code)) {
        ++pieces[owner_of(code)];
      }
    }
  }
  // The puck count is tested first: with no puck on the board, puck still holds its initial value
  // and means nothing.
  return pucks == 1 && position.puck_square() == puck && pieces[Side::White] <= kMaxPieces &&
         pieces[Side::Black] <= kMaxPieces &&
         position.piece_count(Side::White) == pieces[Side::White] &&
         position.piece_count(Side::Black) == pieces[Side::Black];
}

void count_pieces_in(Position& position, int board_rows, int board_cols) {
  BySide<int> pieces{};
  for (int r = 1; r <= board_rows; ++r)
    for (int c = 1; c <= board_cols; ++c)
      if (is_counted_piece(position.cell[r][c])) ++pieces[owner_of(position.cell[r][c])];
  for (Side side : kBothSides) position.set_piece_count(side, pieces[side]);
}

Position mirrored_position(const Position& position, int board_rows, int board_cols) {
  Position mirror = position;
  for (int r = 1; r <= board_rows; ++r) {
    for (int c = 1; c <= board_cols; ++c) {
      // With 7 rows, row 2 takes its cells from row 6 (7 + 1 - 2), and row 4 from itself. Columns
      // stay as they are.
      const std::int16_t code = position.cell[board_rows + 1 - r][c];
      // Only pieces change sign; the puck and blocked squares belong to no side.
      mirror.cell[r][c] = is_piece_code(code) ? static_cast<std::int16_t>(-code) : code;
    }
  }
  // Both counts are read from the source position, since the first write would already have spoilt
  // the second read in the mirror.
  mirror.set_piece_count(Side::White, position.piece_count(Side::Black));
  mirror.set_piece_count(Side::Black, position.piece_count(Side::White));
  const Square puck = position.puck_square();
  mirror.set_puck_square({board_rows + 1 - puck.row, puck.col});
  return mirror;
}

Rules::Rules(GameSetup& setup, Random& random)
    : setup_(setup), random_(random), generator_(setup, random) {}

PositionRules Rules::board_rules(int ply) const { return PositionRules(setup_, plies_.board(ply)); }

// ---- Loading and copying plies ----

void Rules::fill_ply_sides(Side first_side) {
  // Plies 0 and 1 share a side because ply 0 is the position itself and the first move is made on
  // its copy at ply 1. For White to move the sides run White, White, Black, White, Black.
  plies_.side(0) = first_side;
  for (int p = 1; p < kPlyCount; ++p)
    plies_.side(p) = (p % 2 == 1) ? first_side : opponent(first_side);
}

void Rules::load_position(const Position& board, Side side_to_move) {
  copy_board_area(plies_.board(0), board, setup_.board_rows, setup_.board_cols);
  rebuild_piece_lists(0);
  fill_ply_sides(side_to_move);
}

// Needs p of at least 1. The lists are rebuilt rather than copied, so the ply gets a new piece
// order and random numbers are drawn.
void Rules::copy_position(int p) {
  copy_board_area(plies_.board(p), plies_.board(p - 1), setup_.board_rows, setup_.board_cols);
  rebuild_piece_lists(p);
}

void Rules::count_pieces(Position& position) const {
  count_pieces_in(position, setup_.board_rows, setup_.board_cols);
}

void Rules::shuffle_piece_list(PieceList& list) {
  // Two different entries are needed: with fewer, the redraw below could never end.
  if (list.count <= 1) return;
  const int swaps = std::min(list.count, 6);
  for (int i = 0; i < swaps; ++i) {
    int a = 0, b = 0;
    // Both numbers are drawn again until they differ, so how many draws a shuffle uses can vary.
    do {
      a = random_.random_int(list.count);
      b = random_.random_int(list.count);
    } while (a == b);
    std::swap(list.entry[a], list.entry[b]);
  }
}

void Rules::rebuild_piece_lists(int p) {
  Position& board = plies_.board(p);
  auto& lists = plies_.piece_lists(p);
  lists[Side::White].count = 0;
  lists[Side::Black].count = 0;
  board.set_piece_count(Side::White, 0);
  board.set_piece_count(Side::Black, 0);
  for (int r = 1; r <= setup_.board_rows; ++r) {
    for (int c = 1; c <= setup_.board_cols; ++c) {
      const int code = board.cell[r][c];
      if (!is_counted_piece(code)) continue;
      const Side side = owner_of(code);
      // Counted even when the list is full, so a position with too many pieces shows up as a count
      // that differs from the list's.
      board.set_piece_count(side, board.piece_count(side) + 1);
      PieceList& list = lists[side];
      // A damaged position may hold more pieces than a line-up has; the list never overflows
      // (the self-check and the file reader reject such positions).
      if (list.count < kMaxPieces) list.entry[++list.count] = Square{r, c};
    }
  }
  // White is shuffled before Black; swapping the two would change the piece orders that a given
  // seed leads to.
  shuffle_piece_list(lists[Side::White]);
  shuffle_piece_list(lists[Side::Black]);
}

void Rules::restore_piece_lists(int p) {
  for (Side side : kBothSides) {
    const PieceList& from = plies_.pieces(p - 1, side);
    PieceList& to = plies_.pieces(p, side);
    to.count = from.count;
    // Entries are counted from 1, so entry 0 is passed over. Those beyond count keep old values
    // and must not be read.
    std::copy(from.entry.begin() + 1, from.entry.begin() + 1 + from.count, to.entry.begin() + 1);
  }
}

// ---- Move generation ----

// The bitboard generator gives exactly the plain generator's list, in the same order, from the
// same random draws; the plain one stays as the reference it is tested against.
int Rules::generate_moves(int ply) { return generator_.generate(plies_, ply, plies_.side(ply)); }

int Rules::generate_moves_as(int ply, Side side) { return generator_.generate(plies_, ply, side); }

// ---- Making and taking back moves ----

void Rules::make_move(int ply, Side side, const Move& move) {
  const int fr = move.from_row, fc = move.from_col, tr = move.to_row, tc = move.to_col;
  const int pr = move.puck_row, pc = move.puck_col;
  Position& board = plies_.board(ply);
  // The piece is copied before its old square is emptied, and the puck is written last. For
  // 2,2->3,3 with the puck to 4,3, the piece lands on 3,3, 2,2 becomes empty and 4,3 gets the
  // puck.
  board.cell[tr][tc] = board.cell[fr][fc];  // a shot overwrites the puck here
  board.cell[fr][fc] = kEmpty;
  // A puck target off the board means no shot: the puck's cell and the header's puck square stay
  // as they were.
  if (on_board(setup_, pr, pc)) {
    board.cell[pr][pc] = kPuck;
    board.set_puck_square({pr, pc});
  }
  PieceList& list = plies_.pieces(ply, side);
  // Only the mover's entry changes and its place in the list is kept. No piece leaves the board,
  // so the counts stay too.
  for (int k = 1; k <= list.count; ++k) {
    if (list.entry[k] == Square{fr, fc}) {
      list.entry[k] = Square{tr, tc};
      break;
    }
  }
  debug_check(ply, "make_move");
}

// Restores only the squares a move can touch, so ply - 1 must still hold the position this ply was
// copied from. After a shot, the puck's old square is the move's target and comes back with it.
void Rules::unmake_move(int ply, const Move& move) {
  Position& board = plies_.board(ply);
  const Position& parent = plies_.board(ply - 1);
  for (Side side : kBothSides) board.set_piece_count(side, parent.piece_count(side));
  board.set_puck_square(parent.puck_square());
  for (const Square s : {move.from(), move.to()})
    board.cell[s.row][s.col] = parent.cell[s.row][s.col];
  // A move without a shot may carry a puck target outside the array, which must not be used as an
  // index.
  if (within_grid(move.puck_row, move.puck_col))
    board.cell[move.puck_row][move.puck_col] = parent.cell[move.puck_row][move.puck_col];
  // The lists return in the parent's order, which may differ from the shuffled order this ply had
  // before the move.
  restore_piece_lists(ply);
  debug_check(ply, "unmake_move");
}

// ---- Goal rows and kick-off ----

void Rules::set_goal_rows() {
  // Each side's goal row is the far end from its own goalie: White starts at row 1 and aims for
  // the last row. It depends on board_rows, so it must be set again when that changes.
  setup_.goal_row[Side::White] = setup_.board_rows;
  setup_.goal_row[Side::Black] = 1;
}

void Rules::setup_kickoff(Position& board) {
  board = Position{};
  const int rows = setup_.board_rows;
  // Integer division gives the middle of an odd size and the higher of the two middle lines of an
  // even one: 7 gives 4, 8 gives 5.
  setup_.start_row = rows / 2 + 1;
  setup_.start_col = setup_.board_cols / 2 + 1;
  const int c = setup_.start_col;
  board.set_puck_square({setup_.start_row, c});
  board.cell[setup_.start_row][c] = kPuck;

  // Each side: goalie on its home row, defenders one row out, attackers two rows out; the
  // centre column is filled when the side has three of that kind.
  auto place_side = [&](Side side, int home_row, int forward) {
    // White's codes are negative, the same convention that owner_of reads.
    const int s = side == Side::White ? -1 : 1;
    board.cell[home_row][c] = static_cast<std::int16_t>(s * kGoalie);
    auto place_row = [&](int row, int code, int count) {
      board.cell[row][c - 1] = static_cast<std::int16_t>(s * code);
      board.cell[row][c + 1] = static_cast<std::int16_t>(s * code);
      if (count == 3) board.cell[row][c] = static_cast<std::int16_t>(s * code);
    };
    // With 7 rows, White's defenders stand on row 2 and its attackers on row 3, Black's on rows 6
    // and 5, with the puck on row 4 between them.
    place_row(home_row + forward, kDefender, setup_.defender_count[side]);
    place_row(home_row + 2 * forward, kAttacker, setup_.attacker_count[side]);
  };
  place_side(Side::White, 1, +1);
  place_side(Side::Black, rows, -1);
  // Counted from the finished board, so the header matches whatever line-up was placed. Piece
  // lists are not built here; load_position does that.
  count_pieces(board);
}

// ---- Self-check ----

bool Rules::check_position_consistency(int ply) const {
  const Position& board = plies_.board(ply);
  if (!is_well_formed_position(board, setup_.board_rows, setup_.board_cols)) return false;
  for (Side side : kBothSides) {
    const PieceList& list = plies_.pieces(ply, side);
    // Equal counts, together with owned and distinct squares below, prove the list complete: four
    // different squares of a side with four pieces leave none out.
    if (list.count != board.piece_count(side)) return false;
    for (int k = 1; k <= list.count; ++k) {
      const Square sq = list.entry[k];
      // The board test comes first, so a bad entry is never used as an index.
      if (!on_board(setup_, sq.row, sq.col) || !owns(side, board.cell[sq.row][sq.col]))
        return false;
      for (int j = 1; j < k; ++j)
        if (list.entry[j] == sq) return false;
    }
  }
  return true;
}

// With NDEBUG defined the body is empty and both parameters go unused, hence the attributes.
// Otherwise a mismatch stops the program at the move that caused it.
void Rules::debug_check([[maybe_unused]] int ply, [[maybe_unused]] const char* where) const {
#ifndef NDEBUG
  if (!check_position_consistency(ply)) {
    std::fprintf(stderr, "gridpuck: inconsistent position at ply %d after %s\n", ply, where);
    std::abort();
  }
#endif
}

}  // namespace gp
