// The gridpuck program's command line as a shell sees it: what goes to standard output and
// standard error, and the exit status, before any terminal is opened.
#include <gtest/gtest.h>

#include <algorithm>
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

Result run_program(const std::string& program, const std::string& args,
                   const std::string& redirect_out = "") {
  const std::string err_file = gp::test::unique_temp_path("command_line_stderr") + ".txt";
  const std::string command = std::string("'") + GRIDPUCK_BINARY_DIR + "/" + program + "' " + args +
                              " 2>'" + err_file + "' </dev/null" + redirect_out;
  Result r;
  r.out = gp::test::run_command(command, &r.exit_status);
  r.err = gp::test::read_text(err_file);
  std::remove(err_file.c_str());
  return r;
}

Result run_game(const std::string& args, const std::string& redirect_out = "") {
  return run_program("gridpuck", args, redirect_out);
}

// Issue: an unknown option printed the whole help on standard error, where its first line
// scrolled away; now it is one line and where to find the help, as GNU programs do.
TEST(GameCommandLine, UnknownOptionPrintedTheWholeHelpOnStandardError) {
  const Result r = run_game("--no-mouse");
  EXPECT_EQ(r.exit_status, 2);
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(r.err,
            "gridpuck: unknown option --no-mouse\n"
            "Try 'gridpuck -h' for more information.\n");
}

TEST(GameCommandLine, ABadValueOfALongOptionIsOneLineAndExitTwo) {
  for (const char* args : {"--think=soon", "--think 0", "--think", "--record=", "--assist=1"}) {
    const Result r = run_game(args);
    EXPECT_EQ(r.exit_status, 2) << args;
    EXPECT_TRUE(r.out.empty()) << args;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << args << ": " << r.err;
    EXPECT_NE(r.err.find("Try 'gridpuck -h'"), std::string::npos) << args << ": " << r.err;
  }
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
    EXPECT_EQ(r.out.rfind(std::string("gridpuck ") + GRIDPUCK_VERSION + "\n", 0), 0u) << r.out;
  }
}

// Issue: --version gave the version alone; GNU programs add the copyright and the licence.
// The holder and the year are the ones LICENSE names.
TEST(GameCommandLine, VersionLackedTheCopyrightAndLicenceLines) {
  const std::string licence = gp::test::read_text(std::string(GRIDPUCK_SOURCE_DIR) + "/LICENSE");
  const std::string prefix = "Copyright (c) ";
  const std::size_t start = licence.find(prefix);
  ASSERT_NE(start, std::string::npos);
  const std::string holder =
      licence.substr(start + prefix.size(), licence.find('\n', start) - start - prefix.size());
  for (const char* program : {"gridpuck", "gridpuck-analyse"}) {
    const Result r = run_program(program, "--version");
    EXPECT_EQ(r.out.rfind(std::string(program) + " " + GRIDPUCK_VERSION + "\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\nCopyright (C) " + holder + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nLicense MIT: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("NO WARRANTY"), std::string::npos) << r.out;
  }
}

// Issue: the game's help began "Usage:", the tool's "usage:", and their faults read apart.
TEST(GameCommandLine, BothProgramsWriteUsageAndTheirFaultsAlike) {
  for (const char* program : {"gridpuck", "gridpuck-analyse"}) {
    const Result help = run_program(program, "-h");
    EXPECT_EQ(help.out.rfind("Usage: " + std::string(program) + " [OPTION]...", 0), 0u) << help.out;
    const Result wrong = run_program(program, "--nope");
    EXPECT_EQ(wrong.exit_status, 2);
    EXPECT_EQ(wrong.err, std::string(program) + ": unknown option --nope\nTry '" + program +
                             " -h' for more information.\n");
  }
}

// Issue: the manual pages' header and footer said "BSD" ("BSD Games Manual" and a bare .Os)
// where they should name GRIDPUCK and its version. The installed copies are made in the build.
TEST(ManualPages, HeaderAndFooterSaidBsdInsteadOfGridpuckAndItsVersion) {
  for (const char* page : {"gridpuck.6", "gridpuck-analyse.1"}) {
    const std::string text = gp::test::read_text(std::string(GRIDPUCK_BINARY_DIR) + "/man/" + page);
    EXPECT_NE(text.find("\n.ds doc-volume-operating-system GRIDPUCK\n.Dt "), std::string::npos)
        << page;
    EXPECT_NE(text.find(std::string("\n.Os GRIDPUCK ") + GRIDPUCK_VERSION + "\n"),
              std::string::npos)
        << page;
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
