// The gridpuck-analyse program itself: output and exit status as a shell sees them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Result {
  int exit_status = -1;
  std::string out;
};

// Runs the tool with the given arguments; stderr is discarded.
Result run_tool(const std::string& args) {
  const std::string command =
      std::string("'") + GRIDPUCK_BINARY_DIR + "/gridpuck-analyse' " + args + " 2>/dev/null";
  Result r;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) r.exit_status = WEXITSTATUS(status);
  return r;
}

TEST(AnalyseTool, CountsAndLists) {
  EXPECT_EQ(run_tool("perft 3 --cols 5").out, "perft 3: 90675\n");
  const Result moves = run_tool("moves --cols 6 --soccer");
  EXPECT_EQ(moves.exit_status, 0);
  EXPECT_NE(moves.out.find("moves: "), std::string::npos);
  const Result status = run_tool("status");
  EXPECT_EQ(status.exit_status, 0);
  EXPECT_NE(status.out.find("to move: black\n"), std::string::npos);
}

TEST(AnalyseTool, HelpAndUsageErrors) {
  const Result help = run_tool("--help");
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_NE(help.out.find("usage: gridpuck-analyse"), std::string::npos);
  for (const char* args : {"", "perft", "perft 99", "dance", "moves --cols 9", "status --nope"})
    EXPECT_EQ(run_tool(args).exit_status, 2) << args;
}

}  // namespace
