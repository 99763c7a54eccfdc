// The analysis tool's commands, run in-process on files from the game's own writer.
#include "rules/analyse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "rules/reference_generator.h"
#include "rules/rules_fixture.h"
#include "rules/saved_game.h"
#include "temp_path.h"
#include "tools/analyse_run.h"

namespace gp::test {
namespace {

// Saves the fixture's game with the game's writer; the file's name.
std::string save(const RulesFixture& f, const std::string& name) {
  // The test's own name becomes part of the path, so the short name only has to differ between
  // files saved by the same test.
  const std::string path = gp::test::unique_temp_path("analyse_" + name) + ".tmp";
  std::ofstream(path, std::ios::binary) << write_saved_game(f.state.setup, f.state.game);
  return path;
}

// The fixture lives only for this call; what the test keeps is the file. A test that needs the
// position as well builds it again from the same string.
std::string save_board(const std::string& board, Side side, const std::string& name) {
  RulesFixture f;
  f.set_board(board, side);
  return save(f, name);
}

// Writes the six numbers of a move as the tool's JSON does, without spaces: from row and column,
// to row and column, puck row and column. The comma is added only once the text has something in
// it, so none leads.
std::string squares_json(const MoveKey& m) {
  const auto [fr, fc, tr, tc, pr, pc] = m;
  std::string text;
  for (int v : {fr, fc, tr, tc, pr, pc}) text += (text.empty() ? "" : ",") + std::to_string(v);
  return text;
}

// A White attacker behind the puck, a defender beside it and a Blocked square.
constexpr const char* kShotBoard = "..G../...../..A#./..*D./...../..a../...../g....";

// The expected text is built in full from the reference generator's moves, so the tool's order,
// count and spacing are all compared at once. The reference is taken as it comes, without sorting
// here, so it must already be in the tool's order.
TEST(AnalyseMoves, SortedListOfTheSideToMoveWithItsCount) {
  const std::string file = save_board(kShotBoard, Side::White, "moves");
  RulesFixture f;
  f.set_board(kShotBoard, Side::White);
  const auto expected_moves =
      ReferenceGenerator(f.state.setup, f.rules.plies().board(1), Side::White).moves();
  std::string expected =
      "{\"side\": 1, \"count\": " + std::to_string(expected_moves.size()) + ", \"moves\": [";
  for (std::size_t i = 0; i < expected_moves.size(); ++i)
    expected += (i ? ", [" : "[") + squares_json(expected_moves[i]) + "]";
  expected += "]}\n";

  const ToolRun run = analyse({"moves", file});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, expected);
  // White's attacker on row 3, column 3 steps onto the puck on row 4, column 3 and sends it on to
  // row 5, column 3.
  EXPECT_NE(run.out.find("[3,3,4,3,5,3]"), std::string::npos) << "a shot carries its puck square";
  EXPECT_EQ(analyse({"--seed", "77", "moves", file}).out, expected)
      << "the sorted list does not depend on the move order";
}

TEST(AnalyseMoves, CountIsWhatTheGeneratorLeaves) {
  // Two queens on an open 8 x 8 board with the puck in a corner: far fewer than 256 moves, and
  // the count is the list's length.
  const std::string file =
      save_board("*......./......../..D...../......../......../.....a../......../G......g",
                 Side::Black, "count");
  const ToolRun run = analyse({"moves", file});
  ASSERT_EQ(run.status, 0) << run.err;
  // The key with its quotes, colon and space is 9 characters long, so stoi starts on the first
  // digit and stops at the comma after the number.
  const int count = std::stoi(run.out.substr(run.out.find("\"count\": ") + 9));
  // Each move opens one bracket and the list around them opens one more, which is taken off.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '[') - 1, count);
  EXPECT_EQ(run.out.rfind("{\"side\": 2, ", 0), 0u);
}

// The two positions cover both ways a score reaches its limit here: a puck on the opponent's home
// row, and a side that cannot move.
TEST(AnalyseStatus, MobilityAndScoresWhiteFirst) {
  const std::string goal =
      save_board("G..../...../...../...../...../...../...../..*.g", Side::White, "goal");
  // The puck lies on row 8, Black's home row, so White's score is 32767 and Black's the same
  // number negated.
  EXPECT_EQ(analyse({"status", goal}).out, "{\"mobility\": [4, 3], \"status\": [32767, -32767]}\n");
  const std::string stuck =
      save_board("GDA##/DA###/###../..*../...../...../...../....g", Side::White, "stuck");
  // White's five pieces are shut in by each other and by Blocked squares. Their mobility is 0, and
  // White's score is that of a loss although the puck is still in midfield.
  const ToolRun run = analyse({"status", stuck});
  EXPECT_EQ(run.out.rfind("{\"mobility\": [0, ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\"status\": [-32767, "), std::string::npos) << run.out;
}

// Checks the divided count against two other outputs: its parts must add up to the undivided
// total, and its first moves must be those of the moves command.
TEST(AnalysePerft, CountAndDivide) {
  RulesFixture f;
  f.set_kickoff(6, "DA");
  const std::string file = save(f, "perft");
  EXPECT_EQ(analyse({"perft", file, "2"}).out, "{\"depth\": 2, \"nodes\": 2919}\n");

  const ToolRun divide = analyse({"perft", file, "2", "--divide"});
  ASSERT_EQ(divide.status, 0) << divide.err;
  const std::string head = "{\"depth\": 2, \"nodes\": 2919, \"divide\": [[";
  ASSERT_EQ(divide.out.substr(0, head.size()), head);
  // Each entry is [fr,fc,tr,tc,pr,pc,n], in the same order as the moves command lists them.
  std::istringstream entries(divide.out.substr(head.size() - 1));
  std::vector<std::string> first_moves;
  std::uint64_t sum = 0;
  // Reading starts at the inner of the two brackets that end the head, so the first entry looks
  // like the later ones. Each read stops at a closing bracket; the one that closes the whole list
  // yields text without an opening bracket, which ends the loop.
  for (std::string entry; std::getline(entries, entry, ']');) {
    const std::size_t open = entry.find('[');
    if (open == std::string::npos) break;
    entry = entry.substr(open + 1);
    // The last comma splits the move from its count: '1,3,1,2,0,0,40' would give the move
    // '1,3,1,2,0,0' and add 40 to the sum.
    const std::size_t last_comma = entry.rfind(',');
    first_moves.push_back(entry.substr(0, last_comma));
    sum += std::stoull(entry.substr(last_comma + 1));
  }
  EXPECT_EQ(sum, 2919u);
  // The moves output is rebuilt from the divide entries, so a missing, extra or reordered first
  // move shows up as a difference.
  std::string listed =
      "{\"side\": 2, \"count\": " + std::to_string(first_moves.size()) + ", \"moves\": [";
  for (std::size_t i = 0; i < first_moves.size(); ++i)
    listed += (i ? ", [" : "[") + first_moves[i] + "]";
  EXPECT_EQ(analyse({"moves", file}).out, listed + "]}\n");
}

TEST(AnalysePerft, WorksOnAGameInProgress) {
  // Two moves played through commit_move, White to move: the file is the game's own.
  RulesFixture f;
  f.set_kickoff(7, "AD");
  ASSERT_TRUE(f.game.is_legal(Move{1, 6, 3, 5, 3, 0, 0}));
  f.game.commit_move(ChosenMove{Move{1, 6, 3, 5, 3, 0, 0}, 0});
  // The side is set by hand between the two moves; White is also the side for which the reference
  // count below is taken.
  f.state.game.side_to_move = Side::White;
  ASSERT_TRUE(f.game.is_legal(Move{1, 3, 3, 4, 3, 0, 0}));
  f.game.commit_move(ChosenMove{Move{1, 3, 3, 4, 3, 0, 0}, 0});
  const std::string file = save(f, "in_progress");
  f.game.load_position();
  // The tool's count from the file must equal this count on the live fixture, and that in turn the
  // reference count made from the board.
  const std::uint64_t expected = perft(f.rules, 2);
  EXPECT_EQ(analyse({"perft", file, "2"}).out,
            "{\"depth\": 2, \"nodes\": " + std::to_string(expected) + "}\n");
  EXPECT_EQ(expected, reference_perft(f.state.setup, f.state.game.game_board, Side::White, 2));
}

TEST(Analyse, HelpGoesToStandardOutput) {
  // The handler can be null because neither set of words below names this command; only its usage
  // text is needed.
  const AnalyseCommand extra{"count", "count FILE", nullptr};
  // The second set asks for help after a command that lacks its file and depth: the help must win
  // over the complaint about them.
  for (const auto& args : {std::vector<std::string>{"--help"}, {"perft", "--help"}}) {
    const ToolRun help = analyse(args, std::span(&extra, 1));
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.err.empty());
    for (const char* usage : {"Usage: gridpuck-analyse [OPTION]... COMMAND FILE", "moves FILE",
                              "status FILE", "perft FILE DEPTH [--divide]", "count FILE"})
      EXPECT_NE(help.out.find(usage), std::string::npos) << usage;
  }
}

