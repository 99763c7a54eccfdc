// GRIDPUCK: reads the command line, opens the terminal and runs the program on it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/terminal_platform.h"
#include "platform/text_screen.h"
#include "rules/random.h"
#include "screen/console.h"
#include "screen/sample_session.h"
#include "shell/events.h"
#include "shell/shared_state.h"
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
  gp::TextScreen screen;
  gp::SharedState state;
  gp::Random random;
  gp::Events events(*platform, screen);
  gp::Console console(*platform, screen, state, random, events);
  // Until the match loop exists there is nothing to save: a stop from outside ends at once.
  events.set_outside_stop_handler([&platform](gp::OutsideStop) {
    platform->end();
    std::exit(EXIT_SUCCESS);
  });
  const int status = gp::run_sample_session(console, options, std::getenv("NO_COLOR"));
  platform->end();
  return status;
}
