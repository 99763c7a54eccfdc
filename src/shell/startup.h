// The program's entry steps: reading the command line, deciding colour or monochrome and
// sound, the title screen, the mouse and the palette. The game shell extends start_up with the
// state files and the match loop.
//
// The command tail is the program's arguments joined by blanks, leading blanks removed and
// upper-cased; a switch is present when its letter occurs anywhere in it (so "silent" alone
// turns sound off): M monochrome, C colour (tested after M, so it wins), S silent, D no
// mouse, A alternative monochrome glyphs. An argument that begins with "-" is an option, never
// letters: "--help" or "-h", "--version" or "-V"; any other is unknown, so that a long option
// such as "--no-mouse" is refused rather than read as the switches M, S and D.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell_console.h"

namespace gp {

struct StartupOptions {
  std::string tail;              // the upper-cased command tail
  bool monochrome = false;       // M
  bool colour = false;           // C
  bool silent = false;           // S
  bool no_mouse = false;         // D
  bool alt_mono_glyphs = false;  // A
  bool show_help = false;        // --help, -h
  bool show_version = false;     // --version, -V
  std::string unknown_option;    // the first argument beginning with "-" that is neither
  double think_seconds = 0;      // --think SECONDS or GRIDPUCK_THINK_SECONDS: 0 is no limit
};

// The arguments after the program name joined by blanks, leading blanks removed, a..z upper-cased.
std::string command_tail(int argc, const char* const* argv);
// The letter test on an already built tail (it is upper-cased again, so any case works).
StartupOptions parse_command_tail(std::string_view tail);
// The options first, then the tail of the other arguments and its letters.
StartupOptions parse_command_line(int argc, const char* const* argv);

// Colour when the terminal shows at least 8 colours and NO_COLOR is unset or empty
// (no_color_env is getenv("NO_COLOR"), may be null); then M forces monochrome and C colour.
bool detect_colour(const StartupOptions& options, int terminal_colours, const char* no_color_env);
// The display and sound detection: colour as above, sound on unless S.
void detect_display_and_sound(const StartupOptions& options, int terminal_colours,
                              const char* no_color_env, bool& colour, bool& sound);

// What --help and --version print on standard output; an unknown option prints its line and
// the usage on standard error.
std::string usage_text();
std::string version_text();
std::string unknown_option_text(std::string_view option);

// The exit statuses of the command line: a text that could not be written (a full device, a
// closed pipe) and an unknown option.
inline constexpr int kExitWriteFailed = 1;
inline constexpr int kExitUnknownOption = 2;

// Start-up steps 1 to 10: the screen in a known state (7 on 0, border 0), the random source
// seeded from the seconds since midnight, the start-up flags, the switches, the display and
// sound detection, the title screen (returns after a key), title_text = the short title, the
// mouse, the palette, and then install_handlers (the shell binds its 15 handlers there; all
// events stay disabled). The caller continues with the settings, the saved game, the score and
// the match loop. file_notices go on the title screen (what cannot be kept of the files).
void start_up(ShellConsole& console, const StartupOptions& options, const char* no_color_env,
              const std::function<void(ShellConsole&)>& install_handlers = {},
              const std::vector<std::string>& file_notices = {});

}  // namespace gp