TEST(Analyse, ProblemsExitWithTwoAndOneLineOnStandardError) {
  RulesFixture f;
  f.set_kickoff(5);
  const std::string good = save(f, "good");
  const std::string damaged = gp::test::unique_temp_path("analyse_damaged") + ".tmp";
  // Keeping at most the first 300 bytes leaves a file that begins like a saved game but is cut
  // short.
  std::ofstream(damaged, std::ios::binary)
      << write_saved_game(f.state.setup, f.state.game).substr(0, 300);
  const std::string missing = gp::test::unique_temp_path("analyse_missing") + ".tmp";
  // The path ends in the process number, which the system can use again, so a leftover file of
  // that name is deleted first.
  std::remove(missing.c_str());
  // A fault of the options or of the command's name is told as the game tells its own: one
  // line and where the help is. A command's wrong arguments or file are one line.
  struct Case {
    std::vector<std::string> args;
    bool points_to_help;
  };
  // Depths 0 and 11 lie just outside the accepted range, and '2x' shows that digits followed by
  // other text are refused. An option that exists but does not belong to the command, such as
  // --divide with moves, counts as a fault of the options.
  const std::vector<Case> bad = {
      {{}, true},
      {{"fly", good}, true},
      {{"moves"}, false},
      {{"moves", good, "extra"}, false},
      {{"status"}, false},
      {{"perft", good}, false},
      {{"perft", good, "0"}, false},
      {{"perft", good, "11"}, false},
      {{"perft", good, "2x"}, false},
      {{"perft", good, "2", "3"}, false},
      {{"moves", missing}, false},
      {{"status", damaged}, false},
      {{"perft", damaged, "1"}, false},
      {{"moves", good, "--divide"}, true},
      {{"--seed"}, true},
      {{"--seed", "-1", "moves", good}, true},
      {{"--seed=-1", "moves", good}, true},
      {{"--seed", "x", "moves", good}, true},
      {{"--seed="}, true},
      {{"--divide=1", "perft", good, "1"}, true},
      {{"--bogus", "moves", good}, true},
      {{"-x", "moves", good}, true},
  };
  for (const Case& c : bad) {
    const ToolRun run = analyse(c.args);
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(run.status, kUsageError) << joined;
    EXPECT_TRUE(run.out.empty()) << joined;
    EXPECT_EQ(run.err.rfind("gridpuck-analyse: ", 0), 0u) << joined << run.err;
    const std::string help_line = "\nTry 'gridpuck-analyse -h' for more information.\n";
    // The help text begins with the newline that ends the problem's own line, so a message with
    // the pointer holds two newlines and one without it holds one.
    const bool points = run.err.ends_with(help_line);
    EXPECT_EQ(points, c.points_to_help) << joined << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), points ? 2 : 1)
        << joined << run.err;
  }
  EXPECT_NE(analyse({"moves", missing}).err.find(missing), std::string::npos)
      << "the message names the file";
}

