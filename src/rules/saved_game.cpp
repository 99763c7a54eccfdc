#include "rules/saved_game.h"

#include <optional>
#include <type_traits>

#include "rules/number_text.h"
#include "rules/rules.h"

namespace gp {

namespace {

// The integer types of the fields other than bool, which is read as a flag.
template <typename T>
concept FieldInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// Reads values in file order; the first failure sticks, so a whole record can be read and
// checked once at the end.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : reader_(text) {}
  bool ok() const { return ok_; }
  void fail() { ok_ = false; }

  // Integer fields hold 16-bit values whatever type keeps them.
  template <FieldInteger Int>
  void read(Int& to) {
    const auto v = ok_ ? reader_.next_int16() : std::nullopt;
    if (v)
      to = *v;
    else
      ok_ = false;
  }
  void read(bool& to) {
    int v = 0;
    read(v);
    to = v != 0;
  }
  void read(GameMode& to) {
    int v = 0;
    read(v);
    to = static_cast<GameMode>(v);
  }
  // A number other than 1 or 2 stands for White.
  void read(Side& to) {
    int v = 0;
    read(v);
    to = is_side_number(v) ? side_from_number(v) : Side::White;
  }
  void read(double& to) {
    const auto v = ok_ ? reader_.next_double() : std::nullopt;
    if (v)
      to = *v;
    else
      ok_ = false;
  }

 private:
  NumberReader reader_;
  bool ok_ = true;
};

// The two records that the saved game carries, read together so that a damaged file changes
// neither.
struct SavedGame {
  GameSetup setup;
  GameRecord game;
};

bool is_line_up_count(int v) { return v == 2 || v == 3; }

void read_fields(FieldReader& in, SavedGame& g) {
  g.game.game_board = Position{};
  g.game.position_history = PositionHistory{};
  in.read(g.setup.game_mode);
  in.read(g.setup.backward_shots_ok);
  in.read(g.setup.attacker_count[Side::White]);
  in.read(g.setup.attacker_count[Side::Black]);
  in.read(g.setup.defender_count[Side::White]);
  in.read(g.setup.defender_count[Side::Black]);
  in.read(g.game.game_seconds);
  in.read(g.game.side_seconds[Side::White]);
  in.read(g.game.side_seconds[Side::Black]);
  in.read(g.game.side_to_move);
  in.read(g.game.round_side);
  in.read(g.setup.board_rows);
  in.read(g.setup.board_cols);
  in.read(g.game.move_no);
  in.read(g.game.round_no);
  // The size decides how many history cells follow, so it is checked before they are read.
  if (!in.ok() || g.setup.board_rows != 8 || g.setup.board_cols < 5 || g.setup.board_cols > 8) {
    in.fail();
    return;
  }
  for (auto& row : g.game.game_board.cell)
    for (auto& cell : row) in.read(cell);
  in.read(g.game.position_history.index);
  for (int k = 1; k <= 10; ++k)
    for (int r = 0; r <= g.setup.board_rows; ++r)
      for (int c = 0; c <= g.setup.board_cols; ++c)
        in.read(g.game.position_history.slot[k].cell[r][c]);
  in.read(g.game.side_status[Side::White]);
  in.read(g.game.side_status[Side::Black]);
  in.read(g.game.draw_pending);
  in.read(g.game.draw_side);
  in.read(g.game.draw_round);
  in.read(g.game.draw_saved_count[Side::White]);
  in.read(g.game.draw_saved_count[Side::Black]);
}

// Only what the rules cannot play from, or what would index outside a table, makes a file
// damaged. The header's piece counts are not trusted but recounted from the board first.
bool is_playable(SavedGame& g) {
  count_pieces_in(g.game.game_board, g.setup.board_rows, g.setup.board_cols);
  return g.game.position_history.index >= 0 && g.game.position_history.index <= 10 &&
         is_well_formed_position(g.game.game_board, g.setup.board_rows, g.setup.board_cols);
}

void mend(SavedGame& g) {
  g.game.game_seconds = held_clock(g.game.game_seconds);
  for (double& s : g.game.side_seconds) s = held_clock(s);
  if (g.game.move_no < 1) g.game.move_no = 1;
  if (g.game.round_no < 1) g.game.round_no = 1;
  // The mode only picks words, and the line-up counts only shape the kick-off of a later game,
  // which places two of a kind for anything but 3: a wrong value there cannot hurt the game
  // being resumed, so it is made plain instead of throwing the saved game away.
  if (g.setup.game_mode != GameMode::kHockey && g.setup.game_mode != GameMode::kSoccer)
    g.setup.game_mode = GameMode::kHockey;
  for (auto* counts : {&g.setup.attacker_count, &g.setup.defender_count})
    for (Side side : kBothSides)
      if (!is_line_up_count((*counts)[side])) (*counts)[side] = 2;
}

// The puck's start square, which the evaluation measures from, follows from the board size.
void derive_start_square(SavedGame& g) {
  g.setup.start_row = g.setup.board_rows / 2 + 1;
  g.setup.start_col = g.setup.board_cols / 2 + 1;
}

}  // namespace

