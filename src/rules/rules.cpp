#include "rules/rules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "rules/bitboard_moves.h"

namespace gp {

namespace {

int sign(int v) { return (v > 0) - (v < 0); }
int magnitude(int v) { return v < 0 ? -v : v; }

// Codes a square of a well-formed position may hold.
bool is_known_code(int code) {
  return code == kEmpty || code == kPuck || code == kBlocked || Rules::is_piece_code(code);
}

// Codes that the piece lists and the header counts skip.
bool is_counted_piece(int code) {
  return code != kEmpty && code != kBlocked && magnitude(code) != kPuck;
}

Side owner_of(int code) { return code < 0 ? Side::White : Side::Black; }

bool within_grid(int row, int col) {
  return row >= 0 && row < kGridSize && col >= 0 && col < kGridSize;
}

}  // namespace

void copy_board_area(Position& to, const Position& from, int rows, int cols) {
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) to.cell[r][c] = from.cell[r][c];
}

bool same_board_area(const Position& a, const Position& b, int rows, int cols) {
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c)
      if (a.cell[r][c] != b.cell[r][c]) return false;
  return true;
}

bool is_well_formed_position(const Position& position, int board_rows, int board_cols) {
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
      } else if (Rules::is_piece_code(code)) {
        ++pieces[owner_of(code)];
      }
    }
  }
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
      const std::int16_t code = position.cell[board_rows + 1 - r][c];
      mirror.cell[r][c] = Rules::is_piece_code(code) ? static_cast<std::int16_t>(-code) : code;
    }
  }
  mirror.set_piece_count(Side::White, position.piece_count(Side::Black));
  mirror.set_piece_count(Side::Black, position.piece_count(Side::White));
  const Square puck = position.puck_square();
  mirror.set_puck_square({board_rows + 1 - puck.row, puck.col});
  return mirror;
}

Rules::Rules(GameSetup& setup, Random& random) : setup_(setup), random_(random) {}

// ---- Predicates ----

bool Rules::on_board(int row, int col) const {
  return row >= 1 && row <= setup_.board_rows && col >= 1 && col <= setup_.board_cols;
}

bool Rules::is_piece_code(int code) {
  const int m = magnitude(code);
  return m >= kAttacker && m <= kGoalie;
}

bool Rules::owns(Side side, int code) {
  if (!is_piece_code(code)) return false;
  return side == Side::White ? code < 0 : side == Side::Black && code > 0;
}

bool Rules::is_adjacent(int r1, int c1, int r2, int c2) {
  const int dr = magnitude(r2 - r1);
  const int dc = magnitude(c2 - c1);
  return dr <= 1 && dc <= 1 && dr + dc > 0;
}

void Rules::shuffle_order(PermutationBuffer& perm, int n) {
  n = std::clamp(n, 0, kPermutationSize - 1);
  for (int i = 1; i <= n; ++i) perm[i] = i;
  for (int i = 1; i <= n; ++i) {
    const int a = random_.random_int(n);
    const int b = random_.random_int(n);
    std::swap(perm[a], perm[b]);
  }
}

// ---- Loading and copying plies ----

void Rules::fill_ply_sides(Side first_side) {
  ply_side_[0] = first_side;
  for (int p = 1; p < kPlyCount; ++p)
    ply_side_[p] = (p % 2 == 1) ? first_side : opponent(first_side);
}

void Rules::load_position(const Position& board, Side side_to_move) {
  copy_board_area(ply_board_[0], board, setup_.board_rows, setup_.board_cols);
  rebuild_piece_lists(0);
  fill_ply_sides(side_to_move);
}

void Rules::copy_position(int p) {
  copy_board_area(ply_board_[p], ply_board_[p - 1], setup_.board_rows, setup_.board_cols);
  rebuild_piece_lists(p);
}

void Rules::count_pieces(Position& position) const {
  count_pieces_in(position, setup_.board_rows, setup_.board_cols);
}

void Rules::shuffle_piece_list(PieceList& list) {
  if (list.count <= 1) return;
  const int swaps = std::min(list.count, 6);
  for (int i = 0; i < swaps; ++i) {
    int a = 0, b = 0;
    do {
      a = random_.random_int(list.count);
      b = random_.random_int(list.count);
    } while (a == b);
    std::swap(list.entry[a], list.entry[b]);
  }
}

