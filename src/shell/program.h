// The whole program on a platform: the single-copy lock, start-up with the title screen, the
// three state files, the match loop and shut-down. main builds the real platform and runs
// this; tests run it on the fake platform and then look at the screen and the files.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/text_screen.h"
#include "rules/random.h"
#include "rules/game.h"
#include "rules/rules.h"
#include "shell/shell_console.h"
#include "screen/events.h"
#include "shell/function_keys.h"
#include "shell/game_shell.h"
#include "shell/shared_state.h"
#include "shell/startup.h"
#include "shell/state_files.h"

namespace gp {

inline constexpr const char* kAlreadyRunningMessage =
    "gridpuck: another copy is already running in this directory; leaving it alone.";

class Program {
 public:
  explicit Program(Platform& platform);

  // Runs the program to its end and gives the exit status. A second copy in the same
  // directory leaves at once with status 1 and already_running() set, touching nothing.
  int run(const StartupOptions& options, const char* no_color_env);
  bool already_running() const { return already_running_; }

  SharedState& state() { return state_; }
  TextScreen& screen() { return screen_; }
  ShellConsole& console() { return console_; }

 private:
  Platform& platform_;
  TextScreen screen_;
  SharedState state_;
  Random random_;
  Events events_;
  ShellConsole console_;
  Rules rules_;
  Game game_;
  FunctionKeys keys_;
  StateFiles files_;
  GameShell shell_;
  bool already_running_ = false;
};

}  // namespace gp
