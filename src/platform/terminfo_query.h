// Questions to the terminal description (terminfo), kept apart because the terminfo header
// defines a macro for every capability name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gp {

// The entries to try, best first, for a terminal type this machine has no entry for, by the
// family its name belongs to: the family's base entry ("xterm" for "xterm-direct", "screen" for
// "screen.xterm-256color"), or for the terminals that speak xterm's language under a name of
// their own (foot, alacritty, st, wezterm, kitty, ghostty) xterm-256color and then xterm. Empty
// when the name is no known family's.
std::vector<std::string> terminal_fallbacks(std::string_view term);

// What to do about a terminal type that cannot be used.
inline constexpr const char* kTerminalTypeHint =
    "install ncurses-term, or run with TERM=xterm-256color";

// Loads the description of term for output fd; false when the type is unknown.
bool load_terminal_description(const char* term, int fd);
// Frees the description loaded by load_terminal_description.
void release_terminal_description();
// A string capability of the current description ("kf1", "cup"...), or nullptr when absent.
const char* terminal_string(const char* name);

}  // namespace gp
