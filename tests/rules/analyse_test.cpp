// The analysis tool's commands, run in-process.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rules/analyse.h"
#include "rules/saved_game.h"
#include "rules_fixture.h"

namespace gp::test {
namespace {

// Runs the analysis tool inside the test process and compares its exit status and its two output
// streams with expected text. A helper puts the program name in front of the given arguments,
// calls run_analyse with string streams and returns what came back. Expected values are either
// fixed text or worked out a second way, from another command's output or from the rules classes
// directly. The helper keeps nothing between calls, and the one file written to disk is removed at
// the end of its test.
struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

ToolRun analyse(std::vector<std::string> args, std::span<const AnalyseCommand> extra = {}) {
  // The name must go in before the pointers are taken: inserting moves the strings and would leave
  // earlier c_str() pointers dangling.
  args.insert(args.begin(), "gridpuck-analyse");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  const int status =
      run_analyse(static_cast<int>(argv.size()), argv.data(), out, err, extra);
  return {status, out.str(), err.str()};
}

TEST(Analyse, PerftWithAndWithoutDivide) {
  EXPECT_EQ(analyse({"perft", "2", "--cols", "5"}).out, "perft 2: 1901\n");
  EXPECT_EQ(analyse({"perft", "1", "--cols", "6", "--backward"}).out, "perft 1: 60\n");
  EXPECT_EQ(analyse({"perft", "2", "--cols", "8", "--soccer"}).out, "perft 2: 4114\n");
  const ToolRun divide = analyse({"--divide", "perft", "2", "--lineup", "DA", "--cols", "6"});
  EXPECT_EQ(divide.status, 0);
  std::istringstream lines(divide.out);
  std::uint64_t sum = 0;
  int moves = 0;
  for (std::string line; std::getline(lines, line);) {
    // The total comes after the lines it sums, so the sum is complete when it is compared. The
    // prefix "perft 2: " is nine characters long, hence substr(9).
    if (line.rfind("perft 2: ", 0) == 0) {
      EXPECT_EQ(std::to_string(sum), line.substr(9));
      continue;
    }
    sum += std::stoull(line.substr(line.find(": ") + 2));
    ++moves;
  }
  // Divide prints one line per first move, so the number of those lines must equal the count
  // reported by moves for the same kick-off.
  const std::string listed = analyse({"moves", "--lineup", "DA", "--cols", "6"}).out;
  EXPECT_NE(listed.find("moves: " + std::to_string(moves) + "\n"), std::string::npos);
}

TEST(Analyse, MovesListsTheSideToMove) {
  const ToolRun run = analyse({"moves", "--cols", "5", "--side", "white", "--seed", "3"});
  EXPECT_EQ(run.status, 0);
  // The newlines at both ends make this match a whole line, not part of a longer one.
  EXPECT_NE(run.out.find("\n3,2->4,2\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("moves: "), std::string::npos);
  EXPECT_EQ(run.out, analyse({"moves", "--cols", "5", "--side", "white", "--seed", "3"}).out)
      << "the same seed gives the same order";
}

TEST(Analyse, StatusOfABoardText) {
  // The puck lies on row 8, the row of Black's goalie, so the game is already decided and the two
  // scores are 32767 and its negative.
  const ToolRun run = analyse({"status", "--side", "white", "--board",
                           "G..../...../...../...../...../...../...../..*.g"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "board: G..../...../...../...../...../...../...../..*.g\n"
            "to move: white\n"
            "white: mobility 4 score 32767\n"
            "black: mobility 3 score -32767\n"
            "result: white has scored\n");
  // White's goalie and four other pieces are shut in by one another and by the # squares, so the
  // side to move has nowhere to go.
  const ToolRun stuck = analyse({"status", "--side", "white", "--board",
                             "GDA##/DA###/###../..*../...../...../...../....g"});
  EXPECT_NE(stuck.out.find("result: white cannot move, black wins\n"), std::string::npos);
}

TEST(Analyse, ReadsASavedGame) {
  RulesFixture f;
  f.set_kickoff(7, "AD");
  f.state.side_to_move = kWhite;
  const std::string path = ::testing::TempDir() + "analyse_saved_game.tmp";
  // The temporary stream closes at the end of this statement, so the whole file is written before
  // the tool opens it.
  std::ofstream(path, std::ios::binary) << write_saved_game(f.state);
  const ToolRun run = analyse({"perft", "1", "--saved", path});
  EXPECT_EQ(run.status, 0) << run.err;
  // The side to move was changed after the kick-off was set up, so the position is loaded again
  // and copied to ply 1 before its moves are counted.
  f.rules.load_game_position();
  f.rules.copy_position(1);
  EXPECT_EQ(run.out, "perft 1: " + std::to_string(f.rules.generate_moves(1)) + "\n");
  // Opening the file again empties it, leaving a text that breaks off too early to be a saved
  // game.
  std::ofstream(path, std::ios::binary) << "1 0 3";
  EXPECT_EQ(analyse({"perft", "1", "--saved", path}).status, kUsageError);
  std::remove(path.c_str());
}

TEST(Analyse, HelpAndErrors) {
  const ToolRun help = analyse({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("perft DEPTH"), std::string::npos);
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"fly"},
      {"perft"},
      {"perft", "0"},
      {"perft", "12"},
      {"perft", "2x"},
      {"moves", "extra"},
      {"moves", "--cols", "4"},
      {"moves", "--cols"},
      {"moves", "--lineup", "AX"},
      {"moves", "--side", "red"},
      {"moves", "--seed", "-1"},
      {"moves", "--bogus"},
      {"moves", "--board", "G..../....."},
      {"moves", "--board", "G...*/...../...../...../...../...../...../..*.g"},
      {"moves", "--board", "G..../...../...../...../...../...../...../..*.g", "--cols", "5"},
      {"moves", "--soccer", "--lineup", "AA"},
      {"moves", "--saved", "/nonexistent/dir/GRIDPUCK.TMP"},
  };
  for (const auto& args : bad) {
    const ToolRun run = analyse(args);
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_EQ(run.status, kUsageError) << joined;
    // A rejected command line must leave standard output empty; the message goes to the error
    // stream only.
    EXPECT_TRUE(run.out.empty()) << joined;
    EXPECT_NE(run.err.find("gridpuck-analyse: "), std::string::npos) << joined;
  }
}

TEST(Analyse, ExtraCommandsSeeTheSession) {
  const AnalyseCommand count{"count", "count  number of the side's pieces",
                             [](AnalyseSession& s, std::ostream& out, std::ostream&) {
                               out << s.rules.piece_list[0][s.state.side_to_move].count << " "
                                   << s.args.size() << "\n";
                               return 0;
                             }};
  const ToolRun run = analyse({"count", "a", "b", "--soccer"}, std::span(&count, 1));
  EXPECT_EQ(run.status, 0);
  // Seven pieces for the soccer side to move, and two arguments, "a" and "b": neither the
  // command's name nor the option is counted.
  EXPECT_EQ(run.out, "7 2\n");
  EXPECT_NE(analyse({"--help"}, std::span(&count, 1)).out.find("count  number"),
            std::string::npos);
}

}  // namespace
}  // namespace gp::test
