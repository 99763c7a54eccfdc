// The analysis tool's search command: "search FILE LEVEL" runs the game's search, without
// screen and without waiting, on the position of a saved-game file for the side to move, and
// prints one JSON object with an entry per iteration.
#pragma once

#include <iosfwd>

#include "tools/analyse/analyse_tool.h"

namespace gp {

// session.args holds FILE and LEVEL; session.random is already seeded (--seed). Exit status 0,
// or kUsageError for a wrong argument, an unreadable file or one that is not a sound saved
// game.
int run_search_command(AnalyseSession& session, std::ostream& out, std::ostream& err);

// The command as run_analyse takes it.
AnalyseCommand search_command();

}  // namespace gp
