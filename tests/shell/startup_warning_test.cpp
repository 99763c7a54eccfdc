// The program's start-up seen from outside: a bad thread setting is said once on standard
// error before anything else, and the run goes on with the default.
#include <gtest/gtest.h>

#include <string>

#include "host_io.h"
#include "temp_path.h"

namespace {

TEST(StartUp, ABadThreadSettingGivesOneLineOnStandardErrorAndTheDefault) {
  for (const std::string bad : {"0", "65", "many"}) {
    const std::string err_file = gp::test::unique_temp_path("startup_stderr") + ".txt";
    // Without a terminal the program stops at once, after the setting was looked at.
    const std::string command =
        "GRIDPUCK_THREADS=" + bad +
        " TERM=dumb '" GRIDPUCK_BINARY_DIR "/gridpuck' </dev/null >/dev/null 2>'" + err_file + "'";
    int status = -1;
    gp::test::run_command(command, &status);
    const std::string err = gp::test::read_text(err_file);
    EXPECT_EQ(status, 1) << bad;
    const std::string first_line = err.substr(0, err.find('\n') + 1);
    EXPECT_EQ(first_line.rfind("gridpuck: GRIDPUCK_THREADS=\"" + bad +
                                   "\" is not a number from 1 to 64; the computer uses ",
                               0),
              0u)
        << err;
    EXPECT_EQ(err.find("GRIDPUCK_THREADS", first_line.size()), std::string::npos) << err;
  }
}

TEST(StartUp, AGoodThreadSettingIsNotMentioned) {
  const std::string err_file = gp::test::unique_temp_path("startup_stderr") + ".txt";
  const std::string command = "GRIDPUCK_THREADS=2 TERM=dumb '" GRIDPUCK_BINARY_DIR
                              "/gridpuck' </dev/null >/dev/null 2>'" +
                              err_file + "'";
  gp::test::run_command(command);
  EXPECT_EQ(gp::test::read_text(err_file).find("GRIDPUCK_THREADS"), std::string::npos);
}

}  // namespace