// The added command prints how many words it was given and one random draw, which makes both
// visible in the output.
TEST(Analyse, ExtraCommandsGetTheWordsAndTheSeededRandomSource) {
  const AnalyseCommand draw{"draw", "draw WORDS",
                            [](AnalyseSession& s, std::ostream& out, std::ostream&) {
                              out << s.args.size() << " " << s.random.random_int(1000000) << "\n";
                              return 0;
                            }};
  const auto run = [&](std::vector<std::string> args) {
    return analyse(std::move(args), std::span(&draw, 1)).out;
  };
  // The words differ but their number does not, so equal output means that the seed alone decides
  // the draw.
  EXPECT_EQ(run({"--seed", "5", "draw", "a", "b"}), run({"--seed", "5", "draw", "x", "y"}));
  EXPECT_NE(run({"--seed", "5", "draw", "a", "b"}), run({"--seed", "6", "draw", "a", "b"}));
  // Two words are counted for 'draw a b': the command's own name is not among them.
  EXPECT_EQ(run({"draw", "a", "b"}).substr(0, 2), "2 ");
}

TEST(Analyse, AFailingCommandWritesNothingToStandardOutput) {
  const AnalyseCommand half{"half", "half",
                            [](AnalyseSession&, std::ostream& out, std::ostream& err) {
                              // Half an object is written before the command fails. It must not
                              // reach the caller's output, so what a command writes may be passed
                              // on only once its status is known.
                              out << "{\"partial\": ";
                              err << "gridpuck-analyse: gave up\n";
                              return kUsageError;
                            }};
  const ToolRun run = analyse({"half"}, std::span(&half, 1));
  EXPECT_EQ(run.status, kUsageError);
  EXPECT_TRUE(run.out.empty());
}

}  // namespace
}  // namespace gp::test
