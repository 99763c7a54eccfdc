// What playing a move and examining the game position show to the user. The rules never talk to
// the terminal: the screen layer implements this interface, tests and tools use NullRulesView.
#pragma once

#include <string>

#include "rules/position.h"

namespace gp {

class RulesView {
 public:
  virtual ~RulesView() = default;

  // Print the move's text in the side's colour (style 1) on that side's message line, then
  // blanks up to column 80.
  virtual void announce_move(int side, const std::string& text) = 0;
  // After a computer move is announced: wait the pause setting, cut short by a key or a click.
  virtual void pause_after_computer_move() = 0;
  virtual void draw_board(const Position& board) = 0;
  // The move tone of this frequency for 0.5 clock ticks, a 0.1-tick rest, then wait until the
  // sound queue is empty. Called only while sound is on.
  virtual void move_tone(double frequency) = 0;
  // The two per-side scores beside the board (White's on row 7, Black's on row 20).
  virtual void show_status_values(int white, int black) = 0;
};

class NullRulesView final : public RulesView {
 public:
  void announce_move(int, const std::string&) override {}
  void pause_after_computer_move() override {}
  void draw_board(const Position&) override {}
  void move_tone(double) override {}
  void show_status_values(int, int) override {}
};

}  // namespace gp
