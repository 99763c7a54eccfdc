// What playing a move shows, drawn on the text screen: the game calls this through GameView and
// never touches the terminal itself.
#pragma once

#include "computer/game_view.h"
#include "computer/turn_state.h"
#include "rules/game_record.h"
#include "screen/assist.h"
#include "screen/canvas.h"
#include "screen/input.h"

namespace gp {

class GameScreenView final : public GameView {
 public:
  // The view draws on the canvas, pauses on the input, keeps the assisted mode's marks of the
  // moves it announces, and reads the pause setting and the game's own position.
  GameScreenView(Canvas& canvas, Input& input, AssistState& assist, const PlayerSettings& players,
                 const GameRecord& game)
      : canvas_(canvas), input_(input), assist_(assist), players_(players), game_(game) {}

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
  Canvas& canvas_;
  Input& input_;
  AssistState& assist_;
  const PlayerSettings& players_;
  const GameRecord& game_;
};

}  // namespace gp
