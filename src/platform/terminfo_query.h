// Questions to the terminal description (terminfo), kept apart because the terminfo header
// defines a macro for every capability name.
#pragma once

#include <string>
#include <string_view>

namespace gp {

// The base entry of the family a terminal type belongs to by its name ("xterm" for
// "xterm-direct", "screen" for "screen.xterm-256color"), for a type this machine has no entry
// for; empty when the name is no known family's.
std::string terminal_family_base(std::string_view term);

// Loads the description of term for output fd; false when the type is unknown.
bool load_terminal_description(const char* term, int fd);
// Frees the description loaded by load_terminal_description.
void release_terminal_description();
// A string capability of the current description ("kf1", "cup"...), or nullptr when absent.
const char* terminal_string(const char* name);

}  // namespace gp
