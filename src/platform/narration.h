// Narration for screen readers: one plain line per event of the game (a question asked, a move
// played, a move refused and why, the result), written outside the screen so that a screen
// reader or a braille display can follow the game from another terminal. Off unless asked for.
//
// GRIDPUCK_NARRATE=FILE appends the lines to FILE (follow it with `tail -f FILE`);
// GRIDPUCK_NARRATE=fd:N writes them to the open descriptor N (for example 3, opened by the shell
// with 3>FILE or 3>/dev/pts/5).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace gp {

inline constexpr const char* kNarrationVariable = "GRIDPUCK_NARRATE";

class Narration {
 public:
  virtual ~Narration() = default;
  // Whether anyone listens: callers may skip building the line when not.
  virtual bool active() const = 0;
  // One line; the line end is added.
  virtual void say(std::string_view line) = 0;
};

class SilentNarration final : public Narration {
 public:
  bool active() const override { return false; }
  void say(std::string_view) override {}
};

// The narration the setting (the variable's value, may be null) asks for: silent when it is
// null or empty; otherwise the file or the descriptor. A file that cannot be opened or a
// descriptor that is not open gives silence and the reason in problem.
std::unique_ptr<Narration> open_narration(const char* setting, std::string& problem);

}  // namespace gp
