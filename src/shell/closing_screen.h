// The closing screen: the product name and a farewell, shown by shut_down just before the
// program ends. It honours colour_display and sound_on, stays about two seconds or until a key
// is pressed, and returns. Nothing is shown once the terminal has gone away (hung_up).
#pragma once

#include "shell/shell_console.h"

namespace gp {

inline constexpr double kClosingScreenSeconds = 2.0;

void show_closing_screen(ShellConsole& console);

}  // namespace gp
