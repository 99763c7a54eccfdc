// The terminal platform's signal handling (what each signal does: platform/terminal_platform.h).
// The handlers only note what came; the platform asks at its next safe point. A fatal signal,
// or an exit that skips the platform's end(), gives the terminal back on its way out with what
// prepare_terminal_restore recorded.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

namespace gp {

// The signal that asked for a stop (SIGINT, SIGTERM or one that would end the program), or 0
// when none has.
int stop_signal_received();
// SIGHUP came: the terminal is gone, and nothing more may be written to it.
bool hang_up_received();
// Whether SIGTSTP (or SIGCONT) came since the last call; each call clears what it reports.
bool take_suspend_signal();
bool take_continue_signal();
// A stop asked for of an earlier platform in this process is not the next one's.
void forget_stop_signals();

// Records how to give the terminal back: the sequences to write to output_fd, then the modes
// that input_fd has now. Not yet armed.
void prepare_terminal_restore(int output_fd, int input_fd,
                              std::initializer_list<const char*> sequences);
// Armed while the terminal is the program's; a fatal signal or the exit restores it only then.
void arm_terminal_restore(bool armed);

// Stops the process the way any terminal program does on SIGTSTP and returns once it is
// continued.
void stop_until_continued();

// The signal's short name for the log: "TERM", "RTMIN+5".
std::string signal_name(int sig);

// The platform's handlers in place of whatever was there; restore() puts those back.
class SignalHandlers {
 public:
  SignalHandlers();
  ~SignalHandlers();
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;

  void install();
  // Puts back the handlers install() replaced; nothing when they are not installed.
  void restore();

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace gp
