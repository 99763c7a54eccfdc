// The gridpuck-analyse program itself, on files from the game's own writer: output, standard
// error and exit status as a shell sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "host_io.h"
#include "rules/rules.h"
#include "rules/saved_game.h"
#include "temp_path.h"

namespace {

struct Result {
  int exit_status = -1;
  std::string out;
  std::string err;
};

// Runs the tool with the given arguments (already quoted for the shell where needed), after
// the shell commands in `before` (a limit, say).
Result run_tool(const std::string& args, const std::string& before = "") {
  const std::string err_file = gp::test::unique_temp_path("analyse_tool_stderr") + ".txt";
  const std::string command = before + std::string("'") + GRIDPUCK_BINARY_DIR +
                              "/gridpuck-analyse' " + args + " 2>'" + err_file + "'";
  Result r;
  r.out = gp::test::run_command(command, &r.exit_status);
  r.err = gp::test::read_text(err_file);
  return r;
}

// The kick-off on 5 columns, both sides with three attackers, saved as the game saves it.
std::string kickoff_file() {
  gp::GameSetup setup;
  gp::GameRecord game;
  gp::Random random;
  gp::Rules rules(setup, random);
  setup.board_rows = 8;
  setup.board_cols = 5;
  rules.setup_kickoff(game.game_board);
  game.side_to_move = gp::Side::Black;
  const std::string name = gp::test::unique_temp_path("analyse_tool_kickoff") + ".tmp";
  std::ofstream(name, std::ios::binary) << gp::write_saved_game(setup, game);
  return "'" + name + "'";
}

TEST(AnalyseTool, CountsListsAndScoresAFileOfTheGame) {
  const std::string file = kickoff_file();
  const Result perft = run_tool("perft " + file + " 3");
  EXPECT_EQ(perft.exit_status, 0) << perft.err;
  EXPECT_EQ(perft.out, "{\"depth\": 3, \"nodes\": 90675}\n");
  EXPECT_TRUE(perft.err.empty());
  EXPECT_EQ(run_tool("--seed 9 perft " + file + " 3").out, perft.out);
  EXPECT_EQ(run_tool("perft " + file + " 2 --divide")
                .out.rfind("{\"depth\": 2, \"nodes\": 1901, \"divide\": [[", 0),
            0u);
  EXPECT_EQ(run_tool("moves " + file).out.rfind("{\"side\": 2, \"count\": 48, \"moves\": [[", 0),
            0u);
  EXPECT_EQ(run_tool("status " + file).out.rfind("{\"mobility\": [", 0), 0u);
  const Result search = run_tool("--seed 3 search " + file + " 1");
  EXPECT_EQ(search.exit_status, 0) << search.err;
  EXPECT_EQ(search.out.rfind("{\"level\": 1, \"iterations\": [", 0), 0u) << search.out;
}

TEST(AnalyseTool, HelpAndProblems) {
  const Result help = run_tool("--help");
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_EQ(help.out.rfind("Usage: gridpuck-analyse ", 0), 0u);
  EXPECT_NE(help.out.find("search FILE LEVEL"), std::string::npos);
  EXPECT_TRUE(help.err.empty());
  const std::string file = kickoff_file();
  for (const std::string& args :
       std::vector<std::string>{"", "perft", "perft " + file, "perft " + file + " 99",
                                "dance " + file, "moves /nonexistent/GRIDPUCK.TMP",
                                "--nope moves " + file, "status " + file + " --divide"}) {
    const Result r = run_tool(args);
    EXPECT_EQ(r.exit_status, 2) << args;
    EXPECT_TRUE(r.out.empty()) << args;
    EXPECT_EQ(r.err.rfind("gridpuck-analyse: ", 0), 0u) << args;
    // One line, and for a wrong option or command the line that says where the help is.
    std::string problem = r.err;
    const std::string help_line = "Try 'gridpuck-analyse -h' for more information.\n";
    if (problem.ends_with(help_line)) problem.resize(problem.size() - help_line.size());
    EXPECT_EQ(std::count(problem.begin(), problem.end(), '\n'), 1) << args << ": " << r.err;
  }
}

// Issue: "--seed=3" was refused as an unknown option; only "--seed 3" was read.
TEST(AnalyseTool, SeedWithAnEqualsSignWasRefused) {
  const std::string file = kickoff_file();
  const Result spaced = run_tool("--seed 3 search " + file + " 2 --threads 1");
  const Result joined = run_tool("--seed=3 search " + file + " 2 --threads=1");
  EXPECT_EQ(joined.exit_status, 0) << joined.err;
  EXPECT_EQ(joined.out, spaced.out);
  EXPECT_NE(run_tool("--seed=4 search " + file + " 2 --threads=1").out, spaced.out);
  // "--" ends the options: a file named like an option can still be read.
  EXPECT_EQ(run_tool("--seed=3 search --threads=1 -- " + file + " 2").out, spaced.out);
}

// Issue: the first iteration's move is null, and neither the help nor the manual said why.
TEST(AnalyseTool, HelpDidNotSayWhyTheFirstIterationsMoveIsNull) {
  const Result search = run_tool("search " + kickoff_file() + " 1 --threads 1");
  EXPECT_NE(search.out.find("{\"depth\": 1, \"value\": "), std::string::npos) << search.out;
  EXPECT_NE(search.out.find(", \"move\": null, "), std::string::npos) << search.out;
  const Result help = run_tool("--help");
  for (const char* why : {"first iteration (depth 1) sees none of the opponent's replies",
                          "taken only when it wins at once"})
    EXPECT_NE(help.out.find(why), std::string::npos) << why;
  const std::string manual =
      gp::test::read_text(std::string(GRIDPUCK_SOURCE_DIR) + "/man/gridpuck-analyse.1");
  EXPECT_NE(manual.find("sees none of the opponent's replies"), std::string::npos);
}

TEST(AnalyseTool, ReadsStandardInputForADash) {
  const std::string file = kickoff_file();
  const Result from_file = run_tool("perft " + file + " 2");
  const Result from_input = run_tool("perft - 2 <" + file);
  EXPECT_EQ(from_input.exit_status, 0) << from_input.err;
  EXPECT_EQ(from_input.out, from_file.out);
  const Result damaged = run_tool("moves - </dev/null");
  EXPECT_EQ(damaged.exit_status, 2);
  EXPECT_EQ(damaged.err, "gridpuck-analyse: standard input is not a sound saved game\n");
}

TEST(AnalyseTool, VersionAndHelpSayHowRowsAndSidesAreCounted) {
  for (const char* option : {"--version", "-V"}) {
    const Result version = run_tool(option);
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.out.rfind(std::string("gridpuck-analyse ") + GRIDPUCK_VERSION + "\n", 0), 0u);
  }
  const Result help = run_tool("-h");
  EXPECT_NE(help.out.find("row 1 is White's home row"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("Side 1 is White, side 2 Black"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("- for standard input"), std::string::npos) << help.out;
  std::size_t start = 0;
  for (std::size_t end; (end = help.out.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 80u) << help.out.substr(start, end - start);
}

TEST(AnalyseTool, OutputThatCannotBeWrittenExitsOne) {
  const Result r = run_tool("perft " + kickoff_file() + " 1 >/dev/full");
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

// Issue: "moves /dev/zero" grew to 4 GB in five seconds and ended with std::bad_alloc under a
// memory limit. It now stops at once after a saved game's worth, with a message. (A time limit,
// not a memory limit, keeps a fault short: the sanitizers need a large address space.)
TEST(AnalyseTool, EndlessInputIsReadOnlyAsFarAsASavedGameGoes) {
  const Result r = run_tool("moves /dev/zero", "exec timeout 2 ");
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_EQ(r.err, "gridpuck-analyse: cannot read /dev/zero: larger than 65536 bytes\n");
  const Result piped = run_tool("moves - </dev/zero", "exec timeout 2 ");
  EXPECT_EQ(piped.exit_status, 2);
  EXPECT_EQ(piped.err, "gridpuck-analyse: cannot read standard input: larger than 65536 bytes\n");
}

}  // namespace
