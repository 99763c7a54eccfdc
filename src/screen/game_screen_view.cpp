/*
 * Passes a game's moves, board and status values on to the canvas, and takes its pause and its
 * sound from the input.
 */
#include "screen/game_screen_view.h"

#include "screen/board_view.h"
#include "screen/notation.h"
#include "screen/prompts.h"
#include "screen/screen_layer.h"

namespace gp {

void GameScreenView::announce_move(Side side, const Move& m, int value) {
  const std::string text = move_text(canvas_.board_orientation(), m, value);
  show_side_message(canvas_, side, text, 1);
  if (canvas_.narrating()) canvas_.narrate(side_name(side) + " MOVES" + text);
  if (assist_.on) {
    // Marked from the redraw that follows until the side moves again.
    MoveMarks& marks = assist_.marks;
    marks.last_move[side] = m;
    marks.newest_side = side;
  }
}

void GameScreenView::pause_after_computer_move() {
  pause_or_key(canvas_, input_, players_.pause_secs);
}

void GameScreenView::draw_board(const Position& board) {
  Position shown = board;  // the header counts are recounted on the copy
  // Without gp:: the name would find this member, which hides the free function.
  gp::draw_board(canvas_, assist_, game_.game_board, shown);
}

void GameScreenView::move_tone(Random& random) {
  Speaker& speaker = input_.speaker();
  // With sound off, the random source is not asked for a number either.
  if (!speaker.sound_on()) return;
  // A draw of 3 gives 3 * 4 + 155 = 167, so the pitches lie 4 apart.
  speaker.beep(random.random_int(10) * 4 + 155, 0.5);
  speaker.wait_tunes();
}

void GameScreenView::show_status_values(int white, int black) {
  TextScreen& screen = canvas_.screen();
  set_side_colour(canvas_, Side::White, 0);
  screen.locate(7, 22);
  print_using(canvas_.screen(), "######", {static_cast<double>(white)});
  set_side_colour(canvas_, Side::Black, 0);
  screen.locate(20, 22);
  print_using(canvas_.screen(), "######", {static_cast<double>(black)});
  // Put back last, so that later text does not come out in Black's colour.
  select_normal_colour(canvas_);
}

}  // namespace gp