void Rules::rebuild_piece_lists(int p) {
  Position& board = ply_board_[p];
  auto& lists = piece_list_[p];
  lists[Side::White].count = 0;
  lists[Side::Black].count = 0;
  board.set_piece_count(Side::White, 0);
  board.set_piece_count(Side::Black, 0);
  for (int r = 1; r <= setup_.board_rows; ++r) {
    for (int c = 1; c <= setup_.board_cols; ++c) {
      const int code = board.cell[r][c];
      if (!is_counted_piece(code)) continue;
      const Side side = owner_of(code);
      board.set_piece_count(side, board.piece_count(side) + 1);
      PieceList& list = lists[side];
      // A damaged position may hold more pieces than a line-up has; the list never overflows
      // (the self-check and the file reader reject such positions).
      if (list.count < kMaxPieces) list.entry[++list.count] = Square{r, c};
    }
  }
  shuffle_piece_list(lists[Side::White]);
  shuffle_piece_list(lists[Side::Black]);
}

void Rules::restore_piece_lists(int p) {
  for (Side side : kBothSides) {
    const PieceList& from = piece_list_[p - 1][side];
    PieceList& to = piece_list_[p][side];
    to.count = from.count;
    std::copy(from.entry.begin() + 1, from.entry.begin() + 1 + from.count, to.entry.begin() + 1);
  }
}

// ---- Paths, legality, shots ----

// The squares after (r1, c1) up to (r2, c2), one step at a time, must be on the board and
// empty; the vacated square (a piece that is moving away) counts as empty.
bool Rules::path_clear(const Position& board, int r1, int c1, int r2, int c2, int vacated_row,
                       int vacated_col) const {
  const int step_r = sign(r2 - r1);
  const int step_c = sign(c2 - c1);
  int r = r1, c = c1;
  do {
    r += step_r;
    c += step_c;
    if (!on_board(r, c)) return false;
    const bool vacated = r == vacated_row && c == vacated_col;
    if (board.cell[r][c] != kEmpty && !vacated) return false;
  } while (r != r2 || c != c2);
  return true;
}

bool Rules::diagonal_path_clear(int ply, int r1, int c1, int r2, int c2) const {
  const int dr = r2 - r1, dc = c2 - c1;
  if (dr == 0 || dc == 0 || magnitude(dr) != magnitude(dc)) return false;
  return path_clear(ply_board_[ply], r1, c1, r2, c2, 0, 0);
}

bool Rules::straight_path_clear(int ply, int r1, int c1, int r2, int c2) const {
  const int dr = r2 - r1, dc = c2 - c1;
  if ((dr == 0) == (dc == 0)) return false;
  return path_clear(ply_board_[ply], r1, c1, r2, c2, 0, 0);
}

bool Rules::line_path_clear(int ply, int r1, int c1, int r2, int c2) const {
  return diagonal_path_clear(ply, r1, c1, r2, c2) || straight_path_clear(ply, r1, c1, r2, c2);
}

bool Rules::is_legal_move(int ply, Side side, const Move& move) const {
  const int fr = move.from_row, fc = move.from_col, tr = move.to_row, tc = move.to_col;
  const int pr = move.puck_row, pc = move.puck_col;
  if (!on_board(fr, fc) || !on_board(tr, tc)) return false;
  const Position& board = ply_board_[ply];
  const int piece = board.cell[fr][fc];
  if (!owns(side, piece)) return false;
  const int target = board.cell[tr][tc];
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
  if (!(straight || diagonal) || !path_clear(board, fr, fc, tr, tc, tr, tc)) return false;
  if (!onto_puck) return true;
  return kind == kDefender ? defender_shot_ok(ply, side, move) : attacker_shot_ok(ply, side, move);
}

// White plays towards higher rows, so a lower destination row is backward for White and a
// higher one for Black; the same row is sideways.
bool Rules::shot_goes_backward(Side side, int tr, int pr) const {
  return side == Side::White ? pr < tr : pr > tr;
}

