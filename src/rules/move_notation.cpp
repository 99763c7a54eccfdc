/*
 * Writes moves as text in display rows and reads them back into board squares. The parser works
 * from front to back: each helper removes what it recognised from the view and leaves the view
 * alone when it fails, so whatever remains is the part still to be read. Only the form and the
 * board's limits are checked, not whether the move is legal.
 */
#include "rules/move_notation.h"

#include <charconv>

namespace gp {

namespace {

// Reads "row,col" at the front of text and removes it; nothing unless both are on the board.
std::optional<std::pair<int, int>> take_square(const BoardOrientation& board,
                                               std::string_view& text) {
  int row = 0;
  int col = 0;
  const char* end = text.data() + text.size();
  auto [after_row, row_error] = std::from_chars(text.data(), end, row);
  // The end is tested before the character is read, since a view need not have a terminator.
  if (row_error != std::errc{} || after_row == end || *after_row != ',') return std::nullopt;
  auto [after_col, col_error] = std::from_chars(after_row + 1, end, col);
  if (col_error != std::errc{}) return std::nullopt;
  // The range is tested on the row as typed; turning it over keeps it within 1 to board_rows.
  if (row < 1 || row > board.board_rows || col < 1 || col > board.board_cols) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(after_col - text.data()));
  return std::pair{display_row(board, row), col};
}

bool take(std::string_view& text, std::string_view word) {
  if (!text.starts_with(word)) return false;
  text.remove_prefix(word.size());
  return true;
}

}  // namespace

bool same_squares(const Move& a, const Move& b) {
  return a.from_row == b.from_row && a.from_col == b.from_col && a.to_row == b.to_row &&
         a.to_col == b.to_col && a.puck_row == b.puck_row && a.puck_col == b.puck_col;
}

int display_row(const BoardOrientation& board, int row) {
  // On 8 rows, 3 becomes 6 and 6 becomes 3, so one function serves both writing and parsing.
  return board.white_home_at_bottom ? board.board_rows - row + 1 : row;
}

std::string square_notation(const BoardOrientation& board, int row, int col) {
  return std::to_string(display_row(board, row)) + "," + std::to_string(col);
}

bool is_shot(const BoardOrientation& board, int puck_row, int puck_col) {
  return puck_row >= 1 && puck_row <= board.board_rows && puck_col >= 1 &&
         puck_col <= board.board_cols;
}

// On 8 rows with White at the bottom, a step from 6,2 to 5,2 with the puck sent to 4,2 gives
// "3,2->4,2 [5,2]".
std::string move_notation(const BoardOrientation& board, const Move& m) {
  std::string text = square_notation(board, m.from_row, m.from_col) + "->" +
                     square_notation(board, m.to_row, m.to_col);
  if (is_shot(board, m.puck_row, m.puck_col))
    text += " [" + square_notation(board, m.puck_row, m.puck_col) + "]";
  return text;
}

std::string typed_move(const BoardOrientation& board, const Move& m) {
  auto digits = [&](int row, int col) {
    return std::to_string(display_row(board, row)) + std::to_string(col);
  };
  std::string text = digits(m.from_row, m.from_col) + digits(m.to_row, m.to_col);
  if (is_shot(board, m.puck_row, m.puck_col)) text += digits(m.puck_row, m.puck_col);
  return text;
}

std::optional<Move> parse_move_notation(const BoardOrientation& board, std::string_view text) {
  const auto from = take_square(board, text);
  if (!from || !take(text, "->")) return std::nullopt;
  const auto to = take_square(board, text);
  if (!to) return std::nullopt;
  Move m;
  m.from_row = static_cast<std::int16_t>(from->first);
  m.from_col = static_cast<std::int16_t>(from->second);
  m.to_row = static_cast<std::int16_t>(to->first);
  m.to_col = static_cast<std::int16_t>(to->second);
  // Text that ends after the destination is a step, and the puck's square keeps its default.
  if (text.empty()) return m;
  if (!take(text, " [")) return std::nullopt;
  const auto puck = take_square(board, text);
  // Exactly the closing bracket must be left, so trailing characters refuse the whole text.
  if (!puck || text != "]") return std::nullopt;
  m.puck_row = static_cast<std::int16_t>(puck->first);
  m.puck_col = static_cast<std::int16_t>(puck->second);
  return m;
}

}  // namespace gp
