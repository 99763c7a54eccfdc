// The closing screen: the product name and a farewell, shown by shut_down just before the
// program ends. It honours colour_display and sound_on, stays about two seconds or until a key
// is pressed, and returns. Nothing is shown once the terminal has gone away (hung_up).
//
// A notice (what could not be saved) is shown under the box, and the screen then stays long
// enough to be read.
#pragma once

#include <string_view>

#include "screen/canvas.h"
#include "screen/input.h"
namespace gp {

inline constexpr double kClosingScreenSeconds = 2.0;
inline constexpr double kClosingNoticeSeconds = 6.0;
inline constexpr int kClosingNoticeRow = 18;

void show_closing_screen(Canvas& canvas, Input& input, std::string_view notice = {});

}  // namespace gp
