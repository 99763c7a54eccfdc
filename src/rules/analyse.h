// The analysis tool's logic: set up a position from the command line, then list its moves,
// show its status or count its move tree (perft). tools/gridpuck-analyse.cpp is a thin main
// around run_analyse; further commands (such as a search) can be passed in as AnalyseCommand.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "rules/position.h"
#include "rules/random.h"
#include "rules/rules.h"
#include "shell/shared_state.h"

namespace gp {

constexpr int kUsageError = 2;
constexpr int kMaxPerftDepth = kPlyCount - 1;  // plies 1..11

// The position and options a command works on. rules has ply 0 loaded from state.game_board.
struct AnalyseSession {
  SharedState state;
  Random random;
  Rules rules{state, random};
  std::vector<std::string> args;  // the words after the command name
  bool divide = false;
};

struct AnalyseCommand {
  std::string name;
  std::string usage;  // one line for --help, e.g. "perft DEPTH [--divide]"
  std::function<int(AnalyseSession&, std::ostream& out, std::ostream& err)> run;
};

// Runs the tool: argv[0] is the program name. Returns the exit status (0, or kUsageError for a
// bad command line or position).
int run_analyse(int argc, const char* const argv[], std::ostream& out, std::ostream& err,
                std::span<const AnalyseCommand> extra_commands = {});

// The number of move sequences of `depth` moves from ply 0 (loaded) in which no move before the
// last puts the puck on a goal row: a goal ends the game, so nothing follows it. Uses plies
// 1..depth.
std::uint64_t perft(Rules& rules, int depth);

struct DivideEntry {
  Move move;
  std::uint64_t count = 0;
};
// perft split by the first move, in generation order.
std::vector<DivideEntry> perft_divide(Rules& rules, int depth);

// The board as text, row 1 first, rows separated by "/": "." empty, "*" the puck, "#" blocked,
// A D G White's pieces, a d g Black's.
std::string board_text(const SharedState& state, const Position& position);
// Reads such a text into state.game_board and sets board_rows and board_cols; false (state
// unchanged) unless it is a well-formed position of 8 rows and 5..8 columns.
bool parse_board_text(const std::string& text, SharedState& state);

}  // namespace gp
