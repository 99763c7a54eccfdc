// The questions of the game shell before a game: the options dialogue (hockey or soccer, each
// side's line-up in hockey, backward shots) on rows 3 to 5, and the difficulty level on row 2.
#pragma once

#include "computer/turn_state.h"
#include "rules/game_setup.h"
#include "rules/random.h"
#include "screen/canvas.h"
#include "screen/input.h"

namespace gp {

// What the questions about a new game's set-up read: the screen and keys, who plays each side
// (a computer side is not asked), the random source for what is not asked, and the side whose
// colour the answers are echoed in.
struct GameQuestions {
  Canvas& canvas;
  Input& input;
  Random& random;
  const PlayerSettings& players;
  Side echo_side;
};

// The size rule that needs no question. When both sides are played by the computer the size is
// settled (8 rows by 6, 7 or 8 columns the first time in a run, unchanged later) and the result
// is true. Otherwise board_rows becomes 8 and the result is false: the columns (5..8) are then
// asked for.
bool settle_board_size_unasked(GameSetup& setup, Random& random, bool both_sides_computer);
// The board size of a new game: settled without a question when both sides are the computer,
// otherwise 8 rows and "NO. OF BOARD COLS (5,6,7,8)? " on row 6; then a half-second pause and
// rows 5 and 6 blanked.
void choose_board_size(const GameQuestions& questions, GameSetup& setup);
// Asks the mode, then in hockey each keyboard side's line-up (a computer side picks at random,
// even odds), then whether attackers may shoot backward.
void ask_game_options(const GameQuestions& questions, GameSetup& setup);
// "DIFFICULTY LEVEL (1,2,...,max_level)? " on row 2, answered by a digit key or a click on a
// digit of the list; any other answer clears, beeps and asks again. The row is blanked after.
void ask_level(Canvas& canvas, Input& input, TurnState& turn, int max_level);

}  // namespace gp
