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

// The platform as the program sees it: everything is passed through, except that the Ctrl+C
// key (character 3, the terminal being in raw mode) becomes F1 wherever F1 opens the quit box,
// and on the title screen ends the program.
class QuitKeyPlatform final : public Platform, private Keyboard {
 public:
  explicit QuitKeyPlatform(Platform& inner) : inner_(inner) {}
  // Where to find whether F1 is enabled now, and whether the match has started.
  void attach(const Events& events, const FunctionKeys& keys) {
    events_ = &events;
    keys_ = &keys;
  }

  Keyboard& keyboard() override { return *this; }
  MouseDevice& mouse() override { return inner_.mouse(); }
  Clock& clock() override { return inner_.clock(); }
  Sound& sound() override { return inner_.sound(); }
  FileSystem& files() override { return inner_.files(); }
  DebugLog& log() override { return inner_.log(); }
  void present(const TextScreen& screen) override { inner_.present(screen); }
  void idle(const TextScreen& screen) override { inner_.idle(screen); }
  int colour_count() override { return inner_.colour_count(); }
  OutsideStop outside_stop() override { return inner_.outside_stop(); }

 private:
  std::string read_key() override;
  void discard_keys() override { inner_.keyboard().discard_keys(); }

  Platform& inner_;
  const Events* events_ = nullptr;
  const FunctionKeys* keys_ = nullptr;
};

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
  QuitKeyPlatform platform_;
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