bool Rules::attacker_shot_ok(int ply, Side side, const Move& m) const {
  if (!setup_.backward_shots_ok && shot_goes_backward(side, m.to_row, m.puck_row)) return false;
  const int dr = m.puck_row - m.to_row, dc = m.puck_col - m.to_col;
  if ((dr == 0) == (dc == 0)) return false;
  // The shooter has left its square, so the puck may travel back across it.
  return path_clear(ply_board_[ply], m.to_row, m.to_col, m.puck_row, m.puck_col, m.from_row,
                    m.from_col);
}

bool Rules::defender_shot_ok(int ply, Side side, const Move& m) const {
  if (shot_goes_backward(side, m.to_row, m.puck_row)) return false;
  const int dr = m.puck_row - m.to_row, dc = m.puck_col - m.to_col;
  if (dr == 0 || dc == 0 || magnitude(dr) != magnitude(dc)) return false;
  return path_clear(ply_board_[ply], m.to_row, m.to_col, m.puck_row, m.puck_col, m.from_row,
                    m.from_col);
}

// ---- Move generation ----

void Rules::add_move(MoveList& list, const Move& move) {
  // Beyond kMaxMoves every further move overwrites the last slot.
  list.count = std::min(list.count + 1, kMaxMoves);
  list.move[list.count] = move;
}

void Rules::add_shots(int ply, Side side, Square from, Square to) {
  shuffle_order(puck_row_order_, setup_.board_rows);
  shuffle_order(puck_col_order_, setup_.board_cols);
  for (int i = 1; i <= setup_.board_rows; ++i) {
    const int ur = puck_row_order_[i];
    for (int j = 1; j <= setup_.board_cols; ++j) {
      const Move shot = Move::between(from, to, {ur, puck_col_order_[j]});
      if (is_legal_move(ply, side, shot)) add_move(move_list_[ply], shot);
    }
  }
}

// The bitboard generator gives exactly the plain generator's list, in the same order, from the
// same random draws; the plain one stays as the reference it is tested against.
int Rules::generate_moves(int ply) { return generate_moves_bitboard(*this, ply); }

template <typename Generate>
int Rules::generate_for_side(int ply, Side side, Generate generate) {
  const Side side_to_move = ply_side_[ply];
  ply_side_[ply] = side;
  const int count = generate(ply);
  ply_side_[ply] = side_to_move;
  return count;
}

int Rules::generate_moves_as(int ply, Side side) {
  return generate_for_side(ply, side, [this](int p) { return generate_moves(p); });
}

int Rules::generate_moves_plain_as(int ply, Side side) {
  return generate_for_side(ply, side, [this](int p) { return generate_moves_plain(p); });
}

int Rules::generate_moves_plain(int ply) {
  const Side side = ply_side_[ply];
  const Square puck = ply_board_[ply].puck_square();
  MoveList& list = move_list_[ply];
  list.count = 0;

  const PieceList& pieces = piece_list_[ply][side];
  shuffle_order(piece_order_, pieces.count);
  for (int i = 1; i <= pieces.count; ++i) {
    const Square from = pieces.entry[piece_order_[i]];
    shuffle_order(row_order_, setup_.board_rows);
    shuffle_order(col_order_, setup_.board_cols);
    for (int a = 1; a <= setup_.board_rows; ++a) {
      for (int b = 1; b <= setup_.board_cols; ++b) {
        const Square to{row_order_[a], col_order_[b]};
        if (to == puck && is_adjacent(from.row, from.col, to.row, to.col))
          add_shots(ply, side, from, to);
        const Move step = Move::between(from, to);
        if (is_legal_move(ply, side, step)) add_move(list, step);
      }
    }
  }
  return list.count;
}

// ---- Making and taking back moves ----

void Rules::make_move(int ply, Side side, const Move& move) {
  const int fr = move.from_row, fc = move.from_col, tr = move.to_row, tc = move.to_col;
  const int pr = move.puck_row, pc = move.puck_col;
  Position& board = ply_board_[ply];
  board.cell[tr][tc] = board.cell[fr][fc];  // a shot overwrites the puck here
  board.cell[fr][fc] = kEmpty;
  if (on_board(pr, pc)) {
    board.cell[pr][pc] = kPuck;
    board.set_puck_square({pr, pc});
  }
  PieceList& list = piece_list_[ply][side];
  for (int k = 1; k <= list.count; ++k) {
    if (list.entry[k] == Square{fr, fc}) {
      list.entry[k] = Square{tr, tc};
      break;
    }
  }
  debug_check(ply, "make_move");
}

