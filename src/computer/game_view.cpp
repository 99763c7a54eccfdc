/*
 * Turns a played move or the current game record into calls on the view; neither function keeps
 * state, so the order of the calls is what matters.
 */
#include "computer/game_view.h"

namespace gp {

void show_played_move(GameView& view, const PlayedMove& played, bool played_by_computer,
                      Random& random) {
  view.announce_move(played.side, played.move, played.value);
  if (played_by_computer) view.pause_after_computer_move();
  view.draw_board(played.board);
  view.move_tone(random);
  view.draw_board(played.board);
}

void show_position_status(GameView& view, const GameRecord& record) {
  view.show_status_values(record.side_status[Side::White], record.side_status[Side::Black]);
}

}  // namespace gp
