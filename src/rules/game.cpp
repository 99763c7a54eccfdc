/*
 * Plays moves into the game record through the rules' ply stack: the record's board is loaded, the
 * move is made at ply 1 and the resulting board is copied back. That stack is shared working
 * space, so playing a move or computing the status overwrites what was loaded. The announced value
 * uses the scores compute_position_status last left in the record.
 */
#include "rules/game.h"

#include "rules/move_notation.h"
#include "rules/number_text.h"
#include "rules/side_score.h"

namespace gp {

void Game::count_turn() {
  record_.move_no = counter_plus(record_.move_no);
  if (record_.side_to_move == record_.round_side) record_.round_no = counter_plus(record_.round_no);
}

PlayedMove Game::commit_move(const ChosenMove& chosen) {
  const Move& m = *chosen.move;
  const Side mover = record_.side_to_move;
  load_position();
  rules_.copy_position(1);
  const Side side = rules_.plies().side(1);
  // With scores of 5 for the opponent and 3 for the mover, a chosen.value of 4 is announced as 6.
  const int value =
      record_.side_status[opponent(mover)] - record_.side_status[mover] + chosen.value;
  rules_.make_move(1, side, m);
  const GameSetup& setup = rules_.setup();
  copy_board_area(record_.game_board, rules_.plies().board(1), setup.board_rows, setup.board_cols);
  record_position();
  if (move_observer_) move_observer_(side, m);
  return PlayedMove{side, m, value, record_.game_board};
}

bool Game::is_legal(const Move& move) const {
  return PositionRules(rules_.setup(), record_.game_board)
      .is_legal_move(record_.side_to_move, move);
}

void Game::compute_position_status() {
  // The side not to move is counted first, the side to move last, so the stack ends loaded for
  // the side to move.
  const Side to_move = record_.side_to_move;
  for (Side side : {opponent(to_move), to_move}) {
    rules_.load_position(record_.game_board, side);
    rules_.copy_position(1);
    record_.side_mobility[side] = rules_.generate_moves(1);
  }
  // A second loop, because each score is given the mobility of both sides.
  for (Side side : kBothSides)
    record_.side_status[side] = side_score_at(rules_, 1, side, record_.side_mobility);
}

// ---- Position history ----

void Game::record_position() {
  PositionHistory& history = record_.position_history;
  // A ring of slots 1 to 10: after 10 comes 1, overwriting the oldest board.
  history.index = history.index + 1 > 10 ? 1 : history.index + 1;
  const GameSetup& setup = rules_.setup();
  copy_board_area(history.slot[history.index], record_.game_board, setup.board_rows,
                  setup.board_cols);
}

bool Game::repetition_count(int n, int m) const {
  const PositionHistory& history = record_.position_history;
  // At most 9 older slots are compared, so the walk never comes round to the newest.
  if (n <= 1 || n > 10 || history.index < 1 || history.index > 10) return false;
  const Position& newest = history.slot[history.index];
  const GameSetup& setup = rules_.setup();
  int count = 0;
  int k = history.index;
  for (int i = 1; i < n; ++i) {
    k = k - 1 < 1 ? 10 : k - 1;
    if (same_board_area(history.slot[k], newest, setup.board_rows, setup.board_cols) &&
        ++count >= m)
      return true;
  }
  return false;
}

void Game::clear_history() { record_.position_history = PositionHistory{}; }

}  // namespace gp
