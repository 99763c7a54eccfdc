// The console as the game shell uses it: the screen layer's console over the shell's records,
// plus the whole shared state, which only the shell sees.
#pragma once

#include "screen/console.h"
#include "shell/shared_state.h"

namespace gp {

inline ScreenRecords screen_records(SharedState& state) {
  return ScreenRecords{state.setup,   state.game,    state.turn,
                       state.players, state.display, state.assist};
}

class ShellConsole : public Console {
 public:
  ShellConsole(Platform& platform, TextScreen& screen, SharedState& state, Random& random,
               Events& events)
      : Console(platform, screen, screen_records(state), random, events), state_(state) {}

  SharedState& state() { return state_; }
  const SharedState& state() const { return state_; }

 private:
  SharedState& state_;
};

}  // namespace gp
