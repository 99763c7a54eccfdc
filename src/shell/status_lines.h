// The four status rows: row 1 names the game, round, move and the side to move; rows 23 to 25
// carry the clocks, the pause, the match tally, the colour and player keys, the function-key
// legend, the level and the time of day. Each painter paints one item at its fixed place and
// leaves white on back_colour selected; none of them restores the cursor (the handlers that
// call them during other activities do that).
#pragma once

#include "platform/platform.h"
#include "screen/canvas.h"
#include "shell/shared_state.h"
namespace gp {

// White on back_colour with the border, the screen cleared, then the whole of rows 23 to 25
// except the clocks and the time of day.
void paint_status_frame(Canvas& canvas, SharedState& state);
// Row 1: "GAME:#####  ROUND:#####  MOVE:#####", "  PLAYER: " and the side to move.
void paint_game_line(Canvas& canvas, const SharedState& state);
// Row 25, column 9: "F2=MUTE " while sound is on, "F2=SOUND" while silent.
void paint_sound_key(Canvas& canvas);
// Row 24, columns 55..80: "F3:WHITE=KBD F4:BLACK=CMP" in the side colours.
void paint_player_keys(Canvas& canvas, const PlayerSettings& players);
// Row 25, column 46: "F7/F8=LEVEL (#)"; the level is first held to 1..max_level.
void paint_level_key(Canvas& canvas, TurnState& turn, int max_level);
// Row 23, column 77: the pause as "#.#".
void paint_pause(Canvas& canvas, const PlayerSettings& players);
// Row 24, columns 45 and 50: "F6=" and "F9=" with a face in the side's colour (colour display
// only; on a monochrome display the side and tie colours are reset to their defaults).
void paint_white_colour_key(Canvas& canvas, DisplaySettings& display);
void paint_black_colour_key(Canvas& canvas, DisplaySettings& display);
// Row 24, columns 1..44: "MATCHES: " and the tally of ties, White wins and Black wins.
void paint_match_line(Canvas& canvas, const MatchRecord& match);
// Row 25, column 63: the game's time as hh:mm:ss.
void paint_game_clock(Canvas& canvas, const GameRecord& game);
// Row 23: the side clocks, then the current move's clock (blank while no game runs).
void paint_side_clocks(Canvas& canvas, const SharedState& state);
// Row 25, column 72: the time of day as hh:mm:ss.
void paint_time_of_day(Canvas& canvas, Clock& clock);

// The function key whose legend label is under (row, col), or none. On "F3/F4=WHITE/BLACK"
// "F3/" and "WHITE/" are F3, "F4=" and "BLACK" F4; on "F7/F8=LEVEL (n)" "F7/" is F7 and "F8="
// F8. A label counts only while its text is on the screen.
Key legend_key_at(const TextScreen& screen, int row, int col);

}  // namespace gp
