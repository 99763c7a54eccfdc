// What playing a move shows, drawn on the text screen: the game calls this through GameView and
// never touches the terminal itself.
#pragma once

#include "computer/game_view.h"
#include "screen/console.h"

namespace gp {

class GameScreenView final : public GameView {
 public:
  explicit GameScreenView(Console& console) : console_(console) {}

  // The move's text (screen/notation.h) in the side's bright colour on its message line,
  // blanks to column 80; narrated, and in the assisted mode kept as the side's marked move.
  void announce_move(Side side, const Move& move, int value) override;
  // pause_or_key(pause_secs), so the user can read the computer's move.
  void pause_after_computer_move() override;
  void draw_board(const Position& board) override;
  // While sound is on: a tone of 155 + 4 x (1..10) Hz for half a tick, its short rest, then
  // the wait until the sound has played.
  void move_tone(Random& random) override;
  // "######" at column 22: White's value on row 7, Black's on row 20, each in its side colour.
  void show_status_values(int white, int black) override;

 private:
  Console& console_;
};

}  // namespace gp
