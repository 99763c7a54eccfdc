// GRIDPUCK: reads the command line, opens the terminal and runs the program on it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/terminal_platform.h"
#include "shell/program.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  const gp::StartupOptions options = gp::parse_command_line(argc, argv);
  if (options.show_help) {
    std::fputs(gp::usage_text().c_str(), stdout);
    return EXIT_SUCCESS;
  }
  if (options.show_version) {
    std::fputs(gp::version_text().c_str(), stdout);
    return EXIT_SUCCESS;
  }

  std::string error;
  std::unique_ptr<gp::TerminalPlatform> platform = gp::open_terminal_platform(error);
  if (!platform) {
    std::fprintf(stderr, "gridpuck: %s\n", error.c_str());
    return EXIT_FAILURE;
  }
  gp::Program program(*platform);
  const int status = program.run(options, std::getenv("NO_COLOR"));
  platform->end();
  if (program.already_running()) std::fprintf(stderr, "%s\n", gp::kAlreadyRunningMessage);
  return status;
}
