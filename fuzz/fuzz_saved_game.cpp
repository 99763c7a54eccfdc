// The saved-game reader on any text. A text it accepts must come back the same through the
// writer, hold a position the rules are consistent with, and let the game go on from it: both
// move generators agree on it, and every move found can be made and taken back.
#include <cstdio>
#include <string>

#include "fuzz_check.h"
#include "rules/game.h"
#include "rules/rules.h"
#include "rules/saved_game.h"

namespace gp::fuzz {
namespace {

// What the saved game holds: how the game is set up and the game itself.
struct SavedGame {
  GameSetup setup;
  GameRecord game;
};

// Every value the saved game holds, at full precision, so that two records can be compared.
std::string record_text(const SavedGame& saved) {
  const GameSetup& u = saved.setup;
  const GameRecord& g = saved.game;
  std::string out;
  auto add = [&out](double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g ", v);
    out += buffer;
  };
  for (double v : {double(static_cast<int>(u.game_mode)),
                   double(u.backward_shots_ok),
                   double(u.attacker_count[Side::White]),
                   double(u.attacker_count[Side::Black]),
                   double(u.defender_count[Side::White]),
                   double(u.defender_count[Side::Black]),
                   g.game_seconds,
                   g.side_seconds[Side::White],
                   g.side_seconds[Side::Black],
                   double(g.side_to_move),
                   double(g.round_side),
                   double(u.board_rows),
                   double(u.board_cols),
                   double(g.move_no),
                   double(g.round_no),
                   double(g.position_history.index),
                   double(g.side_status[Side::White]),
                   double(g.side_status[Side::Black]),
                   double(g.draw_pending),
                   double(g.draw_side),
                   double(g.draw_round),
                   double(g.draw_saved_count[Side::White]),
                   double(g.draw_saved_count[Side::Black])})
    add(v);
  for (const auto& row : g.game_board.cell)
    for (auto cell : row) add(cell);
  for (const Position& slot : g.position_history.slot)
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

// The moves of the side to move at ply 1, from a random source seeded alike for both
// generators, so that they visit the squares in the same order.
MoveList moves_at_ply_one(SavedGame& saved, bool plain) {
  Random random(1);
  Rules rules(saved.setup, random);
  rules.load_position(saved.game.game_board, saved.game.side_to_move);
  rules.copy_position(1);
  if (plain)
    rules.generator().generate_plain(rules.plies(), 1, rules.plies().side(1));
  else
    rules.generate_moves(1);
  return rules.plies().moves(1);
}

// The game goes on from the position read: the side to move gets its moves from both
// generators alike, and each of them is made and taken back without losing consistency.
void play_on(SavedGame& saved) {
  const MoveList fast = moves_at_ply_one(saved, false);
  require(same_moves(fast, moves_at_ply_one(saved, true)),
          "both move generators give the same moves");

  Random random(1);
  Rules rules(saved.setup, random);
  rules.set_goal_rows();
  rules.load_position(saved.game.game_board, saved.game.side_to_move);
  require(rules.check_position_consistency(0), "the position read is consistent");
  rules.copy_position(1);
  const Side side = rules.plies().side(1);
  const int rows = saved.setup.board_rows, cols = saved.setup.board_cols;
  for (int i = 1; i <= fast.count; ++i) {
    const Move& move = fast.move[i];
    require(rules.board_rules(1).is_legal_move(side, move), "a generated move is legal");
    rules.copy_position(2);
    rules.make_move(2, side, move);
    require(rules.check_position_consistency(2), "consistent after a move");
    rules.unmake_move(2, move);
    require(same_board_area(rules.plies().board(2), rules.plies().board(1), rows, cols),
            "taking a move back restores the board");
  }
  Game game(rules, saved.game);
  game.compute_position_status();
}

}  // namespace
}  // namespace gp::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gp;
  using namespace gp::fuzz;
  SavedGame first;
  const std::string untouched = record_text(first);
  if (!read_saved_game(as_text(data, size), first.setup, first.game)) {
    require(record_text(first) == untouched, "a rejected game changes nothing");
    return 0;
  }
  const std::string written = write_saved_game(first.setup, first.game);
  SavedGame second;
  require(read_saved_game(written, second.setup, second.game), "a written game is read back");
  require(record_text(second) == record_text(first), "the game read back is the game written");
  play_on(first);
  return 0;
}
