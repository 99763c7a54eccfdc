// The game in progress: playing a move into the game record, counting turns, the status of the
// game position and the position history with its repetition test. The rules of the board are
// Rules'; what the user sees of a played move goes through GameView.
#pragma once

#include <functional>

#include "rules/game_record.h"
#include "rules/position.h"
#include "rules/random.h"
#include "rules/rules.h"

namespace gp {

// What playing a move and examining the game position show to the user. The rules never talk to
// the terminal: the screen layer implements this interface, tests and tools use NullGameView.
class GameView {
 public:
  virtual ~GameView() = default;

  // The move of side with its value, in the side's colour on that side's message line.
  virtual void announce_move(Side side, const Move& move, int value) = 0;
  // After a computer move is announced: wait the pause setting, cut short by a key or a click.
  virtual void pause_after_computer_move() = 0;
  virtual void draw_board(const Position& board) = 0;
  // The move tone, while sound is on. Its pitch is drawn from the game's random numbers, and
  // only while sound is on, so that a silent game draws the same numbers as before.
  virtual void move_tone(Random& random) = 0;
  // The two per-side scores beside the board.
  virtual void show_status_values(int white, int black) = 0;
};

class NullGameView final : public GameView {
 public:
  void announce_move(Side, const Move&, int) override {}
  void pause_after_computer_move() override {}
  void draw_board(const Position&) override {}
  void move_tone(Random&) override {}
  void show_status_values(int, int) override {}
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

  // Plays the chosen move on game_board: announces it, pauses after a computer's move, applies
  // it at ply 1, redraws, sounds the move tone, copies the result into game_board and records it
  // in the position history. side_to_move is not changed. A move that is not legal is not
  // played: the result is then false and nothing is shown or changed apart from the ply stack.
  bool commit_move(const ChosenMove& move, bool played_by_computer, GameView& view);
  // Told of every move that commit_move plays, with its side, once the move stands on
  // game_board (the game record file hears of moves here). None by default.
  using MoveObserver = std::function<void(Side side, const Move& move)>;
  void observe_moves(MoveObserver observer) { move_observer_ = std::move(observer); }

  // Fills side_mobility and side_status for both sides from game_board and shows the status
  // values.
  void position_status(GameView& view);
  // The same without showing anything.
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
