// What playing a move shows to the user. The rules never talk to the terminal: the game plays
// the move and hands back what it played, and whoever played it (move entry, the computer's
// turn) shows it here. The screen layer implements GameView; tests and tools use NullGameView.
#pragma once

#include "rules/game.h"
#include "rules/position.h"
#include "rules/random.h"

namespace gp {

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

// A played move as the user sees it: announced, after a computer's move the pause, the board
// drawn, the move tone (from the game's random numbers), and the board drawn once more as the
// game position.
void show_played_move(GameView& view, const PlayedMove& played, bool played_by_computer,
                      Random& random);

// The status values of the game position beside the board.
void show_position_status(GameView& view, const GameRecord& record);

}  // namespace gp
