// The first screen of a run: the title, three notice lines, and "PRESS SPACE BAR TO BEGIN-"
// with a spinning marker at row 6, column 26, until any key is pressed.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "rules/random.h"
#include "screen/canvas.h"
#include "screen/input.h"
namespace gp {

// The long title of the title screen (both modes) and the short one of the game header, whose
// word "HOCKEY" the header replaces by "SOCCER" in soccer mode.
inline constexpr std::string_view kLongTitle = "GRIDPUCK - HOCKEY AND SOCCER ON AN 8-ROW BOARD";
inline constexpr std::string_view kShortTitle = "GRIDPUCK HOCKEY";
// The notices agree with the LICENSE file: the MIT licence, whose holder the first line names.
inline constexpr std::array<std::string_view, 3> kNoticeLines{
    "COPYRIGHT (C) 2026 THE GRIDPUCK DEVELOPERS. FREE SOFTWARE, MIT LICENCE.",
    "SCREEN BY NCURSES, SOUND BY PORTAUDIO, USED UNDER THEIR OWN LICENCES.",
    "GRIDPUCK IS A TRADEMARK OF THE GRIDPUCK DEVELOPERS.",
};

// The row and column of the spinner.
inline constexpr int kSpinnerRow = 6;
inline constexpr int kSpinnerCol = 26;

// Where the lines about the game's files go: below the prompt, one a row.
inline constexpr int kFileNoticeRow = 8;

// Shows the title screen and returns after a key press (the key is consumed). Keys pressed
// before the prompt appears are discarded. file_notices (at most a few lines, each cut to the
// screen's width) are shown from kFileNoticeRow on.
void show_title_screen(Canvas& canvas, Input& input, Random& random, bool colour_display,
                       bool sound_on, std::string_view title,
                       const std::vector<std::string>& file_notices = {});

}  // namespace gp
