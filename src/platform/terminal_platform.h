// The real platform: the terminal through ncurses (wide-character build), the keyboard and the
// mouse from the terminal's input bytes, the system clock, sound through PortAudio (or a WAV
// file, or silence) and the files of the current directory (or of GRIDPUCK_DIR).
//
// Signals: SIGINT, SIGTERM and SIGHUP only set a flag, read through outside_stop(), that the
// program acts on at its next safe point; after SIGHUP nothing more is written to the terminal.
// Every other signal that would end the program (SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU,
// ...) counts as SIGTERM, unless it was ignored or handled when the program started; SIGPIPE is
// ignored.
// SIGTSTP (and the Ctrl+Z key, since the terminal runs raw) suspends the program; on return the
// whole screen is drawn again. Fatal signals restore the terminal and are raised again.
//
// Environment: GRIDPUCK_DEBUG_LOG=file switches the debug log on; GRIDPUCK_WAV=file writes the
// sound to a WAV file; GRIDPUCK_AUDIO=off|on forces silence or the sound device (the default
// over SSH is silence); GRIDPUCK_DIR=directory keeps the three state files (and the single-copy
// lock) there instead of in the current directory; it is made when missing. GRIDPUCK_NARRATE=FILE
// or fd:N writes the lines for a screen reader (platform/narration.h).
#pragma once

#include <memory>
#include <string>

#include "platform/disk_file_system.h"
#include "platform/platform.h"

namespace gp {

inline constexpr const char* kStateDirectoryVariable = "GRIDPUCK_DIR";

struct TerminalOptions {
  int input_fd = 0;
  int output_fd = 1;
  std::string term;  // empty: $TERM
  bool install_signal_handlers = true;
  bool quiet_stderr = true;  // keep standard error off the screen while the terminal is ours
  bool audio = true;         // false: silence without asking the environment
  // A monochrome run (NO_COLOR, switch M): no colour is sent. Plain white on black is the
  // terminal's own colours, a light background reverse video, so a light terminal stays light
  // and the board's squares stay apart on it.
  bool white_on_black_as_default = false;
  std::string state_directory;  // empty: $GRIDPUCK_DIR, else the current directory
  // The state files, already opened (and locked) by the caller; null: state_directory's.
  std::shared_ptr<DiskFileSystem> state_files;
};

// The directory of the state files: the one the options name, else GRIDPUCK_DIR when it is set
// and not empty, else the current directory.
std::string state_directory(const TerminalOptions& options);

class TerminalPlatform : public Platform {
 public:
  // Gives the terminal back as it was (cursor, colours, modes, mouse reporting). Safe to call
  // twice; the destructor calls it too.
  virtual void end() = 0;
  // The terminal's size now, in cells.
  virtual int terminal_rows() const = 0;
  virtual int terminal_cols() const = 0;
  virtual bool utf8() const = 0;
};

// Opens the terminal. Without a usable one (standard input or output not a terminal, TERM
// unset or unknown, no cursor addressing) it returns null and a one-line reason in error.
std::unique_ptr<TerminalPlatform> open_terminal_platform(std::string& error,
                                                         const TerminalOptions& options = {});

}  // namespace gp