void Rules::unmake_move(int ply, const Move& move) {
  Position& board = ply_board_[ply];
  const Position& parent = ply_board_[ply - 1];
  for (Side side : kBothSides) board.set_piece_count(side, parent.piece_count(side));
  board.set_puck_square(parent.puck_square());
  for (const Square s : {move.from(), move.to()})
    board.cell[s.row][s.col] = parent.cell[s.row][s.col];
  if (within_grid(move.puck_row, move.puck_col))
    board.cell[move.puck_row][move.puck_col] = parent.cell[move.puck_row][move.puck_col];
  restore_piece_lists(ply);
  debug_check(ply, "unmake_move");
}

// ---- Board size, goal rows and kick-off ----

bool Rules::choose_board_size_unasked(bool both_sides_computer) {
  if (!both_sides_computer) {
    setup_.board_rows = 8;
    return false;
  }
  // No usable size yet in this run: pick one; 5 columns are left to human players.
  const bool size_unset = setup_.board_rows < 1 || setup_.board_rows > 8 || setup_.board_cols < 1 ||
                          setup_.board_cols > 8;
  if (size_unset) {
    setup_.board_rows = 8;
    setup_.board_cols = random_.random_int(3) + 5;
  }
  return true;
}

void Rules::set_goal_rows() {
  setup_.goal_row[Side::White] = setup_.board_rows;
  setup_.goal_row[Side::Black] = 1;
}

void Rules::setup_kickoff(Position& board) {
  board = Position{};
  const int rows = setup_.board_rows;
  setup_.start_row = rows / 2 + 1;
  setup_.start_col = setup_.board_cols / 2 + 1;
  const int c = setup_.start_col;
  board.set_puck_square({setup_.start_row, c});
  board.cell[setup_.start_row][c] = kPuck;

  // Each side: goalie on its home row, defenders one row out, attackers two rows out; the
  // centre column is filled when the side has three of that kind.
  auto place_side = [&](Side side, int home_row, int forward) {
    const int s = side == Side::White ? -1 : 1;
    board.cell[home_row][c] = static_cast<std::int16_t>(s * kGoalie);
    auto place_row = [&](int row, int code, int count) {
      board.cell[row][c - 1] = static_cast<std::int16_t>(s * code);
      board.cell[row][c + 1] = static_cast<std::int16_t>(s * code);
      if (count == 3) board.cell[row][c] = static_cast<std::int16_t>(s * code);
    };
    place_row(home_row + forward, kDefender, setup_.defender_count[side]);
    place_row(home_row + 2 * forward, kAttacker, setup_.attacker_count[side]);
  };
  place_side(Side::White, 1, +1);
  place_side(Side::Black, rows, -1);
  count_pieces(board);
}

// ---- Self-check ----

bool Rules::check_position_consistency(int ply) const {
  const Position& board = ply_board_[ply];
  if (!is_well_formed_position(board, setup_.board_rows, setup_.board_cols)) return false;
  for (Side side : kBothSides) {
    const PieceList& list = piece_list_[ply][side];
    if (list.count != board.piece_count(side)) return false;
    for (int k = 1; k <= list.count; ++k) {
      const Square sq = list.entry[k];
      if (!on_board(sq.row, sq.col) || !owns(side, board.cell[sq.row][sq.col])) return false;
      for (int j = 1; j < k; ++j)
        if (list.entry[j] == sq) return false;
    }
  }
  return true;
}

void Rules::debug_check([[maybe_unused]] int ply, [[maybe_unused]] const char* where) const {
#ifndef NDEBUG
  if (!check_position_consistency(ply)) {
    std::fprintf(stderr, "gridpuck: inconsistent position at ply %d after %s\n", ply, where);
    std::abort();
  }
#endif
}

}  // namespace gp
