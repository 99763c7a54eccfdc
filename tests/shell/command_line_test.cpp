// The gridpuck program's command line as a shell sees it: what goes to standard output and
// standard error, and the exit status, before any terminal is opened.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host_io.h"
#include "temp_path.h"

namespace {

struct Result {
  int exit_status = -1;
  std::string out;
  std::string err;
};

Result run_game(const std::string& args, const std::string& redirect_out = "") {
  const std::string err_file = gp::test::unique_temp_path("command_line_stderr") + ".txt";
  const std::string command = std::string("'") + GRIDPUCK_BINARY_DIR + "/gridpuck' " + args +
                              " 2>'" + err_file + "' </dev/null" + redirect_out;
  Result r;
  r.out = gp::test::run_command(command, &r.exit_status);
  r.err = gp::test::read_text(err_file);
  std::remove(err_file.c_str());
  return r;
}

TEST(GameCommandLine, LongOptionThatIsNotKnownExitsTwoWithTheUsage) {
  const Result r = run_game("--no-mouse");
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(r.err.rfind("gridpuck: unknown option --no-mouse\n", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("Usage: gridpuck"), std::string::npos);
}

TEST(GameCommandLine, ShortAndLongHelpAndVersion) {
  for (const char* help : {"-h", "--help"}) {
    const Result r = run_game(help);
    EXPECT_EQ(r.exit_status, 0) << help;
    EXPECT_EQ(r.out.rfind("Usage: gridpuck", 0), 0u) << help;
    EXPECT_TRUE(r.err.empty()) << help;
  }
  for (const char* version : {"-V", "--version"}) {
    const Result r = run_game(version);
    EXPECT_EQ(r.exit_status, 0) << version;
    EXPECT_EQ(r.out, std::string("gridpuck ") + GRIDPUCK_VERSION + "\n");
  }
}

TEST(GameCommandLine, TextThatCannotBeWrittenExitsOne) {
  for (const char* option : {"--help", "-V"}) {
    const Result r = run_game(option, " >/dev/full");
    EXPECT_EQ(r.exit_status, 1) << option;
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
  }
}

}  // namespace
