// The whole program on a platform: the single-copy lock, start-up with the title screen, the
// three state files, the match loop and shut-down. main builds the real platform and runs
// this; tests run it on the fake platform and then look at the screen and the files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/text_screen.h"
#include "rules/game.h"
#include "rules/random.h"
#include "rules/rules.h"
#include "screen/events.h"
#include "shell/function_keys.h"
#include "shell/game_shell.h"
#include "shell/shared_state.h"
#include "shell/shell_console.h"
#include "shell/startup.h"
#include "shell/state_files.h"

namespace gp {

// The line for standard error when the single-copy lock keeps the program from starting:
// another copy holds it, or the directory cannot be used at all. Empty when the program may run
// (the lock is held, or nothing can lock on that file system: lock_notices tells then).
std::string lock_refusal(const LockResult& lock);
// The title screen's lines when nothing can lock the directory; empty otherwise.
std::vector<std::string> lock_notices(const LockResult& lock);

class Program {
 public:
  explicit Program(Platform& platform);

  // Runs the program to its end and gives the exit status. When the single-copy lock refuses
  // (lock_refusal) it leaves at once with status 1, touching nothing, and refusal() gives the
  // line for standard error; a second copy in the same directory has already_running() set.
  // Where nothing can lock, it plays on and says so on the title screen.
  int run(const StartupOptions& options, const char* no_color_env);
  bool already_running() const { return already_running_; }
  const std::string& refusal() const { return refusal_; }

  SharedState& state() { return state_; }
  TextScreen& screen() { return screen_; }
  ShellConsole& console() { return console_; }
  GameShell& shell() { return shell_; }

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
  std::string refusal_;
};

}  // namespace gp
