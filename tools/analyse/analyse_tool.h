// The gridpuck-analyse tool: reads a saved-game file through the game's own loader, then lists
// the moves of the side to move, shows the position's status, counts its move tree (perft) or
// runs the computer's search, each as one JSON object on standard output. The rules and the
// search give the data; this prints it. tools/gridpuck-analyse.cpp is a thin main around
// run_analyse; further commands can be passed in as AnalyseCommand.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "rules/game.h"
#include "rules/game_record.h"
#include "rules/game_setup.h"
#include "rules/random.h"
#include "rules/rules.h"

namespace gp {

constexpr int kUsageError = 2;
// The JSON could not be written (a full device, a closed pipe).
constexpr int kOutputError = 1;

// What a command works on: the random source already seeded (--seed), the words after the
// command name, and the set-up, game record and rules that a command loads its file into.
struct AnalyseSession {
  GameSetup setup;
  GameRecord record;
  Random random;
  std::uint64_t seed = 1;  // what random was seeded with (--seed)
  Rules rules{setup, random};
  Game game{rules, record};
  std::vector<std::string> args;  // the words after the command name
  bool divide = false;            // --divide was given (perft only)
  bool plain = false;             // --plain: the plain reference search (search only)
  int threads = 0;                // --threads N: search threads, 0 = as the game (search only)
  std::istream* input = nullptr;  // where FILE "-" is read from
};

struct AnalyseCommand {
  std::string name;
  std::string usage;  // one line for --help, e.g. "perft FILE DEPTH [--divide]"
  std::function<int(AnalyseSession&, std::ostream& out, std::ostream& err)> run;
  std::string help = "";  // what it prints, for --help (lines indented as the others)
};

// Runs the tool: argv[0] is the program name; FILE "-" is read from `in`. Returns the exit
// status: 0, or kUsageError for wrong arguments or a missing or damaged file, in which case one
// line on err names the problem (for wrong options or no such command, a second says where the
// help is) and nothing is written to out.
int run_analyse(int argc, const char* const argv[], std::ostream& out, std::ostream& err,
                std::span<const AnalyseCommand> extra_commands = {});
int run_analyse(int argc, const char* const argv[], std::istream& in, std::ostream& out,
                std::ostream& err, std::span<const AnalyseCommand> extra_commands = {});

// Reads a saved game from the file ("-": session.input) into session.setup and session.record
// through the game's loader and loads the ply stack from it; false, with a one-line message on
// err, when the file cannot be read or is not a sound saved game.
bool load_analysed_game(AnalyseSession& session, const std::string& file, std::ostream& err);

// One message line on err, "gridpuck-analyse: problem"; gives kUsageError.
int report_problem(std::ostream& err, const std::string& problem);
// The same for a command's wrong arguments, with the command's usage line ("perft FILE DEPTH").
int report_wrong_arguments(std::ostream& err, const std::string& problem, const std::string& usage);

// A move's six square fields as JSON numbers: fr,fc,tr,tc,pr,pc.
inline void print_squares(std::ostream& out, const Move& m) {
  out << m.from_row << "," << m.from_col << "," << m.to_row << "," << m.to_col << "," << m.puck_row
      << "," << m.puck_col;
}

}  // namespace gp
