// The short session the program runs until the match loop takes over: start-up with the title
// screen, the orientation question, a sample position showing every kind of square and piece,
// and a key to end.
#pragma once

#include "screen/console.h"
#include "shell/startup.h"

namespace gp {

// Runs the session and gives the exit status (0).
int run_sample_session(Console& console, const StartupOptions& options, const char* no_color_env);

}  // namespace gp
