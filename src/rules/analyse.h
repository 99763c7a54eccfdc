// The analysis tool's logic: read a saved-game file through the game's own loader, then list the
// moves of the side to move, show the position's status or count its move tree (perft), each as
// one JSON object on standard output. tools/gridpuck-analyse.cpp is a thin main around
// run_analyse; further commands (such as the computer player's search) are passed in as
// AnalyseCommand.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "rules/game.h"
#include "rules/game_record.h"
#include "rules/game_setup.h"
#include "rules/position.h"
#include "rules/random.h"
#include "rules/rules.h"

namespace gp {

constexpr int kUsageError = 2;
constexpr int kMaxPerftDepth = 10;

// What a command works on: the random source already seeded (--seed), the words after the
// command name, and the set-up, game record and rules that a command loads its file into.
struct AnalyseSession {
  GameSetup setup;
  GameRecord record;
  Random random;
  Rules rules{setup, random};
  Game game{rules, record};
  std::vector<std::string> args;  // the words after the command name
  bool divide = false;            // --divide was given (perft only)
  bool plain = false;             // --plain: the plain reference search (search only)
  int threads = 0;                // --threads N: search threads, 0 = as the game (search only)
};

struct AnalyseCommand {
  std::string name;
  std::string usage;  // one line for --help, e.g. "perft FILE DEPTH [--divide]"
  std::function<int(AnalyseSession&, std::ostream& out, std::ostream& err)> run;
  std::string help = "";  // what it prints, for --help (lines indented as the others)
};

// Runs the tool: argv[0] is the program name. Returns the exit status: 0, or kUsageError for
// wrong arguments or a missing or damaged file, in which case one line on err names the
// problem and nothing is written to out.
int run_analyse(int argc, const char* const argv[], std::ostream& out, std::ostream& err,
                std::span<const AnalyseCommand> extra_commands = {});

// Reads a saved game from the file into session.setup and session.record through the game's loader and loads the
// ply stack from it; false, with a one-line message on err, when the file cannot be read or is
// not a sound saved game.
bool load_analysed_game(AnalyseSession& session, const std::string& file, std::ostream& err);

// The number of move sequences of exactly `depth` plies (1..kMaxPerftDepth) from ply 0
// (loaded), sides alternating from ply_side[0], each move made and taken back on the ply stack.
// A side without moves ends its line without a leaf; a goal does not stop the count. Uses plies
// 1..depth.
std::uint64_t perft(Rules& rules, int depth);

struct DivideEntry {
  Move move;
  std::uint64_t count = 0;
};
// perft split by the first move, sorted by (fr, fc, tr, tc, pr, pc).
std::vector<DivideEntry> perft_divide(Rules& rules, int depth);

// The board as text, row 1 first, rows separated by "/": "." empty, "*" the puck, "#" blocked,
// A D G White's pieces, a d g Black's.
std::string board_text(const GameSetup& setup, const Position& position);
// Reads such a text into game_board and sets board_rows and board_cols (and the start square);
// false (both unchanged) unless it is a well-formed position of 8 rows and 5..8 columns.
bool parse_board_text(const std::string& text, GameSetup& setup, Position& game_board);

}  // namespace gp
