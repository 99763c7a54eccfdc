// The game in progress: playing a move into the game record, counting turns, the status of the
// game position and the position history with its repetition test. The rules of the board are
// Rules'. Nothing here shows, waits or reads keys: what the user sees of a played move is the
// caller's (computer/game_view.h).
#pragma once

#include <functional>

#include "rules/game_record.h"
#include "rules/position.h"
#include "rules/random.h"
#include "rules/rules.h"

namespace gp {

// What commit_move played: the side that moved, the move, the value it is announced with and
// the board it left.
struct PlayedMove {
  Side side = Side::White;
  Move move;
  int value = 0;
  Position board;
};

class Game {
 public:
  Game(Rules& rules, GameRecord& record) : rules_(rules), record_(record) {}

  Rules& rules() { return rules_; }
  const Rules& rules() const { return rules_; }
  GameRecord& record() { return record_; }
  const GameRecord& record() const { return record_; }

  // The ply stack loaded with the game position and the side to move.
  void load_position() { rules_.load_position(record_.game_board, record_.side_to_move); }

  // A new turn: the move counter goes up, and the round counter when the side that opens
  // every round is to move.
  void count_turn();

  // Plays the chosen move on game_board: applies it at ply 1, copies the result into game_board
  // and records it in the position history. side_to_move is not changed. The chosen move must
  // be held and legal for the side to move: move entry and the record reader check what they
  // are given, the search plays only generated moves.
  PlayedMove commit_move(const ChosenMove& chosen);
  // Whether the side to move may play move on game_board: the check for a move from outside
  // the game (a record file).
  bool is_legal(const Move& move) const;
  // Told of every move that commit_move plays, with its side, once the move stands on
  // game_board (the game record file hears of moves here). None by default.
  using MoveObserver = std::function<void(Side side, const Move& move)>;
  void observe_moves(MoveObserver observer) { move_observer_ = std::move(observer); }

  // Fills side_mobility and side_status for both sides from game_board.
  void compute_position_status();

  // ---- Position history ----
  void record_position();
  // True when at least m of the n - 1 slots before the newest one hold the newest position.
  bool repetition_count(int n, int m) const;
  void clear_history();

 private:
  Rules& rules_;
  GameRecord& record_;
  MoveObserver move_observer_;
};

}  // namespace gp
