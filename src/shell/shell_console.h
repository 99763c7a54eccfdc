// The console as the game shell uses it: the screen layer's console over the shell's records,
// plus the whole shared state, which only the shell sees.
#pragma once

#include "screen/console.h"
#include "shell/shared_state.h"

namespace gp {

class ShellConsole : public Console {
 public:
  ShellConsole(Platform& platform, TextScreen& screen, SharedState& state, Random& random,
               Events& events)
      : Console(platform, screen, static_cast<ScreenState&>(state), random, events),
        state_(state) {}

  SharedState& state() { return state_; }
  const SharedState& state() const { return state_; }

 private:
  SharedState& state_;
};

}  // namespace gp
