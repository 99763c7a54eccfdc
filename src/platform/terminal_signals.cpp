#include "platform/terminal_signals.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace gp {

namespace {

// A signal handler can reach nothing but process-wide storage, so this is the one place with
// state outside the platform object: the flags the handlers set, and what a fatal signal needs
// to give the terminal back (written once at start-up, read only by the handlers).

struct SignalFlags {
  volatile std::sig_atomic_t terminate = 0;
  volatile std::sig_atomic_t stop_signal = 0;  // the signal that asked for it, for the log
  volatile std::sig_atomic_t hang_up = 0;
  volatile std::sig_atomic_t suspend = 0;
  volatile std::sig_atomic_t continued = 0;
};

struct TerminalRestore {
  volatile std::sig_atomic_t active = 0;
  int fd = -1;
  char sequence[512] = {};
  std::size_t length = 0;
  termios modes{};
  bool have_modes = false;
};

SignalFlags g_signals;      // NOLINT: reached from signal handlers
TerminalRestore g_restore;  // NOLINT: reached from signal handlers

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT};
// Signals whose default action would end the program without a word: they ask for the same
// orderly quit as SIGTERM (the game saved, the terminal given back). Only those still at their
// default are taken: one that the program was started with ignored (nohup and the like) stays
// ignored, and one that something else handles already (a profiler's SIGPROF) stays its.
constexpr int kEndingSignals[] = {
    SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGIO
    SIGIO,
#endif
};
// The program's own faults: give the terminal back and die as the signal says.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// Puts the terminal back with async-signal-safe calls only.
void restore_terminal_now() {
  if (!g_restore.active) return;
  g_restore.active = 0;
  if (g_signals.hang_up) return;  // the terminal is gone: write nothing
  if (g_restore.length > 0) {
    ssize_t ignored = ::write(g_restore.fd, g_restore.sequence, g_restore.length);
    (void)ignored;
  }
  if (g_restore.have_modes) ::tcsetattr(g_restore.fd, TCSANOW, &g_restore.modes);
}

void on_stop_signal(int sig) {
  switch (sig) {
    case SIGINT:
    case SIGTERM:
      g_signals.stop_signal = sig;
      g_signals.terminate = 1;
      break;
    case SIGHUP:
      g_signals.hang_up = 1;
      break;
    case SIGWINCH:
      // Taken so that ncurses installs no handler of its own; the platform looks at the
      // terminal's size on every pass anyway.
      break;
    case SIGTSTP:
      g_signals.suspend = 1;
      break;
    case SIGCONT:
      g_signals.continued = 1;
      break;
    default:
      break;
  }
}

void on_ending_signal(int sig) {
  g_signals.stop_signal = sig;
  g_signals.terminate = 1;
}

void on_fatal_signal(int sig) {
  restore_terminal_now();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void restore_terminal_at_exit() { restore_terminal_now(); }

// Every signal that ends the program in order: the fixed list, then each real-time signal,
// whose numbers the C library knows only at run time.
template <typename Visit>
void for_each_ending_signal(Visit visit) {
  for (int sig : kEndingSignals) visit(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) visit(sig);
}

bool at_default(int sig) {
  struct sigaction now {};
  return ::sigaction(sig, nullptr, &now) == 0 && (now.sa_flags & SA_SIGINFO) == 0 &&
         now.sa_handler == SIG_DFL;
}

void append_restore(const char* text) {
  if (text == nullptr) return;
  const std::size_t n = std::strlen(text);
  if (g_restore.length + n >= sizeof g_restore.sequence) return;
  std::memcpy(g_restore.sequence + g_restore.length, text, n);
  g_restore.length += n;
}

// Reads a flag and clears it.
bool take(volatile std::sig_atomic_t& flag) {
  if (!flag) return false;
  flag = 0;
  return true;
}

}  // namespace

int stop_signal_received() { return g_signals.terminate ? g_signals.stop_signal : 0; }

bool hang_up_received() { return g_signals.hang_up != 0; }

bool take_suspend_signal() { return take(g_signals.suspend); }

bool take_continue_signal() { return take(g_signals.continued); }

void forget_stop_signals() {
  g_signals.terminate = 0;
  g_signals.stop_signal = 0;
  g_signals.hang_up = 0;
}

void prepare_terminal_restore(int output_fd, int input_fd,
                              std::initializer_list<const char*> sequences) {
  g_restore.fd = output_fd;
  g_restore.length = 0;
  for (const char* sequence : sequences) append_restore(sequence);
  g_restore.have_modes = ::tcgetattr(input_fd, &g_restore.modes) == 0;
}

void arm_terminal_restore(bool armed) { g_restore.active = armed ? 1 : 0; }

void stop_until_continued() {
  struct sigaction ours {};
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  ::sigaction(SIGTSTP, &plain, &ours);
  std::raise(SIGTSTP);
  ::sigaction(SIGTSTP, &ours, nullptr);
}

std::string signal_name(int sig) {
  if (sig == SIGRTMIN) return "RTMIN";
  if (sig == SIGRTMAX) return "RTMAX";
  if (sig > SIGRTMIN && sig < SIGRTMAX) return "RTMIN+" + std::to_string(sig - SIGRTMIN);
  const char* name = ::sigabbrev_np(sig);
  return name != nullptr ? name : std::to_string(sig);
}

struct SignalHandlers::Saved {
  bool installed = false;
  struct sigaction stop[std::size(kStopSignals)];
  struct sigaction ending[NSIG];  // by signal number
  bool ending_taken[NSIG];
  struct sigaction broken_pipe;
  struct sigaction fatal[std::size(kFatalSignals)];
};

SignalHandlers::SignalHandlers() : saved_(std::make_unique<Saved>()) {}

SignalHandlers::~SignalHandlers() = default;

void SignalHandlers::install() {
  Saved& saved = *saved_;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_stop_signal;
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
    ::sigaction(kStopSignals[i], &action, &saved.stop[i]);
  action.sa_handler = on_ending_signal;
  for_each_ending_signal([&](int sig) {
    saved.ending_taken[sig] = at_default(sig);
    if (saved.ending_taken[sig]) ::sigaction(sig, &action, &saved.ending[sig]);
  });
  // A write to a pipe whose reader has gone (a debug log, a sound server) fails with EPIPE
  // where it is made; it is no reason to end the game.
  action.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &action, &saved.broken_pipe);
  action.sa_handler = on_fatal_signal;
  action.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    ::sigaction(kFatalSignals[i], &action, &saved.fatal[i]);
  static const bool at_exit_registered = (std::atexit(restore_terminal_at_exit), true);
  (void)at_exit_registered;
  saved.installed = true;
}

void SignalHandlers::restore() {
  Saved& saved = *saved_;
  if (!saved.installed) return;
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
    ::sigaction(kStopSignals[i], &saved.stop[i], nullptr);
  for_each_ending_signal([&](int sig) {
    if (saved.ending_taken[sig]) ::sigaction(sig, &saved.ending[sig], nullptr);
  });
  ::sigaction(SIGPIPE, &saved.broken_pipe, nullptr);
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    ::sigaction(kFatalSignals[i], &saved.fatal[i], nullptr);
  saved.installed = false;
}

}  // namespace gp
