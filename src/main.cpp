// GRIDPUCK: reads the command line, locks the state directory, opens the terminal and runs the
// program on it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "computer/fast_search.h"
#include "computer/ponderer.h"
#include "platform/terminal_platform.h"
#include "shell/program.h"
#include "shell/startup.h"

namespace {

// Writes the whole text to standard output; false, with the reason on standard error, when it
// did not all arrive (a full device, a closed pipe), so the caller can exit with a failure.
bool print_all(const std::string& text) {
  const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  if (!written)
    std::fprintf(stderr, "gridpuck: cannot write to standard output: %s\n", std::strerror(errno));
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  gp::StartupOptions options = gp::parse_command_line(argc, argv);
  if (!options.problem.empty()) {
    std::fputs(gp::command_line_problem_text(options.problem).c_str(), stderr);
    return gp::kExitBadOption;
  }
  if (options.show_help || options.show_version) {
    const std::string text = options.show_help ? gp::usage_text() : gp::version_text();
    return print_all(text) ? EXIT_SUCCESS : gp::kExitWriteFailed;
  }

  // A bad thread setting is said once, before the terminal is taken over.
  if (const std::string problem = gp::search_thread_choice().problem; !problem.empty())
    std::fprintf(stderr, "gridpuck: %s\n", problem.c_str());
  // So are the environment's settings of the long options that cannot be used.
  const gp::OptionEnvironment environment{std::getenv("GRIDPUCK_ASSIST"),
                                          std::getenv("GRIDPUCK_RECORD"),
                                          std::getenv("GRIDPUCK_THINK_SECONDS")};
  for (const std::string& problem : gp::apply_option_environment(options, environment))
    std::fprintf(stderr, "gridpuck: %s\n", problem.c_str());

  gp::TerminalOptions terminal;
  // The lock first, so that a copy that may not run leaves without touching the terminal.
  terminal.state_files = std::make_shared<gp::DiskFileSystem>(gp::state_directory(terminal));
  const std::string refusal = gp::lock_refusal(terminal.state_files->acquire_instance_lock());
  if (!refusal.empty()) {
    std::fprintf(stderr, "%s\n", refusal.c_str());
    return EXIT_FAILURE;
  }

  std::string error;
  // Whether the run is monochrome before the terminal is asked: NO_COLOR or M, unless C.
  terminal.white_on_black_as_default = !gp::detect_colour(options, 8, std::getenv("NO_COLOR"));
  std::unique_ptr<gp::TerminalPlatform> platform = gp::open_terminal_platform(error, terminal);
  if (!platform) {
    std::fprintf(stderr, "gridpuck: %s\n", error.c_str());
    return EXIT_FAILURE;
  }
  gp::Program program(*platform);
  // The computer thinks on the player's time unless GRIDPUCK_PONDER=0.
  if (gp::pondering_allowed(std::getenv("GRIDPUCK_PONDER")))
    program.shell().set_ponder_mode(gp::Ponderer::Mode::kBackground);
  const int status = program.run(options, std::getenv("NO_COLOR"));
  platform->end();
  if (!program.refusal().empty()) std::fprintf(stderr, "%s\n", program.refusal().c_str());
  return status;
}
