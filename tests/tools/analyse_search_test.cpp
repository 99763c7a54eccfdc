/*
 * Checks the analysis tool's search command by running it in-process and comparing its JSON
 * output, error text and exit status. Each test turns a board string into a saved game through the
 * fixture, which writes it to a temporary file, and then passes that file's name to the tool among
 * the command's words. The expected results come from fixed text, from a second run with other
 * options, or from a reference search made directly on the same position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "computer/computer_fixture.h"
#include "rules/saved_game.h"
#include "temp_path.h"
#include "tools/analyse_run.h"

namespace gp::test {
namespace {

using Result = ToolRun;

class AnalyseSearchTest : public ::testing::Test {
 protected:
  // A saved game of the position with the given side to move.
  std::string save(const std::string& board, Side side) {
    ComputerFixture f;
    f.set_board(board, side);
    f.state.game.round_no = f.state.game.move_no = 1;
    // The path helper returns the same name for the same stem within one test, so the counter
    // keeps a second save from overwriting the first.
    const std::string name =
        unique_temp_path("analyse_search") + "_" + std::to_string(files_++) + ".tmp";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool opens it.
    std::ofstream(name, std::ios::binary) << write_saved_game(f.state.setup, f.state.game);
    return name;
  }

  Result run(std::vector<std::string> words) { return analyse(std::move(words)); }

  int files_ = 0;
};

// The attacker on row 4, column 3 steps onto the puck on row 3, column 3 and sends it to row 1,
// White's home row.
TEST_F(AnalyseSearchTest, AGoalInOneIsOneIterationWithTheShot) {
  const std::string file = save("G..../...../..*../..a../...../A..../...../....g", Side::Black);
  const Result r = run({"search", file, "3"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string head =
      "{\"level\": 3, \"iterations\": [{\"depth\": 1, \"value\": 32767, \"move\": "
      "[4,3,3,3,1,3], \"evals\": ";
  ASSERT_EQ(r.out.substr(0, head.size()), head) << r.out;
  const std::string tail = r.out.substr(head.size());
  EXPECT_GT(std::stoi(tail), 0);
  // Past the digits only the closing brackets may follow, so a second iteration would fail here.
  EXPECT_EQ(tail.substr(tail.find_first_not_of("0123456789")), "}]}\n");
}

TEST_F(AnalyseSearchTest, EveryIterationIsReportedAndTheSeedRepeatsTheRun) {
  const std::string file = save("..G../.A.../...../..*d./...../..D../...a./g....", Side::White);
  // One thread, so that the evaluation counts repeat too.
  const Result a = run({"search", file, "2", "--seed", "17", "--threads", "1"});
  // The options stand before the command here and after it above; both orders must give the same
  // run.
  const Result b = run({"--seed", "17", "--threads", "1", "search", file, "2"});
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(a.out.rfind("{\"level\": 2, \"iterations\": [{\"depth\": 1, \"value\": ", 0), 0u)
      << a.out;
  EXPECT_NE(a.out.find("\"move\": null"), std::string::npos);  // depth 1 adopts no move
  EXPECT_NE(a.out.find("{\"depth\": 3, "), std::string::npos);
  // With the line before, this pins level 2 to a last iteration of depth 3.
  EXPECT_EQ(a.out.find("{\"depth\": 4, "), std::string::npos);

  // The values are the search's own: the same search run directly gives the same last value.
  ComputerFixture f;
  f.set_board("..G../.A.../...../..*d./...../..D../...a./g....", Side::White);
  f.game.load_position();
  const int exact = reference_negamax(f.rules, 1, 3);
  EXPECT_NE(a.out.find("{\"depth\": 3, \"value\": " + std::to_string(exact) + ", "),
            std::string::npos)
      << a.out;
}

// The game's search and the plain one give the same value and move after every iteration;
// only the number of evaluations differs.
TEST_F(AnalyseSearchTest, PlainAndGameSearchAgreeOnEveryIteration) {
  const std::string file = save("..G../.A.../...../..*d./...../..D../...a./g....", Side::White);
  const auto without_counts = [](std::string json) {
    // Each pass cuts from the key up to, but not including, the closing brace, so '"evals": 12}'
    // becomes '}' and the loop ends when no key is left.
    for (std::size_t at; (at = json.find("\"evals\": ")) != std::string::npos;) {
      const std::size_t end = json.find('}', at);
      json.erase(at, end - at);
    }
    return json;
  };
  for (const char* threads : {"1", "4"}) {
    const Result plain = run({"--seed", "5", "search", file, "3", "--plain"});
    const Result game = run({"--seed", "5", "search", file, "3", "--threads", threads});
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(game.status, 0) << game.err;
    EXPECT_EQ(without_counts(game.out), without_counts(plain.out)) << threads;
  }
  EXPECT_EQ(run({"search", file, "3", "--threads", "0"}).status, 2);
  EXPECT_EQ(run({"perft", file, "2", "--plain"}).status, 2);
}

// A bad GRIDPUCK_THREADS is named on stderr and the search still runs, on the default; with
// --threads the setting is not used and not named.
TEST_F(AnalyseSearchTest, ABadThreadSettingIsNamedAndTheSearchGoesOn) {
  const std::string file = save("G..../...../..*../..a../...../A..../...../....g", Side::Black);
  const char* saved = std::getenv("GRIDPUCK_THREADS");
  // Copied at once, because setenv may invalidate the pointer that getenv returned.
  const std::string kept = saved ? saved : "";
  setenv("GRIDPUCK_THREADS", "65", 1);
  const Result bad = run({"search", file, "2"});
  const Result given = run({"search", file, "2", "--threads", "2"});
  // A variable that was not set before is removed again, not left as an empty string.
  if (saved)
    setenv("GRIDPUCK_THREADS", kept.c_str(), 1);
  else
    unsetenv("GRIDPUCK_THREADS");
  EXPECT_EQ(bad.status, 0);
  EXPECT_NE(bad.out.find("\"iterations\""), std::string::npos);
  EXPECT_NE(bad.err.find("GRIDPUCK_THREADS=\"65\" is not a number from 1 to 64"), std::string::npos)
      << bad.err;
  EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1);
  EXPECT_EQ(given.status, 0);
  EXPECT_TRUE(given.err.empty()) << given.err;
}

TEST_F(AnalyseSearchTest, BadArgumentsExitWithStatusTwo) {
  const std::string file = save("G..../...../..*../..a../...../A..../...../....g", Side::Black);
  std::ofstream(::testing::TempDir() + "analyse_search_bad.tmp") << "not a saved game\n";
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"search", file, "0"},
           {"search", file, "10"},
           {"search", file, "two"},
           {"search", file},
           {"search", file, "2", "extra"},
           {"search", ::testing::TempDir() + "missing.tmp", "2"},
           {"search", ::testing::TempDir() + "analyse_search_bad.tmp", "2"}}) {
    const Result r = run(words);
    EXPECT_EQ(r.status, kUsageError) << words.back();
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(r.err.empty());
  }
}

}  // namespace
}  // namespace gp::test
