#include "rules/saved_game.h"

#include <optional>
#include <type_traits>

#include "rules/number_text.h"
#include "rules/rules.h"

namespace gp {

namespace {

// Reads values in file order; the first failure sticks, so a whole record can be read and
// checked once at the end.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : reader_(text) {}
  bool ok() const { return ok_; }
  void fail() { ok_ = false; }

  // Integer fields hold 16-bit values whatever type keeps them.
  template <typename Int>
    requires std::is_integral_v<Int> && (!std::is_same_v<Int, bool>)
  void read(Int& to) {
    const auto v = ok_ ? reader_.next_int16() : std::nullopt;
    if (v) to = *v; else ok_ = false;
  }
  void read(bool& to) {
    int v = 0;
    read(v);
    to = v != 0;
  }
  void read(double& to) {
    const auto v = ok_ ? reader_.next_double() : std::nullopt;
    if (v) to = *v; else ok_ = false;
  }

 private:
  NumberReader reader_;
  bool ok_ = true;
};

bool is_one_of_sides(int v) { return v == kWhite || v == kBlack; }
bool is_line_up_count(int v) { return v == 2 || v == 3; }

void read_fields(FieldReader& in, SharedState& g) {
  g.game_board = Position{};
  g.position_history = PositionHistory{};
  in.read(g.game_mode);
  in.read(g.backward_shots_ok);
  in.read(g.attacker_count[1]);
  in.read(g.attacker_count[2]);
  in.read(g.defender_count[1]);
  in.read(g.defender_count[2]);
  in.read(g.game_seconds);
  in.read(g.side_seconds[1]);
  in.read(g.side_seconds[2]);
  in.read(g.side_to_move);
  in.read(g.round_side);
  in.read(g.board_rows);
  in.read(g.board_cols);
  in.read(g.move_no);
  in.read(g.round_no);
  // The size decides how many history cells follow, so it is checked before they are read.
  if (!in.ok() || g.board_rows != 8 || g.board_cols < 5 || g.board_cols > 8) {
    in.fail();
    return;
  }
  for (auto& row : g.game_board.cell)
    for (auto& cell : row) in.read(cell);
  in.read(g.position_history.index);
  for (int k = 1; k <= 10; ++k)
    for (int r = 0; r <= g.board_rows; ++r)
      for (int c = 0; c <= g.board_cols; ++c) in.read(g.position_history.slot[k].cell[r][c]);
  in.read(g.side_status[1]);
  in.read(g.side_status[2]);
  in.read(g.draw_pending);
  in.read(g.draw_side);
  in.read(g.draw_round);
  in.read(g.draw_saved_count[1]);
  in.read(g.draw_saved_count[2]);
}

// Only what the rules cannot play from, or what would index outside a table, makes a file
// damaged. The header's piece counts are not trusted but recounted from the board first.
bool is_playable(SharedState& g) {
  count_pieces_in(g.game_board, g.board_rows, g.board_cols);
  return g.position_history.index >= 0 && g.position_history.index <= 10 &&
         is_well_formed_position(g.game_board, g.board_rows, g.board_cols);
}

void mend(SharedState& g) {
  if (g.game_seconds < 0) g.game_seconds = 0;
  for (double& s : g.side_seconds)
    if (s < 0) s = 0;
  if (!is_one_of_sides(g.side_to_move)) g.side_to_move = 1;
  if (!is_one_of_sides(g.round_side)) g.round_side = 1;
  if (g.move_no < 1) g.move_no = 1;
  if (g.round_no < 1) g.round_no = 1;
  // The mode only picks words, and the line-up counts only shape the kick-off of a later game,
  // which places two of a kind for anything but 3: a wrong value there cannot hurt the game
  // being resumed, so it is made plain instead of throwing the saved game away.
  if (g.game_mode != 1 && g.game_mode != 2) g.game_mode = 1;
  for (auto* counts : {&g.attacker_count, &g.defender_count})
    for (int side : {kWhite, kBlack})
      if (!is_line_up_count((*counts)[side])) (*counts)[side] = 2;
}

// The puck's start square, which the evaluation measures from, follows from the board size.
void derive_start_square(SharedState& g) {
  g.start_row = g.board_rows / 2 + 1;
  g.start_col = g.board_cols / 2 + 1;
}

}  // namespace

std::string write_saved_game(const SharedState& s) {
  std::string out;
  out += NumberLine()
             .zone(number_text(s.game_mode))
             .zone(flag_text(s.backward_shots_ok))
             .zone(number_text(s.attacker_count[1]))
             .zone(number_text(s.attacker_count[2]))
             .zone(number_text(s.defender_count[1]))
             .zone(number_text(s.defender_count[2]))
             .finish();
  out += NumberLine()
             .zone(number_text_double(s.game_seconds))
             .zone(number_text_double(s.side_seconds[1]))
             .zone(number_text_double(s.side_seconds[2]))
             .finish();
  out += NumberLine().zone(number_text(s.side_to_move)).zone(number_text(s.round_side)).finish();
  out += NumberLine()
             .zone(number_text(s.board_rows))
             .zone(number_text(s.board_cols))
             .zone(number_text(s.move_no))
             .zone(number_text(s.round_no))
             .finish();
  for (const auto& row : s.game_board.cell) {
    NumberLine line;
    for (auto cell : row) line.plain(number_text(cell));
    out += line.finish();
  }
  out += NumberLine().zone(number_text(s.position_history.index)).finish();
  for (int k = 1; k <= 10; ++k) {
    NumberLine line;
    for (int r = 0; r <= s.board_rows && r < kGridSize; ++r)
      for (int c = 0; c <= s.board_cols && c < kGridSize; ++c)
        line.plain(number_text(s.position_history.slot[k].cell[r][c]));
    out += line.finish();
  }
  out += NumberLine()
             .plain(number_text(s.side_status[1]))
             .plain(number_text(s.side_status[2]))
             .finish();
  out += NumberLine()
             .zone(flag_text(s.draw_pending))
             .zone(number_text(s.draw_side))
             .zone(number_text(s.draw_round))
             .zone(number_text(s.draw_saved_count[1]))
             .zone(number_text(s.draw_saved_count[2]))
             .finish();
  return out;
}

bool read_saved_game(std::string_view text, SharedState& state) {
  SharedState scratch = state;  // filled completely before anything of the game changes
  FieldReader in(text);
  read_fields(in, scratch);
  if (!in.ok() || !is_playable(scratch)) return false;
  mend(scratch);
  derive_start_square(scratch);
  scratch.resumed_game = true;
  state = scratch;
  return true;
}

}  // namespace gp
