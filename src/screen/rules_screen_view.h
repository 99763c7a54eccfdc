// What playing a move shows, drawn on the text screen: the rules call this through RulesView
// and never touch the terminal themselves.
#pragma once

#include <string>

#include "rules/rules_view.h"
#include "screen/console.h"

namespace gp {

class RulesScreenView final : public RulesView {
 public:
  explicit RulesScreenView(Console& console) : console_(console) {}

  // The move's text in the side's bright colour on its message line, blanks to column 80.
  void announce_move(int side, const std::string& text) override;
  // pause_or_key(pause_secs), so the user can read the computer's move.
  void pause_after_computer_move() override;
  void draw_board(const Position& board) override;
  // The tone, its short rest, then the wait until the sound has played.
  void move_tone(double frequency) override;
  // "######" at column 22: White's value on row 7, Black's on row 20, each in its side colour.
  void show_status_values(int white, int black) override;

 private:
  Console& console_;
};

}  // namespace gp
