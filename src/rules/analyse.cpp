/*
 * Walks the tree of legal moves to count or list them, and turns boards into text and back. The
 * walk runs on the ply stack inside Rules: a ply is prepared with copy_position, its moves are
 * generated there, and each move is made, followed one ply deeper and taken back before the next.
 * It starts from the position the caller has loaded at ply 0. The text functions work on a
 * Position and a GameSetup alone.
 */
#include "rules/analyse.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace gp {

namespace {

// ---- Perft ----

// Ply has been prepared; counts the sequences of `depth` moves from it. The last ply needs
// only the generator's count.
std::uint64_t perft_at(Rules& rules, int ply, int depth) {
  const int count = rules.generate_moves(ply);
  if (depth <= 1) return static_cast<std::uint64_t>(count);
  const Side side = rules.plies().side(ply);
  std::uint64_t total = 0;
  for (int i = 1; i <= count; ++i) {
    const Move move = rules.plies().moves(ply).move[i];
    rules.make_move(ply, side, move);
    // The next ply is prepared only after the move is made, because its moves must come from the
    // position that the move leads to.
    rules.copy_position(ply + 1);
    total += perft_at(rules, ply + 1, depth - 1);
    rules.unmake_move(ply, move);
  }
  return total;
}

// The deepest ply used equals depth, so depth has to stay below kPlyCount. For a refused depth
// perft returns 0 and perft_divide an empty list.
bool depth_fits_the_stack(int depth) { return depth >= 1 && depth < kPlyCount; }

auto move_key(const Move& m) {
  return std::tuple(m.from_row, m.from_col, m.to_row, m.to_col, m.puck_row, m.puck_col);
}

// The moves of the list in (fr, fc, tr, tc, pr, pc) order.
std::vector<Move> sorted_moves(const MoveList& list) {
  // Moves stand at 1..count, so entry 0 is skipped.
  std::vector<Move> moves(list.move.begin() + 1, list.move.begin() + 1 + list.count);
  std::sort(moves.begin(), moves.end(),
            [](const Move& a, const Move& b) { return move_key(a) < move_key(b); });
  return moves;
}

// ---- Board text ----

char square_char(int code) {
  switch (code) {
    case kEmpty:
      return '.';
    case kPuck:
      return '*';
    case kBlocked:
      return '#';
    case -kAttacker:
      return 'A';
    case -kDefender:
      return 'D';
    case -kGoalie:
      return 'G';
    case kAttacker:
      return 'a';
    case kDefender:
      return 'd';
    case kGoalie:
      return 'g';
    default:
      // square_code does not accept '?', so a board with an unknown code can be shown but not read
      // back.
      return '?';
  }
}

std::optional<std::int16_t> square_code(char ch) {
  switch (ch) {
    case '.':
      return kEmpty;
    case '*':
      return kPuck;
    case '#':
      return kBlocked;
    case 'A':
      return -kAttacker;
    case 'D':
      return -kDefender;
    case 'G':
      return -kGoalie;
    case 'a':
      return kAttacker;
    case 'd':
      return kDefender;
    case 'g':
      return kGoalie;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::vector<Move> sorted_legal_moves(Rules& rules) {
  rules.copy_position(1);
  rules.generate_moves(1);
  return sorted_moves(rules.plies().moves(1));
}

std::uint64_t perft(Rules& rules, int depth) {
  if (!depth_fits_the_stack(depth)) return 0;
  rules.copy_position(1);
  return perft_at(rules, 1, depth);
}

std::vector<DivideEntry> perft_divide(Rules& rules, int depth) {
  std::vector<DivideEntry> entries;
  if (!depth_fits_the_stack(depth)) return entries;
  const std::vector<Move> first_moves = sorted_legal_moves(rules);
  const Side side = rules.plies().side(1);
  for (const Move& move : first_moves) {
    // At depth 1 each first move is itself one whole sequence, so no move needs to be made.
    std::uint64_t n = 1;
    if (depth > 1) {
      rules.make_move(1, side, move);
      rules.copy_position(2);
      n = perft_at(rules, 2, depth - 1);
      rules.unmake_move(1, move);
    }
    entries.push_back({move, n});
  }
  return entries;
}

std::string board_text(const GameSetup& setup, const Position& position) {
  std::string text;
  for (int r = 1; r <= setup.board_rows; ++r) {
    if (r > 1) text += '/';
    for (int c = 1; c <= setup.board_cols; ++c) text += square_char(position.cell[r][c]);
  }
  return text;
}

bool parse_board_text(const std::string& text, GameSetup& setup, Position& game_board) {
  // Starting with one row keeps rows.front() valid for an empty text, which then fails on its
  // width of 0. A '/' after the eighth row adds a ninth, empty one, and the text is refused.
  std::vector<std::string> rows(1);
  for (char ch : text) {
    if (ch == '/')
      rows.emplace_back();
    else
      rows.back() += ch;
  }
  const int cols = static_cast<int>(rows.front().size());
  if (rows.size() != 8 || cols < 5 || cols > 8) return false;
  // The text is read into a local board, and the caller's objects are written only after the last
  // check, so that a failure halfway leaves them as they were.
  Position board{};
  for (int r = 1; r <= 8; ++r) {
    const std::string& row = rows[r - 1];
    if (static_cast<int>(row.size()) != cols) return false;
    for (int c = 1; c <= cols; ++c) {
      const auto code = square_code(row[c - 1]);
      if (!code) return false;
      board.cell[r][c] = *code;
      // If the text has several pucks, the last one read sets this square.
      if (*code == kPuck) board.set_puck_square({r, c});
    }
  }
  count_pieces_in(board, 8, cols);
  if (!is_well_formed_position(board, 8, cols)) return false;
  setup.board_rows = 8;
  setup.board_cols = cols;
  setup.start_row = 8 / 2 + 1;
  // Integer division: 5 columns give start column 3, and 8 columns give 5. The start row is 5.
  setup.start_col = cols / 2 + 1;
  game_board = board;
  return true;
}

}  // namespace gp