std::string write_saved_game(const GameSetup& setup, const GameRecord& game) {
  std::string out;
  out += NumberLine()
             .zone(number_text(static_cast<int>(setup.game_mode)))
             .zone(flag_text(setup.backward_shots_ok))
             .zone(number_text(setup.attacker_count[Side::White]))
             .zone(number_text(setup.attacker_count[Side::Black]))
             .zone(number_text(setup.defender_count[Side::White]))
             .zone(number_text(setup.defender_count[Side::Black]))
             .finish();
  out += NumberLine()
             .zone(number_text_double(held_clock(game.game_seconds)))
             .zone(number_text_double(held_clock(game.side_seconds[Side::White])))
             .zone(number_text_double(held_clock(game.side_seconds[Side::Black])))
             .finish();
  out += NumberLine()
             .zone(number_text(side_number(game.side_to_move)))
             .zone(number_text(side_number(game.round_side)))
             .finish();
  out += NumberLine()
             .zone(number_text(setup.board_rows))
             .zone(number_text(setup.board_cols))
             .zone(number_text(game.move_no))
             .zone(number_text(game.round_no))
             .finish();
  for (const auto& row : game.game_board.cell) {
    NumberLine line;
    for (auto cell : row) line.plain(number_text(cell));
    out += line.finish();
  }
  out += NumberLine().zone(number_text(game.position_history.index)).finish();
  for (int k = 1; k <= 10; ++k) {
    NumberLine line;
    for (int r = 0; r <= setup.board_rows && r < kGridSize; ++r)
      for (int c = 0; c <= setup.board_cols && c < kGridSize; ++c)
        line.plain(number_text(game.position_history.slot[k].cell[r][c]));
    out += line.finish();
  }
  out += NumberLine()
             .plain(number_text(game.side_status[Side::White]))
             .plain(number_text(game.side_status[Side::Black]))
             .finish();
  out += NumberLine()
             .zone(flag_text(game.draw_pending))
             .zone(number_text(game.draw_side))
             .zone(number_text(game.draw_round))
             .zone(number_text(game.draw_saved_count[Side::White]))
             .zone(number_text(game.draw_saved_count[Side::Black]))
             .finish();
  return out;
}

bool read_saved_game(std::string_view text, GameSetup& setup, GameRecord& game) {
  SavedGame scratch{setup, game};  // filled completely before anything of the game changes
  FieldReader in(text);
  read_fields(in, scratch);
  if (!in.ok() || !is_playable(scratch)) return false;
  mend(scratch);
  derive_start_square(scratch);
  setup = scratch.setup;
  game = scratch.game;
  return true;
}

}  // namespace gp
