// The saved-game reader on any text. A text it accepts must come back the same through the
// writer, hold a position the rules are consistent with, and let the game go on from it: both
// move generators agree on it, and every move found can be made and taken back.
#include <cstdio>
#include <string>

#include "fuzz_check.h"
#include "rules/rules.h"
#include "rules/saved_game.h"
#include "shell/shared_state.h"

namespace gp::fuzz {
namespace {

// Every value the saved game holds, at full precision, so that two records can be compared.
std::string record_text(const SharedState& s) {
  std::string out;
  auto add = [&out](double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g ", v);
    out += buffer;
  };
  for (double v : {double(s.game_mode), double(s.backward_shots_ok), double(s.attacker_count[1]),
                   double(s.attacker_count[2]), double(s.defender_count[1]),
                   double(s.defender_count[2]), s.game_seconds, s.side_seconds[1],
                   s.side_seconds[2], double(s.side_to_move), double(s.round_side),
                   double(s.board_rows), double(s.board_cols), double(s.move_no),
                   double(s.round_no), double(s.position_history.index), double(s.side_status[1]),
                   double(s.side_status[2]), double(s.draw_pending), double(s.draw_side),
                   double(s.draw_round), double(s.draw_saved_count[1]),
                   double(s.draw_saved_count[2])})
    add(v);
  for (const auto& row : s.game_board.cell)
    for (auto cell : row) add(cell);
  for (const Position& slot : s.position_history.slot)
    for (const auto& row : slot.cell)
      for (auto cell : row) add(cell);
  return out;
}

bool same_moves(const MoveList& a, const MoveList& b) {
  if (a.count != b.count) return false;
  for (int i = 1; i <= a.count; ++i)
    if (!(a.move[i] == b.move[i])) return false;
  return true;
}

bool same_board(const Position& a, const Position& b, const SharedState& s) {
  for (int r = 0; r <= s.board_rows; ++r)
    for (int c = 0; c <= s.board_cols; ++c)
      if (a.cell[r][c] != b.cell[r][c]) return false;
  return true;
}

// The game goes on from the position read: the side to move gets its moves from both
// generators alike, and each of them is made and taken back without losing consistency.
void play_on(SharedState& state) {
  Random random(1);
  Rules rules(state, random);
  rules.set_goal_rows();
  rules.load_game_position();
  require(rules.check_position_consistency(0), "the position read is consistent");

  const std::uint64_t seed = random.state();
  rules.copy_position(1);
  rules.generate_moves(1);
  const MoveList fast = rules.move_list[1];
  random.set_state(seed);
  rules.copy_position(1);
  rules.generate_moves_plain(1);
  require(same_moves(fast, rules.move_list[1]), "both move generators give the same moves");

  for (int i = 1; i <= fast.count; ++i) {
    const Move& move = fast.move[i];
    require(rules.is_legal_move(1, rules.ply_side[1], move), "a generated move is legal");
    rules.copy_position(2);
    rules.make_move(2, rules.ply_side[1], move);
    require(rules.check_position_consistency(2), "consistent after a move");
    rules.unmake_move(2, move);
    require(same_board(rules.ply_board[2], rules.ply_board[1], state),
            "taking a move back restores the board");
  }
  rules.compute_position_status();
}

}  // namespace
}  // namespace gp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gp;
  using namespace gp::fuzz;
  SharedState first;
  const std::string untouched = record_text(first);
  if (!read_saved_game(as_text(data, size), first)) {
    require(record_text(first) == untouched, "a rejected game changes nothing");
    return 0;
  }
  const std::string written = write_saved_game(first);
  SharedState second;
  require(read_saved_game(written, second), "a written game is read back");
  require(record_text(second) == record_text(first), "the game read back is the game written");
  play_on(first);
  return 0;
}
