// Human move entry: "YOUR MOVE? " on the mover's message line, then the piece's square, the
// destination and, for a shot, the puck's destination, each as two digits (display row, then
// column) or one click on the board. The letter keys D, Q, X, R, F and "!" open the draw,
// abort and resign dialogues instead. Only the digit ranges and the ownership of the first
// square are checked while typing; the whole move is then put to the legality test, and an
// illegal move simply starts the entry again after the prompt tone.
//
// In the assisted mode a refused move also says why (rules/move_refusal.h) for a moment, a step
// onto the puck without a shot is refused before " PUCK: " is asked, H shows the computer's
// move as a hint at the end of the line, and U asks the shell to take moves back (the entry
// then ends with false and takeback_requested set). Narration, when on, gets every prompt and
// every refusal whatever the mode.
#pragma once

#include <functional>

#include "computer/game_view.h"
#include "rules/game.h"
#include "rules/rules.h"
#include "screen/console.h"

namespace gp {

// Puts the draw offer of side_to_move to the opponent and settles it (the computer player's
// draw_offer on game_board).
using DrawOfferFn = std::function<void()>;

// (row, col) is on the board and holds one of side's pieces at that ply.
bool own_piece_at(const Rules& rules, int ply, Side side, int row, int col);

// Reads a move for side_to_move from game_board and plays it with commit_move. True when a
// move was committed, and also when a draw, resign or abort dialogue ended the game. False when
// the entry was abandoned because the side is no longer played from the keyboard (a function
// key handed it to the computer) or a quit was requested, and after the "!" dialogue ended the
// game (game_over set, no winner). The caller then looks at game_over, quit_requested and the
// turn's stop request.
//
// The value announced after the move is the formula's value for the position alone: the value
// field of chosen_move (the last search score) counts as 0 and is left as it was.
//
// `on_wait`, when given, is called at every pass of the wait for a key or click, after the
// events have run: the caller's chance to notice what a function key changed meanwhile.
bool human_move_entry(Console& console, Game& game, GameView& view, const DrawOfferFn& draw_offer,
                      const std::function<void()>& on_wait = {});

}  // namespace gp
